// The review's lines written straight from the list: the same bytes as the lines made whole.
#include "edit/ReviewText.h"
#include "model/AlertList.h"
#include "model/DataFile.h"
#include "model/DateText.h"
#include "platform/DateValue.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QTest>
#include <limits>

namespace {

const double kToday = DateValue::fromDate(QDate(2026, 6, 15));

// Controls as pictures and the undefined C1 bytes as U+FFFD, as the terminal is shown them.
char16_t shown(char16_t u)
{
    if (u < 0x20)
        return char16_t(0x2400 + u);
    if (u == 0x7F)
        return char16_t(0x2421);
    if (u >= 0x80 && u < 0xA0)
        return char16_t(0xFFFD);
    return u;
}

QByteArray rawRecord(double firstDate, const QByteArray& when, quint16 ahead, const QByteArray& message)
{
    DataFile::RecordValues v;
    v.firstDate = firstDate;
    v.whenCode = when;
    v.daysAhead = ahead;
    v.colour = 0x123456;
    v.message = message;
    return DataFile::encodeRecord(v);
}

QByteArray expected(const AlertList& list, Language language, int daysAfter)
{
    QByteArray out;
    for (QString line : ReviewText::savedTextLines(list, language, QStringLiteral("15-6-2026"), daysAfter)) {
        for (QChar& c : line)
            c = QChar(shown(c.unicode()));
        out += line.toUtf8() + '\n';
    }
    return out;
}

} // namespace

class TestReviewText : public QObject
{
    Q_OBJECT

private slots:
    void writtenLines_data();
    void writtenLines();
};

void TestReviewText::writtenLines_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("copies"); // of the record set, so that the lines go out in several pieces
    QTest::addColumn<bool>("changed"); // some rows changed and some added after reading

    for (const bool changed : {false, true}) {
        const char* c = changed ? ", changed rows" : "";
        QTest::addRow("numeric dates%s", c) << "d-M-yyyy" << int(Language::English) << 1 << changed;
        QTest::addRow("month names, Dutch%s", c) << "d MMMM yyyy" << int(Language::Dutch) << 1 << changed;
        QTest::addRow("two-digit years%s", c) << "dd/MM/yy" << int(Language::English) << 1 << changed;
        QTest::addRow("many rows%s", c) << "d-M-yyyy" << int(Language::English) << 400 << changed;
    }
}

void TestReviewText::writtenLines()
{
    QFETCH(QString, pattern);
    QFETCH(int, language);
    QFETCH(int, copies);
    QFETCH(bool, changed);
    const Language l = static_cast<Language>(language);

    QByteArray set;
    const double day = DateValue::fromDate(QDate(2027, 3, 1));
    set += rawRecord(day, "EY", 7, "plain");
    // Windows-1252 letters, an undefined C1 byte, controls, DEL.
    set += rawRecord(day + 40, "EM", 31, "caf\xe9 \x80 \x81 tab\there\x01\x7f end");
    // An old-style day number, a damaged code with a space, the most days ahead, an empty message.
    set += rawRecord(day + DataFile::kOldDateOffset + 3, "E Y", 65535, "");
    set += rawRecord(std::numeric_limits<double>::quiet_NaN(), "O", 2, "no date");
    set += rawRecord(day - 400, "EEW", 0, QByteArray(255, 'x'));
    set += rawRecord(day + 1, "EW", 1, "quote \" and back\\slash");
    QByteArray bytes;
    for (int i = 0; i < copies; ++i)
        bytes += set;

    const LocaleDates dates
        = l == Language::Dutch ? TestSupport::dutchDates(pattern) : TestSupport::englishDates(pattern);
    AlertList list(l);
    QBuffer in(&bytes);
    QVERIFY(in.open(QIODevice::ReadOnly));
    DataFile::read(in, list, DateText(dates, l), {30, kToday});
    QVERIFY(list.record(1));
    if (changed) {
        list.setCell(AlertList::Message, 2, QStringLiteral("changed\u0002 \u20ac"));
        list.setCell(AlertList::When, 3, QStringLiteral(" E W"));
        list.setCell(AlertList::Ahead, 4, QStringLiteral(" 12 "));
        // Written back as it was: still its record.
        list.setCell(AlertList::When, 5, list.cell(AlertList::When, 5));
        const int rows = list.gridRowCount();
        list.setGridRowCount(rows + 2);
        list.setCell(AlertList::FirstDate, rows, QStringLiteral("1-1-2027"));
        list.setCell(AlertList::Message, rows, QStringLiteral("new"));
        QVERIFY(!list.record(2));
        QVERIFY(list.record(5));
    }

    QByteArray written;
    int pieces = 0;
    ReviewText::writeUtf8Lines(list, l, QStringLiteral("15-6-2026"), 3, shown, [&](QByteArrayView piece) {
        QVERIFY(!piece.isEmpty());
        written += piece;
        ++pieces;
    });
    QCOMPARE(written, expected(list, l, 3));
    QCOMPARE(pieces > 1, written.size() > (1 << 16));
}

QTEST_GUILESS_MAIN(TestReviewText)
#include "tst_reviewtext.moc"
