// The date-text parser: the first input byte chooses the short date format (one of the usual kinds, or
// past them a format of the input's own), the second the names; the rest is the date text the user
// typed or a file held.
#include "FuzzSupport.h"
#include "model/DateText.h"
#include "platform/DateValue.h"
#include "platform/UserError.h"

namespace {

constexpr double kFirstDate = -693593.0; // 1 January of the year 1
constexpr double kLastDate = 2958465.0; // 31 December 9999

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses the short date format, the second the names.
    const size_t head = std::min<size_t>(size, 2);
    FuzzedDataProvider in(data + head, size - head);
    const LocaleDates dates = fuzz::consumeDates(head > 0 ? data[0] : 0, head > 1 ? data[1] : 0, in);
    const Language language = in.ConsumeBool() ? Language::Dutch : Language::English;
    const DateText parser(dates, language);

    // The formatter with this format, for a date of the years the texts can hold.
    const QDate someDate = QDate(1, 1, 1).addDays(in.ConsumeIntegralInRange<qint64>(0, 3652058));
    const QString formatted = dates.formatShort(someDate);
    (void)dates.formatLong(someDate);

    const QString text = fuzz::consumeText(in, 4096);
    const DatePattern pattern(dates.shortDatePattern());
    const std::optional<QDate> platform = dates.tryParseShort(text);
    if (platform) {
        fuzz::check(platform->isValid() && platform->year() >= 1 && platform->year() <= 9999, "date out of range");
        if (pattern.readsBackNumerically())
            fuzz::check(dates.tryParseShort(dates.formatShort(*platform)) == platform, "numeric form reads back");
    }
    const auto readsBack = [&](const QString& written, const char* what) {
        if (dates.tryParseShort(written) == someDate)
            return;
        std::fprintf(stderr, "pattern '%s', date %s, text '%s'\n", qPrintable(pattern.text()),
            qPrintable(someDate.toString(Qt::ISODate)), qPrintable(written));
        fuzz::fail(what);
    };
    if (pattern.readsBackNumerically() || fuzz::writesReadably(pattern))
        readsBack(formatted, "formatted date reads back");
    if (fuzz::writesReadablyWithoutBlanks(pattern))
        readsBack(QString(formatted).remove(QLatin1Char(' ')), "formatted date reads back without its blanks");

    try {
        const double value = parser.ParseDateText(text);
        fuzz::check(value == 0.0 || (value >= kFirstDate && value <= kLastDate), "date value out of range");
        if (!pattern.hasMonthName())
            fuzz::check(platform && value == DateValue::fromDate(*platform), "numeric form is the platform's");
    } catch (const UserError& e) {
        fuzz::check(!e.message().isEmpty(), "error without text");
        if (!pattern.hasMonthName())
            fuzz::check(!platform, "numeric form failed where the platform parser read it");
    }
    return 0;
}
