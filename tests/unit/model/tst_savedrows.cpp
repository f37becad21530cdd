// The save's two ways of reading a row: rows that still hold their stored records and rows of texts must
// give the same data file and CSV bytes, and the same error.
#include "model/CsvExport.h"
#include "model/DataFile.h"
#include "platform/UserError.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QTest>
#include <limits>

namespace {

struct Edit
{
    int row;
    int column;
    QString text;
};

} // namespace

Q_DECLARE_METATYPE(Edit)

namespace {

QByteArray rec(
    double date, const QByteArray& when, quint16 ahead, qint32 colour, const QByteArray& message, bool custom = false)
{
    DataFile::RecordValues v;
    v.firstDate = date;
    v.whenCode = when;
    v.daysAhead = ahead;
    v.customColour = custom;
    v.colour = colour;
    v.message = message;
    return DataFile::encodeRecord(v);
}

// Dates of every kind a file holds, Windows-1252 letters (also the bytes the code page leaves undefined),
// colours of every sign and size, days ahead stored as the default (0) and as the default's number.
QByteArray mixedFile()
{
    QByteArray letters;
    for (int b = 1; b < 256; ++b)
        letters += static_cast<char>(b == ';' ? ',' : b);
    QByteArray file;
    file += rec(45406.0, "EY", 0, 0, "plain");
    file += rec(45406.75, "EM", 30, 0xFF, "time of day, days ahead equal to the default");
    file += rec(693594.0 + 45000.0, "EW", 7, -1, "old day-number date");
    file += rec(std::numeric_limits<double>::quiet_NaN(), "O", 0, 0x7FFFFFFF, "no date");
    file += rec(0.5, "ED", 65535, std::numeric_limits<qint32>::min(), "day 0");
    file += rec(-693593.0, "EHY", 1, 0xABCDEF, "1 January of the year 1");
    file += rec(2958465.0, "EQ", 31, 0x00FF00, "31 December 9999");
    file += rec(30000.0, "EEM", 5, 0x123456, letters.left(255), true);
    file += rec(30001.0, "\x81\x9f", 40000, 0, "\x80\x8d\x8f\x90\x9d odd code");
    file += rec(30002.0, "", 3, 0, "");
    file += rec(45406.0, "EY", 0, 0, "a second alert of the first day");
    return file;
}

} // namespace

class TestSavedRows : public QObject
{
    Q_OBJECT

private slots:
    void sameBytes_data();
    void sameBytes();
    void sameError_data();
    void sameError();
};

void TestSavedRows::sameBytes_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("savedDefault");
    QTest::addColumn<QList<Edit>>("edits");

    const QList<Edit> none;
    const QList<Edit> edits {{1, AlertList::Message, "changed"}, {3, AlertList::FirstDate, "5-5-2030"},
        {5, AlertList::ColourText, ""}, {8, AlertList::Ahead, " 30 "}, {9, AlertList::When, "EOW"},
        {11, AlertList::ColourText, "  FF"}};
    for (const char* pattern : {"d-M-yyyy", "dd/MM/yyyy", "yyyy.MM.dd", "d MMM yyyy", "dd-MM-yy"}) {
        QTest::addRow("%s, as read", pattern) << pattern << 30 << none;
        QTest::addRow("%s, rows changed", pattern) << pattern << 30 << edits;
        QTest::addRow("%s, other default", pattern) << pattern << 7 << edits;
    }
}

void TestSavedRows::sameBytes()
{
    QFETCH(QString, pattern);
    QFETCH(int, savedDefault);
    QFETCH(QList<Edit>, edits);
    const LocaleDates dates = TestSupport::englishDates(pattern);
    const DateText text(dates, Language::English);

    AlertList records;
    QByteArray file = mixedFile();
    QBuffer in(&file);
    in.open(QIODevice::ReadOnly);
    DataFile::LoadOptions options;
    options.now = 45406.5;
    DataFile::read(in, records, text, options);
    AlertList texts;
    texts.setRows(records.rows());
    texts.setCustomColour(records.customColour());
    for (AlertList* list : {&records, &texts}) {
        for (const Edit& e : edits) {
            // A first date typed in the pattern in force.
            const QString value = e.column == AlertList::FirstDate ? dates.formatShort(QDate(2030, 5, 5)) : e.text;
            list->setCell(e.column, e.row, value);
        }
    }

    const auto bytesOf = [&](AlertList& list, QByteArray& data, QByteArray& csv) {
        QBuffer dataOut(&data), csvOut(&csv);
        dataOut.open(QIODevice::WriteOnly);
        csvOut.open(QIODevice::WriteOnly);
        QVERIFY(DataFile::write(dataOut, list, text, savedDefault));
        QVERIFY(CsvExport::ExportCsv(csvOut, list, text, savedDefault, "version 2.21c"));
    };
    QByteArray generalData, generalCsv, fastData, fastCsv;
    bytesOf(texts, generalData, generalCsv);
    bytesOf(records, fastData, fastCsv);
    QCOMPARE(generalData.size(), qsizetype(DataFile::kRecordSize * 11));
    QCOMPARE(fastData, generalData);
    QCOMPARE(fastCsv, generalCsv);

    // The save's own path, and that it took the records of the rows left as they were.
    DataFile::SavedRows rows(records, text, savedDefault);
    rows.validate();
    QCOMPARE(DataFile::encode(rows), generalData);
    QCOMPARE(CsvExport::encode(rows, "version 2.21c"), generalCsv);
    QCOMPARE(rows.textRows(), 2 * static_cast<int>(edits.size()));
    DataFile::SavedRows all(texts, text, savedDefault);
    QCOMPARE(DataFile::encode(all), generalData);
    QCOMPARE(all.textRows(), 11);
}

void TestSavedRows::sameError_data()
{
    QTest::addColumn<QString>("readPattern");
    QTest::addColumn<QString>("savePattern");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("error");

    // The pattern changed after the records were read: their dates are read back with the new one.
    QTest::newRow("records no longer read back")
        << "d-M-yyyy"
        << "M/d/yyyy" << Edit {3, AlertList::Message, "m"} << "'24-4-2024' is not a valid date";
    QTest::newRow("a row of texts before the records")
        << "d-M-yyyy"
        << "d-M-yyyy" << Edit {1, AlertList::Ahead, "x"} << "24-4-2024: 'x' is not a valid integer value";
    QTest::newRow("a faulty colour after a record")
        << "d-M-yyyy"
        << "d-M-yyyy" << Edit {3, AlertList::ColourText, "G"} << "25-4-2024: '$G' is not a valid integer value";
}

void TestSavedRows::sameError()
{
    QFETCH(QString, readPattern);
    QFETCH(QString, savePattern);
    QFETCH(Edit, edit);
    QFETCH(QString, error);
    const LocaleDates readDates = TestSupport::englishDates(readPattern);
    const LocaleDates saveDates = TestSupport::englishDates(savePattern);
    const DateText readText(readDates, Language::English);
    const DateText saveText(saveDates, Language::English);

    QByteArray file = rec(45406.0, "EY", 0, 0, "a") + rec(45406.0, "EY", 0, 0, "b") + rec(45407.0, "EM", 0, 0, "c");
    QBuffer in(&file);
    in.open(QIODevice::ReadOnly);
    AlertList records;
    DataFile::read(in, records, readText, {});
    AlertList texts;
    texts.setRows(records.rows());
    records.setCell(edit.column, edit.row, edit.text);
    texts.setCell(edit.column, edit.row, edit.text);

    const auto errorOf = [&](AlertList& list) {
        try {
            DataFile::SavedRows rows(list, saveText, 30);
            rows.validate();
        } catch (const UserError& e) {
            return e.message();
        }
        return QString();
    };
    const QString general = errorOf(texts);
    QCOMPARE(general, error);
    QCOMPARE(errorOf(records), general);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QVERIFY_THROWS_EXCEPTION(UserError, DataFile::write(out, records, saveText, 30));
    QVERIFY(out.data().isEmpty());
}

QTEST_GUILESS_MAIN(TestSavedRows)
#include "tst_savedrows.moc"
