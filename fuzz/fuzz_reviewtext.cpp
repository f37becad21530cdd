// The review of alerts as the review window saves it, over an alert list made of the input (any
// cells and headers, any number of rows), written out in Windows-1252 with CR LF as the window does.
#include "FuzzSupport.h"
#include "edit/ReviewText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const LocaleDates dates = fuzz::consumeDates(in);
    const Language language = in.ConsumeBool() ? Language::Dutch : Language::English;
    const int daysAfter = in.ConsumeIntegralInRange(0, 10);
    const QString today = dates.formatShort(QDate(2024, 4, 24));
    AlertList list(language);
    fuzz::consumeAlertList(in, list, dates);

    const QStringList lines = ReviewText::savedTextLines(list, language, today, daysAfter);
    fuzz::check(lines.size() == list.gridRowCount() + 3, "one line per alert after the four head lines");
    fuzz::check(lines.front() == ReviewText::title(language, today), "title line");
    QByteArray file;
    for (const QString& line : lines) {
        file += Win1252::encode(line);
        file += "\r\n";
    }
    fuzz::check(file.size() >= 2 * lines.size(), "line ends");
    return 0;
}
