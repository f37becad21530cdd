// The calendar sort of the alert list: month and day order, and where equal keys end.
#include "edit/AlertSort.h"
#include "model/AlertList.h"
#include "model/DataFile.h"
#include "model/DateText.h"
#include "platform/DateValue.h"
#include "platform/UserError.h"
#include "support/Records.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTest>

namespace {

const double kToday = DateValue::fromDate(QDate(2026, 6, 15));

// Rows with the given first dates; each message is its original row number.
void fill(AlertList& list, const QStringList& dates)
{
    list.setGridRowCount(static_cast<int>(dates.size()) + 1);
    for (int i = 0; i < dates.size(); ++i) {
        list.setCell(AlertList::FirstDate, i + 1, dates[i]);
        list.setCell(AlertList::When, i + 1, QStringLiteral("EY"));
        list.setCell(AlertList::Message, i + 1, QString::number(i + 1));
        list.setCell(AlertList::ColourText, i + 1, QString::number(i + 1, 16).rightJustified(6));
    }
}

QStringList messages(const AlertList& list)
{
    QStringList out;
    for (int row = 1; row < list.gridRowCount(); ++row)
        out << list.cell(AlertList::Message, row);
    return out;
}

} // namespace

class TestAlertSort : public QObject
{
    Q_OBJECT

private slots:
    void order_data();
    void order();
    void rowsMoveWhole();
    void loadedRecords_data();
    void loadedRecords();
    void manyRows();
    void badDateLeavesList();
    void reorderCycles();

private:
    LocaleDates m_locale = TestSupport::englishDates(QStringLiteral("d-M-yyyy"));
    DateText m_dates {m_locale, Language::English};
};

void TestAlertSort::order_data()
{
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("calendar order, year ignored")
        << QStringList {"5-1-2027", "20-12-2026", "1-3-2020"} << QStringList {"1", "3", "2"};
    QTest::newRow("already in order") << QStringList {"1-1-2000", "2-2-1990", "3-3-2030"}
                                      << QStringList {"1", "2", "3"};
    QTest::newRow("empty date is today") << QStringList {"20-12-2026", "", "1-3-2026"} << QStringList {"3", "2", "1"};
    QTest::newRow("empty date before a later day")
        << QStringList {"16-6-1999", "", "14-6-2030"} << QStringList {"3", "2", "1"};
    // Equal keys: the exchange sort swaps them; it is not stable.
    QTest::newRow("two on one day") << QStringList {"1-3-2020", "1-3-2021"} << QStringList {"2", "1"};
    QTest::newRow("three on one day") << QStringList {"1-3-2020", "1-3-2021", "1-3-2022"}
                                      << QStringList {"3", "2", "1"};
    QTest::newRow("four on one day") << QStringList {"7-7-2001", "7-7-2002", "7-7-2003", "7-7-2004"}
                                     << QStringList {"3", "4", "1", "2"};
    QTest::newRow("tie behind a larger key")
        << QStringList {"2-1-2020", "1-1-2020", "1-1-2021"} << QStringList {"3", "2", "1"};
    QTest::newRow("single row") << QStringList {"9-9-2009"} << QStringList {"1"};
    QTest::newRow("header only") << QStringList {} << QStringList {};
}

void TestAlertSort::order()
{
    QFETCH(QStringList, dates);
    QFETCH(QStringList, expected);
    AlertList list;
    fill(list, dates);
    SortAlertList(list, m_dates, kToday);
    QCOMPARE(messages(list), expected);
    QCOMPARE(list.gridRowCount(), dates.size() + 1);
}

void TestAlertSort::rowsMoveWhole()
{
    AlertList list;
    fill(list, {"20-12-2026", "5-1-2027"});
    list.setCell(AlertList::Ahead, 1, QStringLiteral("7"));
    list.setCell(AlertList::When, 2, QStringLiteral("O"));
    QVERIFY(SortAlertList(list, m_dates, kToday));
    const AlertList::Row first {"5-1-2027", "O", "", "2", "", "     2"};
    const AlertList::Row second {"20-12-2026", "EY", "7", "1", "", "     1"};
    for (int c = 0; c < AlertList::kColumns; ++c) {
        QCOMPARE(list.cell(c, 1), first[static_cast<size_t>(c)]);
        QCOMPARE(list.cell(c, 2), second[static_cast<size_t>(c)]);
    }
    QCOMPARE(list.cell(AlertList::FirstDate, 0), QStringLiteral("1st Date"));
    QVERIFY(!SortAlertList(list, m_dates, kToday));
}

void TestAlertSort::loadedRecords_data()
{
    QTest::addColumn<QString>("pattern");
    // Texts that read back as their own days, and texts that must be read.
    QTest::newRow("numeric") << "d-M-yyyy";
    QTest::newRow("month names, two-digit years") << "d MMM yy";
}

void TestAlertSort::loadedRecords()
{
    QFETCH(QString, pattern);
    const LocaleDates locale = TestSupport::englishDates(pattern);
    const DateText dates(locale, Language::English);
    // Rows straight from the data file: the same order as their texts give.
    const QList<QDate> days {{1990, 12, 20}, {2001, 3, 1}, {2020, 3, 1}, {1985, 1, 5}, {2001, 3, 1}, {2024, 2, 29},
        {1999, 2, 28}, {2024, 2, 29}, {2026, 6, 15}};
    QByteArray bytes;
    for (int i = 0; i < days.size(); ++i)
        bytes += TestSupport::record("EY", days[i], QByteArray::number(i + 1));
    QBuffer in(&bytes);
    QVERIFY(in.open(QIODevice::ReadOnly));
    AlertList loaded;
    DataFile::read(in, loaded, dates, {30, kToday});
    QVERIFY(loaded.record(1));

    AlertList typed;
    QStringList texts;
    for (const QDate& d : days)
        texts << locale.formatShort(d);
    fill(typed, texts);

    SortAlertList(loaded, dates, kToday);
    SortAlertList(typed, dates, kToday);
    QCOMPARE(messages(loaded), messages(typed));
    QCOMPARE(loaded.cell(AlertList::FirstDate, 1), locale.formatShort(days[3]));
    // The rows moved whole: each is still the record it was read from, and shows it.
    for (int row = 1; row < loaded.gridRowCount(); ++row) {
        const AlertRecords::Record* record = loaded.record(row);
        QVERIFY(record);
        const auto cells = loaded.records().cellTexts(*record);
        for (int c = 0; c < AlertList::kColumns; ++c)
            QCOMPARE(loaded.cell(c, row), cells[static_cast<size_t>(c)]);
    }
}

void TestAlertSort::manyRows()
{
    QRandomGenerator rng(7);
    std::vector<int> keys(5000);
    for (int& k : keys)
        k = static_cast<int>(rng.bounded(12) + 1) * 100 + static_cast<int>(rng.bounded(28) + 1);
    const std::vector<int> order = AlertSortOrder(keys);
    QCOMPARE(order.size(), keys.size());
    std::vector<bool> seen(keys.size() + 1, false);
    int previous = 0;
    for (int row : order) {
        QVERIFY(row >= 1 && row <= static_cast<int>(keys.size()));
        QVERIFY(!seen[static_cast<size_t>(row)]);
        seen[static_cast<size_t>(row)] = true;
        const int key = keys[static_cast<size_t>(row - 1)];
        QVERIFY(key >= previous);
        previous = key;
    }
}

void TestAlertSort::badDateLeavesList()
{
    AlertList list;
    fill(list, {"20-12-2026", "31-2-2027", "1-1-2026"});
    QVERIFY_THROWS_EXCEPTION(UserError, SortAlertList(list, m_dates, kToday));
    QCOMPARE(messages(list), (QStringList {"1", "2", "3"}));
}

// Fixed points, a swap and a longer cycle, over loaded rows and typed ones.
void TestAlertSort::reorderCycles()
{
    QByteArray bytes;
    for (int i = 1; i <= 4; ++i)
        bytes += TestSupport::record("EY", QDate(2001, 3, i), QByteArray::number(i));
    QBuffer in(&bytes);
    QVERIFY(in.open(QIODevice::ReadOnly));
    AlertList list;
    DataFile::read(in, list, m_dates, {30, kToday});
    list.setGridRowCount(8);
    for (int row = 5; row <= 7; ++row)
        list.setCell(AlertList::Message, row, QString::number(row));
    list.reorderRows({1, 7, 4, 3, 2, 6, 5});
    QCOMPARE(messages(list), (QStringList {"1", "7", "4", "3", "2", "6", "5"}));
    QVERIFY(list.record(1) && list.record(3) && list.record(4) && list.record(5));
    QCOMPARE(list.cell(AlertList::FirstDate, 3), m_locale.formatShort(QDate(2001, 3, 4)));
}

QTEST_GUILESS_MAIN(TestAlertSort)
#include "tst_alertsort.moc"
