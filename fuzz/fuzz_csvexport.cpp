// The CSV export, and the data file writer it shares its row values with, over an alert list made of
// the input: any cells, any number of rows, rows still holding their records and edited ones.
#include "FuzzSupport.h"
#include "model/CsvExport.h"
#include "platform/UserError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const LocaleDates dates = fuzz::consumeDates(in);
    const Language language = in.ConsumeBool() ? Language::Dutch : Language::English;
    const DateText dateText(dates, language);
    const int defaultDaysAhead = in.ConsumeIntegralInRange(0, 31);
    AlertList list(language);
    fuzz::consumeAlertList(in, list, dates);

    int saved = 0;
    for (int row = 1; row < list.gridRowCount(); ++row)
        saved += list.cell(AlertList::FirstDate, row).isEmpty() ? 0 : 1;

    QByteArray csv;
    QBuffer csvOut(&csv);
    csvOut.open(QIODevice::WriteOnly);
    bool exported = false;
    try {
        exported = CsvExport::ExportCsv(csvOut, list, dateText, defaultDaysAhead,
            language == Language::Dutch ? QStringLiteral("versie 2.21c") : QStringLiteral("version 2.21c"));
        fuzz::check(exported, "export to a buffer failed");
    } catch (const UserError& e) {
        fuzz::check(!e.message().isEmpty(), "error without text");
        fuzz::check(csv.isEmpty(), "a faulty row left a partial export");
    }

    QByteArray records;
    QBuffer recordsOut(&records);
    recordsOut.open(QIODevice::WriteOnly);
    try {
        fuzz::check(DataFile::write(recordsOut, list, dateText, defaultDaysAhead), "write to a buffer failed");
        fuzz::check(exported, "the data file was written where the export failed");
        fuzz::check(records.size() == static_cast<qsizetype>(saved) * DataFile::kRecordSize, "records written");
        fuzz::check(csv.count("\r\n") >= saved, "one line per saved row");
    } catch (const UserError&) {
        fuzz::check(!exported, "the export was written where the data file failed");
        fuzz::check(records.isEmpty(), "a faulty row left a partial data file");
    }
    return 0;
}
