// The alert data file: reading records into the list, the values saved per row, and writing.
#include "model/DataFile.h"
#include "platform/DateValue.h"
#include "platform/UserError.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QTest>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// 24 April 2024 and the moment the tests run at, 24 April 2024 12:00.
constexpr double kApril24 = 45406.0;
constexpr double kNow = kApril24 + 0.5;

struct Rec
{
    double date = kApril24;
    QByteArray code = "EY";
    int codeLength = -1; // -1: the code's size
    quint16 ahead = 0;
    char flag = 0;
    qint32 colour = 0;
    QByteArray message = "message text";
    int messageLength = -1;
};

// One record laid out by hand, so that the format is pinned apart from the writer.
QByteArray record(const Rec& r)
{
    QByteArray b(DataFile::kRecordSize, '\0');
    quint64 bits;
    std::memcpy(&bits, &r.date, 8);
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<char>(bits >> (8 * i));
    b[8] = static_cast<char>(r.codeLength < 0 ? r.code.size() : r.codeLength);
    for (int i = 0; i < r.code.size() && i < 3; ++i)
        b[9 + i] = r.code[i];
    b[12] = static_cast<char>(r.ahead & 0xFF);
    b[13] = static_cast<char>(r.ahead >> 8);
    b[14] = r.flag;
    const auto colour = static_cast<quint32>(r.colour);
    for (int i = 0; i < 4; ++i)
        b[15 + i] = static_cast<char>(colour >> (8 * i));
    b[113] = static_cast<char>(r.messageLength < 0 ? r.message.size() : r.messageLength);
    for (int i = 0; i < r.message.size() && i < 255; ++i)
        b[114 + i] = r.message[i];
    return b;
}

// A device that fails to read after `readLimit` bytes, or fails every write.
class FailingDevice : public QIODevice
{
public:
    FailingDevice(QByteArray data, qint64 readLimit)
        : m_data(std::move(data))
        , m_limit(readLimit)
    { }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_pos >= m_limit)
            return -1;
        const qint64 n = std::min({maxSize, m_limit - m_pos, static_cast<qint64>(m_data.size()) - m_pos});
        std::memcpy(data, m_data.constData() + m_pos, static_cast<size_t>(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_limit;
    qint64 m_pos = 0;
};

using Rows = QList<QStringList>;

Rows rowsOf(const AlertList& list)
{
    Rows out;
    for (const AlertList::Row& r : list.rows())
        out.append(QStringList(r.begin(), r.end()));
    return out;
}

QStringList row(const QString& date, const QString& code, const QString& ahead, const QString& message,
    const QString& colour = "     0")
{
    return {date, code, ahead, message, QString(), colour};
}

const QStringList kEmptyRow(AlertList::kColumns);

} // namespace

class TestDataFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void readFixedBytes();
    void readCustomColour();
    void editedRowsLeaveTheirRecords();
    void readError();
    void readOddFirstDates_data();
    void readOddFirstDates();
    void recordValues();
    void writeRoundTrip();
    void writeSkipsAndCuts();
    void defaultFollowsOnReload();
    void validate_data();
    void validate();
    void writeDeviceFails();

private:
    LocaleDates m_dates = TestSupport::englishDates("d-M-yyyy");
    DateText m_text {m_dates, Language::English};
};

void TestDataFile::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("defaultAhead");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<int>("added");

    const QByteArray one = record({});
    const QByteArray two = record({.date = kApril24 + 1, .code = "EM", .ahead = 3, .message = "second"});
    const QStringList oneRow = row("24-4-2024", "EY", "30", "message text");
    const QStringList twoRow = row("25-4-2024", "EM", "3", "second");

    QTest::newRow("0 bytes") << QByteArray() << 30 << Rows {kEmptyRow} << false << false << 0;
    QTest::newRow("fewer than 369 bytes") << one.left(368) << 30 << Rows {kEmptyRow} << false << false << 0;
    QTest::newRow("one record") << one << 30 << Rows {oneRow} << true << false << 1;
    QTest::newRow("truncated last record")
        << one + two + one.left(100) << 30 << Rows {oneRow, twoRow} << true << false << 2;

    // One-time alerts dated 10 days ago: kept while the days ahead reach past the present moment.
    const Rec tenDaysAgo {.date = kApril24 - 10, .code = "O", .message = "once"};
    Rec keep = tenDaysAgo;
    keep.ahead = 15;
    Rec drop = tenDaysAgo;
    drop.ahead = 5;
    QTest::newRow("once, 15 days ahead, kept")
        << record(keep) << 30 << Rows {row("14-4-2024", "O", "15", "once")} << true << false << 1;
    QTest::newRow("once, 5 days ahead, dropped")
        << record(keep) + record(drop) << 30 << Rows {row("14-4-2024", "O", "15", "once")} << true << true << 1;
    QTest::newRow("only dropped records") << record(drop) + record(drop) << 30 << Rows {kEmptyRow} << true << true << 0;
    QTest::newRow("once, default ahead decides") << record(tenDaysAgo) << 5 << Rows {kEmptyRow} << true << true << 0;
    // The time of day counts: first date + ahead equal to the present moment is past.
    Rec atNow {.date = kNow - 5, .code = "O", .ahead = 5};
    QTest::newRow("once, ending exactly now") << record(atNow) << 30 << Rows {kEmptyRow} << true << true << 0;
    atNow.date = kApril24 - 4;
    QTest::newRow("once, ending tonight")
        << record(atNow) << 30 << Rows {row("20-4-2024", "O", "5", "message text")} << true << false << 1;
    // Only the exact code "O" is a one-time alert.
    Rec other = drop;
    other.code = "o";
    QTest::newRow("lower-case o is not once")
        << record(other) << 30 << Rows {row("14-4-2024", "o", "5", "once")} << true << false << 1;

    // Old day numbers: converted, but a one-time alert is judged on the stored value.
    QTest::newRow("day number above 700000")
        << record({.date = kApril24 + 693594, .ahead = 2}) << 30 << Rows {row("24-4-2024", "EY", "2", "message text")}
        << true << false << 1;
    QTest::newRow("old day number, once, kept")
        << record({.date = kApril24 - 10 + 693594, .code = "O", .ahead = 1}) << 30
        << Rows {row("14-4-2024", "O", "1", "message text")} << true << false << 1;
    QTest::newRow("first date 0 is today")
        << record({.date = 0}) << 30 << Rows {row("24-4-2024", "EY", "30", "message text")} << true << false << 1;
    QTest::newRow("days ahead 0 is the default")
        << record({.ahead = 0}) << 12 << Rows {row("24-4-2024", "EY", "12", "message text")} << true << false << 1;
    QTest::newRow("days ahead 16 bits") << record({.ahead = 40000}) << 30
                                        << Rows {row("24-4-2024", "EY", "40000", "message text")} << true << false << 1;

    // Lengths: never beyond their fields, bytes after them ignored.
    QTest::newRow("code length above 3") << record({.code = "EOW", .codeLength = 200}) << 30
                                         << Rows {row("24-4-2024", "EOW", "30", "message text")} << true << false << 1;
    QTest::newRow("code shorter than its bytes")
        << record({.code = "EMX", .codeLength = 2}) << 30 << Rows {row("24-4-2024", "EM", "30", "message text")} << true
        << false << 1;
    QTest::newRow("message shorter than its bytes")
        << record({.message = "message text", .messageLength = 7}) << 30
        << Rows {row("24-4-2024", "EY", "30", "message")} << true << false << 1;
    const QByteArray full(255, 'm');
    QTest::newRow("message of 255") << record({.message = full}) << 30
                                    << Rows {row("24-4-2024", "EY", "30", QString(255, 'm'))} << true << false << 1;
    QTest::newRow("windows-1252 message")
        << record({.message = "caf\xE9 \x80 5 \x81"}) << 30
        << Rows {row("24-4-2024", "EY", "30", QString::fromUtf8("café € 5 \u0081"))} << true << false << 1;

    QTest::newRow("colour red") << record({.colour = 255}) << 30
                                << Rows {row("24-4-2024", "EY", "30", "message text", "    FF")} << true << false << 1;
    QTest::newRow("colour negative") << record({.colour = -1}) << 30
                                     << Rows {row("24-4-2024", "EY", "30", "message text", "FFFFFFFF")} << true << false
                                     << 1;
}

void TestDataFile::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, defaultAhead);
    QFETCH(Rows, rows);
    QFETCH(bool, complete);
    QFETCH(bool, dropped);
    QFETCH(int, added);

    AlertList list;
    list.setGridRowCount(4);
    list.setCell(AlertList::Message, 3, "previous content");
    QBuffer in(&bytes);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const DataFile::LoadResult r = DataFile::read(in, list, m_text, {.defaultDaysAhead = defaultAhead, .now = kNow});
    QCOMPARE(rowsOf(list), rows);
    QCOMPARE(r.status == DataFile::LoadResult::Status::Complete, complete);
    QCOMPARE(r.droppedAny, dropped);
    QCOMPARE(r.rowsAdded, added);
}

// One record spelled out byte by byte: 24-4-2024, "EOW", 7 days ahead, custom colour, blue, "Tandarts".
void TestDataFile::readFixedBytes()
{
    QByteArray bytes(DataFile::kRecordSize, '\0');
    const unsigned char head[] = {
        0x00, 0x00, 0x00, 0x00, 0xC0, 0x2B, 0xE6, 0x40, // 45406.0
        0x03, 'E', 'O', 'W', //
        0x07, 0x00, //
        0x01, //
        0x00, 0x00, 0xFF, 0x00, // 0x00FF0000
    };
    std::memcpy(bytes.data(), head, sizeof head);
    bytes[113] = 8;
    std::memcpy(bytes.data() + 114, "Tandarts", 8);

    AlertList list;
    QBuffer in(&bytes);
    QVERIFY(in.open(QIODevice::ReadOnly));
    DataFile::read(in, list, m_text, {.defaultDaysAhead = 30, .now = kNow});
    QCOMPARE(rowsOf(list), Rows {row("24-4-2024", "EOW", "7", "Tandarts", "FF0000")});
    QVERIFY(list.customColour());

    // And the writer gives the same bytes back.
    QBuffer out;
    QVERIFY(out.open(QIODevice::WriteOnly));
    QVERIFY(DataFile::write(out, list, m_text, 30));
    QCOMPARE(out.data(), bytes);
}

void TestDataFile::readCustomColour()
{
    const auto load = [this](const QByteArray& bytes, bool before) {
        AlertList list;
        list.setCustomColour(before);
        QByteArray copy = bytes;
        QBuffer in(&copy);
        in.open(QIODevice::ReadOnly);
        DataFile::read(in, list, m_text, {.defaultDaysAhead = 30, .now = kNow});
        return list.customColour();
    };
    QCOMPARE(load(record({.flag = 1}) + record({.flag = 0}), true), false);
    QCOMPARE(load(record({.flag = 0}) + record({.flag = 1}), false), true);
    // Any non-zero byte is on.
    QCOMPARE(load(record({.flag = 2}), false), true);
    // Without a row the flag stays as it was.
    QCOMPARE(load(QByteArray(), true), true);
    QCOMPARE(load(record({.date = kApril24 - 40, .code = "O", .flag = 0}), true), true);
}

// Loaded rows keep their records, and their cells are made from them, until a cell changes.
void TestDataFile::editedRowsLeaveTheirRecords()
{
    QByteArray bytes = record({.message = "first"}) + record({.code = "EM", .message = "second"});
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    AlertList list;
    DataFile::read(in, list, m_text, {.defaultDaysAhead = 30, .now = kNow});
    QVERIFY(list.record(1) && list.record(2));
    QCOMPARE(list.cell(AlertList::Message, 1), QStringLiteral("first"));
    QCOMPARE(list.cell(AlertList::When, 2), QStringLiteral("EM"));
    list.setCell(AlertList::Message, 1, QStringLiteral("first"));
    QVERIFY(list.record(1));

    list.setCell(AlertList::Message, 1, QStringLiteral("changed"));
    QVERIFY(!list.record(1));
    QVERIFY(list.record(2));
    QCOMPARE(rowsOf(list), (Rows {row("24-4-2024", "EY", "30", "changed"), row("24-4-2024", "EM", "30", "second")}));

    list.setGridRowCount(4);
    QVERIFY(!list.record(3));
    QCOMPARE(rowsOf(list).back(), kEmptyRow);
    list.setGridRowCount(3);
    QVERIFY(list.record(2));
}

void TestDataFile::readError()
{
    const QByteArray bytes = record({.message = "a"}) + record({.message = "b"}) + record({.message = "c"});
    AlertList list;
    FailingDevice failAfterOne(bytes, DataFile::kRecordSize + 10);
    QVERIFY(failAfterOne.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    auto r = DataFile::read(failAfterOne, list, m_text, {.defaultDaysAhead = 30, .now = kNow});
    QCOMPARE(r.status, DataFile::LoadResult::Status::ReadFailed);
    QCOMPARE(r.rowsAdded, 1);
    QCOMPARE(rowsOf(list), Rows {row("24-4-2024", "EY", "30", "a")});

    FailingDevice failAtOnce(bytes, 0);
    QVERIFY(failAtOnce.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    r = DataFile::read(failAtOnce, list, m_text, {.defaultDaysAhead = 30, .now = kNow});
    QCOMPARE(r.status, DataFile::LoadResult::Status::ReadFailed);
    QCOMPARE(rowsOf(list), Rows {kEmptyRow});
}

void TestDataFile::readOddFirstDates_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("shown");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("nan") << nan << QByteArray("EY") << "24-4-2024";
    QTest::newRow("nan, once") << nan << QByteArray("O") << "24-4-2024";
    QTest::newRow("infinity") << inf << QByteArray("O") << "24-4-2024";
    QTest::newRow("minus infinity") << -inf << QByteArray("EY") << "24-4-2024";
    QTest::newRow("huge") << 1e300 << QByteArray("EY") << "24-4-2024";
    QTest::newRow("huge negative") << -1e300 << QByteArray("EM") << "24-4-2024";
    // Values above 700000 are old day numbers: 1 January 10000 and 31 December 9999 in that count.
    QTest::newRow("after the year 9999") << 2958466.0 + 693594 << QByteArray("EY") << "24-4-2024";
    QTest::newRow("last day of 9999") << 2958465.5 + 693594 << QByteArray("EY") << "31-12-9999";
    QTest::newRow("first day of year 1") << -693593.0 << QByteArray("EY") << "1-1-0001";
    QTest::newRow("before year 1") << -693594.0 << QByteArray("EY") << "24-4-2024";
    QTest::newRow("fraction kept out") << kApril24 + 0.9 << QByteArray("EY") << "24-4-2024";
    // Saved as its day this would be 0, which the next load makes today anyway.
    QTest::newRow("a time on the day of 0") << 0.5 << QByteArray("EY") << "24-4-2024";
    QTest::newRow("a time on the day before") << -0.5 << QByteArray("EY") << "29-12-1899";
}

// Values no date text holds load as the present moment, so the alert stays visible and savable.
void TestDataFile::readOddFirstDates()
{
    QFETCH(double, stored);
    QFETCH(QByteArray, code);
    QFETCH(QString, shown);
    QByteArray bytes = record({.date = stored, .code = code});
    AlertList list;
    QBuffer in(&bytes);
    QVERIFY(in.open(QIODevice::ReadOnly));
    DataFile::read(in, list, m_text, {.defaultDaysAhead = 30, .now = kNow});
    QCOMPARE(list.gridRowCount(), 2);
    QCOMPARE(list.cell(AlertList::FirstDate, 1), shown);

    QBuffer out;
    QVERIFY(out.open(QIODevice::WriteOnly));
    QVERIFY(DataFile::write(out, list, m_text, 30));
    QCOMPARE(out.data().size(), DataFile::kRecordSize);

    // Also where the short date format has month names, which cannot read 30 December 1899.
    const LocaleDates named = TestSupport::englishDates("dd-MMM-yyyy");
    const DateText namedText(named, Language::English);
    QVERIFY(in.seek(0));
    AlertList namedList;
    DataFile::read(in, namedList, namedText, {.defaultDaysAhead = 30, .now = kNow});
    QBuffer namedOut;
    QVERIFY(namedOut.open(QIODevice::WriteOnly));
    QVERIFY(DataFile::write(namedOut, namedList, namedText, 30));
}

void TestDataFile::recordValues()
{
    AlertList list;
    list.setCustomColour(true);
    list.setRows({AlertList::Row {"24-4-2024", "EOWX", "30", QString(300, QChar(0x20AC)), "", ""},
        AlertList::Row {"1-5-2024", "O", "7", QString::fromUtf8("dé \u4E2D \U0001F600"), "", "    FF"}});

    DataFile::RecordValues v = DataFile::recordValues(list, 1, m_text, 30);
    QCOMPARE(v.firstDate, kApril24);
    QCOMPARE(v.whenCode, QByteArray("EOW"));
    QCOMPARE(v.daysAhead, quint16(0));
    QVERIFY(v.customColour);
    QCOMPARE(v.colour, 0);
    QCOMPARE(v.message, QByteArray(255, '\x80'));
    QCOMPARE(list.cell(AlertList::ColourText, 1), QString("0"));

    v = DataFile::recordValues(list, 2, m_text, 30);
    QCOMPARE(v.firstDate, kApril24 + 7);
    QCOMPARE(v.daysAhead, quint16(7));
    QCOMPARE(v.colour, 255);
    // Characters outside Windows-1252 become '?', a surrogate pair being one character.
    QCOMPARE(v.message, QByteArray("d\xE9 ? ?"));
    QCOMPARE(list.cell(AlertList::ColourText, 2), QString("    FF"));

    const QByteArray rec = DataFile::encodeRecord(v);
    QCOMPARE(
        rec, record({.date = kApril24 + 7, .code = "O", .ahead = 7, .flag = 1, .colour = 255, .message = "d\xE9 ? ?"}));
}

// Reserved bytes and the bytes after each text are zeros, so reading and writing gives the file back.
void TestDataFile::writeRoundTrip()
{
    const QByteArray bytes = record({.code = "EY", .ahead = 0, .flag = 1, .colour = 0xFF0000, .message = "jaarlijks"})
        + record({.date = kApril24 + 100, .code = "EFW", .ahead = 31, .flag = 1, .colour = -1, .message = ""})
        + record({.date = kApril24 - 3,
            .code = "O",
            .ahead = 10,
            .flag = 1,
            .colour = 0x8000,
            .message = QByteArray(255, '\xE9')})
        + record({.date = kApril24, .code = "", .ahead = 1, .flag = 1, .colour = 0, .message = "; \x80"});
    AlertList list;
    QByteArray copy = bytes;
    QBuffer in(&copy);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(DataFile::read(in, list, m_text, {.defaultDaysAhead = 30, .now = kNow}).rowsAdded, 4);

    QBuffer out;
    QVERIFY(out.open(QIODevice::WriteOnly));
    QVERIFY(DataFile::write(out, list, m_text, 30));
    QCOMPARE(out.data().toHex(), bytes.toHex());
}

void TestDataFile::writeSkipsAndCuts()
{
    AlertList list;
    list.setRows({AlertList::Row {"", "EY", "30", "being added", "", ""},
        AlertList::Row {"24-04-2024", "EY", "30", "kept", "", ""}, AlertList::Row {"", "", "", "", "", ""}});
    QBuffer out;
    QVERIFY(out.open(QIODevice::WriteOnly));
    QVERIFY(DataFile::write(out, list, m_text, 30));
    QCOMPARE(out.data(), record({.message = "kept"}));
    QCOMPARE(list.cell(AlertList::ColourText, 2), QString("0"));
    QVERIFY(list.cell(AlertList::ColourText, 1).isEmpty());

    AlertList none;
    none.setRows({AlertList::Row {"", "EY", "3", "no date", "", ""}});
    QBuffer empty;
    QVERIFY(empty.open(QIODevice::WriteOnly));
    QVERIFY(DataFile::write(empty, none, m_text, 30));
    QVERIFY(empty.data().isEmpty());
}

// A row on the default saved while the default is 30 comes back with 20 once the default is 20.
void TestDataFile::defaultFollowsOnReload()
{
    AlertList list;
    list.setRows({AlertList::Row {"24-4-2024", "EY", "30", "on the default", "", "     0"},
        AlertList::Row {"24-4-2024", "EY", "20", "own value", "", "     0"}});
    QByteArray bytes;
    QBuffer out(&bytes);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QVERIFY(DataFile::write(out, list, m_text, 30));
    out.close();
    QCOMPARE(bytes.mid(12, 2), QByteArray(2, '\0'));
    QCOMPARE(bytes.mid(DataFile::kRecordSize + 12, 2), QByteArray("\x14\0", 2));

    QBuffer in(&bytes);
    QVERIFY(in.open(QIODevice::ReadOnly));
    DataFile::read(in, list, m_text, {.defaultDaysAhead = 20, .now = kNow});
    QCOMPARE(list.cell(AlertList::Ahead, 1), QString("20"));
    QCOMPARE(list.cell(AlertList::Ahead, 2), QString("20"));
}

void TestDataFile::validate_data()
{
    QTest::addColumn<AlertList::Row>("faulty");
    QTest::addColumn<QString>("message");
    QTest::newRow("first date") << AlertList::Row {"31-2-2024", "EY", "30", "m", "", "0"}
                                << "'31-2-2024' is not a valid date";
    QTest::newRow("days ahead") << AlertList::Row {"2-5-2024", "EY", "abc", "m", "", "0"}
                                << "2-5-2024: 'abc' is not a valid integer value";
    QTest::newRow("colour") << AlertList::Row {"3-5-2024", "EY", "30", "m", "", "  GG"}
                            << "3-5-2024: '$GG' is not a valid integer value";
}

// A faulty row is reported before anything is written, with its date text in the message.
void TestDataFile::validate()
{
    QFETCH(AlertList::Row, faulty);
    QFETCH(QString, message);
    AlertList list;
    list.setRows({AlertList::Row {"1-5-2024", "EY", "30", "fine", "", ""}, faulty,
        AlertList::Row {"", "EY", "x", "not saved", "", "x"}});
    try {
        DataFile::validate(list, m_text);
        QFAIL("no error");
    } catch (const UserError& e) {
        QCOMPARE(e.message(), message);
    }
    QBuffer out;
    QVERIFY(out.open(QIODevice::WriteOnly));
    QVERIFY_THROWS_EXCEPTION(UserError, DataFile::write(out, list, m_text, 30));
    QVERIFY(out.data().isEmpty());

    list.setGridRowCount(2);
    DataFile::validate(list, m_text);
}

void TestDataFile::writeDeviceFails()
{
    AlertList list;
    list.setRows({AlertList::Row {"1-5-2024", "EY", "30", "m", "", "0"}});
    FailingDevice device({}, 0);
    QVERIFY(device.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QVERIFY(!DataFile::write(device, list, m_text, 30));
}

QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
