// Week numbers at the turns of the year, ISO weekdays and month lengths.
#include "engine/WeekNumber.h"
#include "platform/DateValue.h"

#include <QTest>

class TestWeekNumber : public QObject
{
    Q_OBJECT

private slots:
    void weekNumber_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("week");
        QTest::newRow("1 Jan 2021, Friday, belongs to 2020") << QDate(2021, 1, 1) << 53;
        QTest::newRow("3 Jan 2021, Sunday") << QDate(2021, 1, 3) << 53;
        QTest::newRow("4 Jan 2021, first Monday") << QDate(2021, 1, 4) << 1;
        QTest::newRow("30 Dec 2024, ISO week 1 of 2025") << QDate(2024, 12, 30) << 53;
        QTest::newRow("31 Dec 2024, Tuesday") << QDate(2024, 12, 31) << 53;
        QTest::newRow("1 Jan 2025, Wednesday") << QDate(2025, 1, 1) << 1;
        QTest::newRow("28 Dec 2025, Sunday") << QDate(2025, 12, 28) << 52;
        QTest::newRow("29 Dec 2025, Monday") << QDate(2025, 12, 29) << 53;
        QTest::newRow("31 Dec 2025, Wednesday") << QDate(2025, 12, 31) << 53;
        QTest::newRow("1 Jan 2026, Thursday") << QDate(2026, 1, 1) << 1;
        QTest::newRow("28 Dec 2026, real week 53") << QDate(2026, 12, 28) << 53;
        QTest::newRow("1 Jan 2027, Friday") << QDate(2027, 1, 1) << 53;
        QTest::newRow("2 Jan 2022, Sunday after a week-52 year") << QDate(2022, 1, 2) << 52;
        QTest::newRow("1 Jan 2023, Sunday") << QDate(2023, 1, 1) << 52;
        QTest::newRow("mid-year") << QDate(2026, 7, 15) << 29;
        QTest::newRow("leap day") << QDate(2024, 2, 29) << 9;
    }
    void weekNumber()
    {
        QFETCH(QDate, date);
        QFETCH(int, week);
        QCOMPARE(WeekNumber(DateValue::fromDate(date)), week);
        // The time of day does not matter.
        QCOMPARE(WeekNumber(DateValue::fromDate(date) + 0.75), week);
    }

    void isoWeekday()
    {
        for (QDate d(1899, 12, 25); d <= QDate(1900, 1, 7); d = d.addDays(1))
            QCOMPARE(IsoWeekday(DateValue::fromDate(d) + 0.5), d.dayOfWeek());
        QCOMPARE(IsoWeekday(DateValue::fromDate(QDate(2026, 12, 7))), 1);
    }

    void daysInMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::newRow("January") << 2026 << 1 << 31;
        QTest::newRow("April") << 2026 << 4 << 30;
        QTest::newRow("February 2025") << 2025 << 2 << 28;
        QTest::newRow("February 2024") << 2024 << 2 << 29;
        QTest::newRow("February 1900") << 1900 << 2 << 28;
        QTest::newRow("February 2000") << 2000 << 2 << 29;
        QTest::newRow("December") << 2026 << 12 << 31;
    }
    void daysInMonth()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, days);
        QCOMPARE(DaysInMonth(year, month), days);
    }

    void civilDatesAgreeWithQDate_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("the first years") << QDate(1, 1, 1) << QDate(4, 12, 31);
        QTest::newRow("around 1600") << QDate(1599, 1, 1) << QDate(1601, 3, 1);
        QTest::newRow("around day 0") << QDate(1899, 1, 1) << QDate(1901, 3, 1);
        QTest::newRow("1999 to 2101") << QDate(1999, 1, 1) << QDate(2101, 3, 1);
        QTest::newRow("the last years") << QDate(9996, 1, 1) << QDate(9999, 12, 31);
        QTest::newRow("beyond, by QDate") << QDate(10000, 1, 1) << QDate(10000, 3, 1);
    }
    void civilDatesAgreeWithQDate()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        for (QDate d = from; d <= to; d = d.addDays(1)) {
            const auto day = static_cast<qint64>(DateValue::fromDate(d));
            const CivilDate c = civilFromDay(day);
            if (c.year != d.year() || c.month != d.month() || c.day != d.day())
                QFAIL(qPrintable(d.toString(Qt::ISODate)));
            if (dayFromCivil(d.year(), d.month(), d.day()) != day)
                QFAIL(qPrintable(d.toString(Qt::ISODate)));
        }
    }
};

QTEST_GUILESS_MAIN(TestWeekNumber)
#include "tst_weeknumber.moc"
