// Which rows fall due on which day offsets.
#include "engine/DueDates.h"
#include "engine/WeekNumber.h"
#include "model/DataFile.h"
#include "platform/DateValue.h"
#include "platform/UserError.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTest>

using TestSupport::at;

namespace {

struct Event
{
    int offset;
    QString message;
    QString colour;
};

class RecordingSink final : public DueEventSink
{
public:
    void EmitDueEvent(int dayOffset, const QString& message, const QString& colourText) override
    {
        events.push_back({dayOffset, message, colourText});
    }
    QList<int> offsets() const
    {
        QList<int> out;
        for (const Event& e : events)
            out.append(e.offset);
        return out;
    }
    std::vector<Event> events;
};

// The rules, applied to every day of the window one by one.
QList<int> walkEveryDay(const QDate& first, const QString& code, int ahead, int daysAfter, const QDateTime& now)
{
    const double firstValue = DateValue::fromDate(first);
    if (firstValue - ahead > DateValue::roundHalfEven(DateValue::fromDateTime(now)))
        return {};
    const int firstWeek = WeekNumber(firstValue);
    QList<int> out;
    for (int k = -daysAfter; k <= ahead; ++k) {
        const QDate d = now.date().addDays(k);
        const int week = WeekNumber(DateValue::fromDate(d));
        const bool weekday = d.dayOfWeek() == first.dayOfWeek();
        const bool monthDay = d.day() == std::min(first.day(), d.daysInMonth());
        const int m = d.month();
        const bool due = (code == "O" && d == first) || code == "ED" || (code == "EW" && weekday)
            || (code == "EOW" && weekday && week % 2 == 1) || (code == "EEW" && weekday && week % 2 == 0)
            || (code == "EFW" && weekday && week % 4 == firstWeek % 4) || (code == "EM" && monthDay)
            || (code == "EOM" && monthDay && m % 2 == 1) || (code == "EEM" && monthDay && m % 2 == 0)
            || (code == "EQ" && monthDay && m % 3 == first.month() % 3)
            || (code == "EHY" && monthDay && m % 6 == first.month() % 6)
            || (code == "EY" && monthDay && m == first.month());
        if (due)
            out.append(k);
    }
    return out;
}

AlertList::Row row(const QString& first, const QString& code, const QString& ahead,
    const QString& message = QStringLiteral("m"), const QString& colour = QStringLiteral("    FF"))
{
    return {first, code, ahead, message, QString(), colour};
}

} // namespace

class TestDueDates : public QObject
{
    Q_OBJECT

private:
    LocaleDates m_locale = TestSupport::englishDates(QStringLiteral("d-M-yyyy"));
    DateText m_dates {m_locale, Language::English};

    QList<int> run(const QDateTime& now, int daysAfter, std::vector<AlertList::Row> rows)
    {
        AlertList list;
        list.setRows(std::move(rows));
        RecordingSink sink;
        ComputeDueAlerts(list, m_dates, daysAfter, now, sink);
        return sink.offsets();
    }

private slots:
    void oneRow_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("daysAfter");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("ahead");
        QTest::addColumn<QList<int>>("offsets");

        const QDateTime mar10 = at(2026, 3, 10, 9);
        QTest::newRow("O two days ago") << mar10 << 3 << "8-3-2026"
                                        << "O"
                                        << "30" << QList<int> {-2};
        QTest::newRow("O below days after") << mar10 << 3 << "6-3-2026"
                                            << "O"
                                            << "30" << QList<int> {};
        QTest::newRow("O at days ahead") << mar10 << 3 << "9-4-2026"
                                         << "O"
                                         << "30" << QList<int> {30};
        QTest::newRow("O beyond days ahead") << mar10 << 3 << "9-4-2026"
                                             << "O"
                                             << "29" << QList<int> {};
        QTest::newRow("O today, days after 0") << mar10 << 0 << "10-3-2026"
                                               << "O"
                                               << "0" << QList<int> {0};
        // An empty first date is the present moment, time of day included, so the activation test
        // only lets it in from noon on.
        QTest::newRow("O empty date, morning") << mar10 << 0 << ""
                                               << "O"
                                               << "0" << QList<int> {};
        QTest::newRow("O empty date, afternoon") << at(2026, 3, 10, 13) << 0 << ""
                                                 << "O"
                                                 << "0" << QList<int> {0};
        QTest::newRow("O 40 days ahead") << mar10 << 0 << "19-4-2026"
                                         << "O"
                                         << "40" << QList<int> {40};
        QTest::newRow("O days ahead with blanks") << mar10 << 0 << "12-3-2026"
                                                  << "O"
                                                  << " 5 " << QList<int> {2};

        QTest::newRow("EW not yet active") << mar10 << 10 << "30-3-2026"
                                           << "EW"
                                           << "15" << QList<int> {};
        QTest::newRow("EW active, days before the first date too") << mar10 << 10 << "25-3-2026"
                                                                   << "EW"
                                                                   << "15" << QList<int> {-6, 1, 8, 15};
        QTest::newRow("EW empty date is today's weekday") << mar10 << 0 << ""
                                                          << "EW"
                                                          << "14" << QList<int> {0, 7, 14};
        QTest::newRow("ED days after 1, ahead 2") << mar10 << 1 << "1-1-2020"
                                                  << "ED"
                                                  << "2" << QList<int> {-1, 0, 1, 2};
        QTest::newRow("ED ahead 0, days after 0") << mar10 << 0 << "1-1-2020"
                                                  << "ED"
                                                  << "0" << QList<int> {0};

        QTest::newRow("EM on the 31st in April") << at(2026, 4, 20) << 0 << "31-1-2026"
                                                 << "EM"
                                                 << "15" << QList<int> {10};
        QTest::newRow("EM on the 31st in a leap February") << at(2024, 2, 20) << 0 << "31-1-2024"
                                                           << "EM"
                                                           << "15" << QList<int> {9};
        QTest::newRow("EM 60 days ahead") << at(2026, 4, 20) << 0 << "25-1-2026"
                                          << "EM"
                                          << "60" << QList<int> {5, 35};
        QTest::newRow("EOM skips even months") << at(2026, 4, 20) << 0 << "25-1-2026"
                                               << "EOM"
                                               << "60" << QList<int> {35};
        QTest::newRow("EEM skips odd months") << at(2026, 4, 20) << 0 << "25-1-2026"
                                              << "EEM"
                                              << "60" << QList<int> {5};
        QTest::newRow("EY 29 Feb in 2025") << at(2025, 2, 20) << 0 << "29-2-2024"
                                           << "EY"
                                           << "10" << QList<int> {8};
        QTest::newRow("EY 29 Feb in 2028") << at(2028, 2, 20) << 0 << "29-2-2024"
                                           << "EY"
                                           << "10" << QList<int> {9};
        QTest::newRow("EY other month") << at(2026, 3, 20) << 0 << "29-2-2024"
                                        << "EY"
                                        << "10" << QList<int> {};
        QTest::newRow("EQ in May") << at(2026, 5, 10) << 0 << "15-2-2026"
                                   << "EQ"
                                   << "10" << QList<int> {5};
        QTest::newRow("EQ in August") << at(2026, 8, 10) << 0 << "15-2-2026"
                                      << "EQ"
                                      << "10" << QList<int> {5};
        QTest::newRow("EQ in November") << at(2026, 11, 10) << 0 << "15-2-2026"
                                        << "EQ"
                                        << "10" << QList<int> {5};
        QTest::newRow("EQ in February") << at(2027, 2, 10) << 0 << "15-2-2026"
                                        << "EQ"
                                        << "10" << QList<int> {5};
        QTest::newRow("EQ not in June") << at(2026, 6, 10) << 0 << "15-2-2026"
                                        << "EQ"
                                        << "10" << QList<int> {};
        QTest::newRow("EHY in August") << at(2026, 8, 10) << 0 << "15-2-2026"
                                       << "EHY"
                                       << "10" << QList<int> {5};
        QTest::newRow("EHY not in May") << at(2026, 5, 10) << 0 << "15-2-2026"
                                        << "EHY"
                                        << "10" << QList<int> {};

        // Mondays from 21 Dec 2026: weeks 52, 53, 1, 2, 3.
        const QDateTime dec21 = at(2026, 12, 21, 8);
        QTest::newRow("EW Mondays") << dec21 << 0 << "5-1-2026"
                                    << "EW"
                                    << "31" << QList<int> {0, 7, 14, 21, 28};
        QTest::newRow("EOW in weeks 53 and 1") << dec21 << 0 << "5-1-2026"
                                               << "EOW"
                                               << "31" << QList<int> {7, 14, 28};
        QTest::newRow("EEW in weeks 52 and 2") << dec21 << 0 << "5-1-2026"
                                               << "EEW"
                                               << "31" << QList<int> {0, 21};
        QTest::newRow("EFW loses its rhythm") << dec21 << 0 << "5-1-2026"
                                              << "EFW"
                                              << "31" << QList<int> {21};
        QTest::newRow("EFW from a week-53 Monday") << dec21 << 0 << "28-12-2026"
                                                   << "EFW"
                                                   << "31" << QList<int> {7, 14};

        QTest::newRow("unknown code") << mar10 << 3 << "10-3-2026"
                                      << "X"
                                      << "30" << QList<int> {};
        QTest::newRow("codes are case-sensitive") << mar10 << 3 << "10-3-2026"
                                                  << "ed"
                                                  << "30" << QList<int> {};
        for (const char* nearCode : {"EFM", "EHW", "EOY", "EY ", "OO", "E"})
            QTest::newRow(nearCode) << mar10 << 3 << "10-3-2026" << nearCode << "30" << QList<int> {};
        QTest::newRow("negative days ahead") << mar10 << 3 << "1-1-2020"
                                             << "ED"
                                             << "-5" << QList<int> {};

        // 10 Mar 2026 is day 46091 (odd), 11 Mar day 46092 (even).
        QTest::newRow("before noon tomorrow's start is not active") << at(2026, 3, 10, 11, 59) << 0 << "12-3-2026"
                                                                    << "ED"
                                                                    << "1" << QList<int> {};
        QTest::newRow("after noon tomorrow's start is active, window unchanged")
            << at(2026, 3, 10, 13) << 0 << "12-3-2026"
            << "ED"
            << "1" << QList<int> {0, 1};
        QTest::newRow("after noon, O stays bounded by days ahead") << at(2026, 3, 10, 13) << 0 << "12-3-2026"
                                                                   << "O"
                                                                   << "1" << QList<int> {};
        QTest::newRow("noon rounds to the even day 46092") << at(2026, 3, 10, 12) << 0 << "12-3-2026"
                                                           << "ED"
                                                           << "1" << QList<int> {0, 1};
        QTest::newRow("noon rounds to the even day 46092, not 46093") << at(2026, 3, 11, 12) << 0 << "13-3-2026"
                                                                      << "ED"
                                                                      << "1" << QList<int> {};
    }
    void oneRow()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, daysAfter);
        QFETCH(QString, first);
        QFETCH(QString, code);
        QFETCH(QString, ahead);
        QFETCH(QList<int>, offsets);
        QCOMPARE(run(now, daysAfter, {row(first, code, ahead)}), offsets);
    }

    void eventsCarryTheRowsTexts()
    {
        AlertList list;
        list.setRows({row("10-3-2026", "O", "0", "first", "    FF"), row("", "ED", "0", "", "x"),
            row("10-3-2026", "O", "0", "second", "")});
        RecordingSink sink;
        ComputeDueAlerts(list, m_dates, 0, at(2026, 3, 10, 9), sink);
        QCOMPARE(sink.events.size(), size_t(2));
        QCOMPARE(sink.events[0].message, QStringLiteral("first"));
        QCOMPARE(sink.events[0].colour, QStringLiteral("    FF"));
        QCOMPARE(sink.events[1].message, QStringLiteral("second"));
        QCOMPARE(sink.events[1].colour, QString());
    }

    void emptyMessageIsSkippedBeforeParsing()
    {
        QCOMPARE(run(at(2026, 3, 10), 0, {row("not a date", "ED", "abc", "")}), QList<int> {});
    }

    void faultyRowStopsTheRun_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("ahead");
        QTest::addColumn<QString>("error");
        QTest::newRow("first date") << "32-13-2026"
                                    << "5"
                                    << "'32-13-2026' is not a valid date";
        QTest::newRow("days ahead") << "10-3-2026"
                                    << "abc"
                                    << "'abc' is not a valid integer value";
    }
    void faultyRowStopsTheRun()
    {
        QFETCH(QString, first);
        QFETCH(QString, ahead);
        QFETCH(QString, error);
        AlertList list;
        list.setRows({row("1-1-2020", "ED", "1", "before"), row(first, "O", ahead, "faulty"),
            row("1-1-2020", "ED", "1", "after")});
        RecordingSink sink;
        try {
            ComputeDueAlerts(list, m_dates, 0, at(2026, 3, 10), sink);
            QFAIL("no error");
        } catch (const UserError& e) {
            QCOMPARE(e.message(), error);
        }
        QCOMPARE(sink.offsets(), (QList<int> {0, 1}));
        QCOMPARE(sink.events.back().message, QStringLiteral("before"));
    }

    // Finding each row's days directly gives what checking every day of the window gives.
    void agreesWithAWalkOverEveryDay_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::newRow("turn of the year, week 53") << at(2026, 12, 24, 9);
        QTest::newRow("leap February") << at(2024, 2, 20, 13);
        QTest::newRow("new year's eve, late") << at(2027, 12, 31, 23, 59);
        QTest::newRow("noon") << at(2026, 3, 10, 12);
        QTest::newRow("end of a 31-day month") << at(2025, 7, 31, 8);
    }
    void agreesWithAWalkOverEveryDay()
    {
        QFETCH(QDateTime, now);
        const QStringList codes = {"O", "ED", "EW", "EOW", "EEW", "EFW", "EM", "EOM", "EEM", "EQ", "EHY", "EY"};
        QRandomGenerator rng(42);
        for (int i = 0; i < 3000; ++i) {
            const QString code = codes[int(rng.bounded(qsizetype(codes.size())))];
            const QDate first = i % 3 == 0 ? now.date().addDays(rng.bounded(-800, 100))
                                           : QDate(1940, 1, 1).addDays(rng.bounded(365 * 90));
            const int ahead = int(rng.bounded(i % 5 == 0 ? 400 : 40));
            // Now and then as far back as the days missed reach.
            const int daysAfter = int(rng.bounded(i % 4 == 0 ? kMostDaysMissed + 1 : 11));
            const QList<int> got = run(now, daysAfter, {row(first.toString("d-M-yyyy"), code, QString::number(ahead))});
            const QList<int> expected = walkEveryDay(first, code, ahead, daysAfter, now);
            if (got != expected)
                QFAIL(qPrintable(QStringLiteral("%1 %2 ahead %3 after %4")
                                     .arg(first.toString(Qt::ISODate), code)
                                     .arg(ahead)
                                     .arg(daysAfter)));
        }
    }

    // The days after of a start that follows days without one reach back to the day after the last shown one.
    void missedDays_data()
    {
        QTest::addColumn<QDate>("lastShown");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("daysAfter");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QList<int>>("offsets");

        const QDateTime dec25 = at(2026, 12, 25, 9);
        QTest::newRow("away two weeks, yearly 10 days ago") << QDate(2026, 12, 11) << dec25 << 3 << "15-12-2025"
                                                            << "EY" << QList<int> {-10};
        QTest::newRow("away two weeks, the day after the last shown")
            << QDate(2026, 12, 11) << dec25 << 3 << "12-12-2025"
            << "EY" << QList<int> {-13};
        QTest::newRow("away two weeks, the last shown day itself") << QDate(2026, 12, 11) << dec25 << 3 << "11-12-2025"
                                                                   << "EY" << QList<int> {};
        QTest::newRow("yesterday: the days after alone") << QDate(2026, 12, 24) << dec25 << 3 << "20-12-2025"
                                                         << "EY" << QList<int> {};
        QTest::newRow("fewer days than the days after") << QDate(2026, 12, 23) << dec25 << 5 << "20-12-2025"
                                                        << "EY" << QList<int> {-5};
        QTest::newRow("never shown") << QDate() << dec25 << 3 << "15-12-2025"
                                     << "EY" << QList<int> {};
        QTest::newRow("shown on a later day (clock set back)") << QDate(2027, 1, 3) << dec25 << 3 << "23-12-2025"
                                                               << "EY" << QList<int> {-2};
        QTest::newRow("at most 100 days") << QDate(2026, 1, 1) << dec25 << 3 << "16-9-2025"
                                          << "EY" << QList<int> {-100};
        QTest::newRow("101 days ago stays out") << QDate(2026, 1, 1) << dec25 << 3 << "15-9-2025"
                                                << "EY" << QList<int> {};
        QTest::newRow("weekly over two weeks") << QDate(2026, 12, 11) << dec25 << 3 << "4-12-2026"
                                               << "EW" << QList<int> {-7, 0, 7, 14, 21, 28};
        QTest::newRow("once, ten days ago") << QDate(2026, 12, 11) << dec25 << 3 << "15-12-2026"
                                            << "O" << QList<int> {-10};
        const QDateTime jan5 = at(2027, 1, 5, 9);
        QTest::newRow("over the turn of the year") << QDate(2026, 12, 20) << jan5 << 3 << "24-12-2020"
                                                   << "EY" << QList<int> {-12};
        QTest::newRow("monthly, the 31st over December and January") << QDate(2026, 11, 20) << jan5 << 0 << "31-1-2026"
                                                                     << "EM" << QList<int> {-36, -5, 26};
        // Week 53 of 2026 and week 1 of 2027 are both odd: 31 December and 7 January.
        QTest::newRow("odd weeks over week 53") << QDate(2026, 12, 20) << jan5 << 0 << "1-1-2026"
                                                << "EOW" << QList<int> {-5, 2, 16, 30};
        QTest::newRow("29 February in a common year") << QDate(2025, 2, 20) << at(2025, 3, 10, 9) << 3 << "29-2-2024"
                                                      << "EY" << QList<int> {-10};
        QTest::newRow("29 February in a leap year") << QDate(2028, 2, 20) << at(2028, 3, 10, 9) << 3 << "29-2-2024"
                                                    << "EY" << QList<int> {-10};
    }
    void missedDays()
    {
        QFETCH(QDate, lastShown);
        QFETCH(QDateTime, now);
        QFETCH(int, daysAfter);
        QFETCH(QString, first);
        QFETCH(QString, code);
        QFETCH(QList<int>, offsets);
        QCOMPARE(run(now, daysAfterSince(daysAfter, lastShown, now.date()), {row(first, code, "30")}), offsets);
    }

    // Rows that are still the file's records are read from their values; the events are those of
    // the same rows as texts.
    void recordsGiveTheEventsOfTheirTexts_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("numeric") << "d-M-yyyy";
        QTest::newRow("month names") << "dd-MMM-yyyy";
        QTest::newRow("two-digit years") << "d/M/yy";
    }
    void recordsGiveTheEventsOfTheirTexts()
    {
        QFETCH(QString, pattern);
        const LocaleDates locale = TestSupport::englishDates(pattern);
        const DateText dates(locale, Language::English);
        const QDateTime now = at(2026, 12, 24, 9);
        const QList<QByteArray> codes
            = {"O", "ED", "EW", "EOW", "EEW", "EFW", "EM", "EOM", "EEM", "EQ", "EHY", "EY", "X", "", "ed"};
        const QList<QByteArray> messages = {"pay", "", QByteArray("a\0b", 3), "caf\xe9 \x80", "zz"};
        QRandomGenerator rng(7);
        QByteArray file;
        for (int i = 0; i < 2000; ++i) {
            DataFile::RecordValues v;
            v.firstDate = i % 50 == 0 ? 0.0 : DateValue::fromDate(QDate(1960, 1, 1).addDays(rng.bounded(365 * 70)));
            v.whenCode = codes[int(rng.bounded(qsizetype(codes.size())))];
            v.daysAhead = static_cast<quint16>(rng.bounded(i % 7 == 0 ? 100 : 32));
            v.customColour = true;
            v.colour = static_cast<qint32>(rng.generate());
            v.message = messages[int(rng.bounded(qsizetype(messages.size())))];
            file += DataFile::encodeRecord(v);
        }
        QBuffer in(&file);
        in.open(QIODevice::ReadOnly);
        AlertList records;
        DataFile::LoadOptions options;
        options.now = DateValue::fromDateTime(now);
        DataFile::read(in, records, dates, options);
        QVERIFY(records.record(1));
        AlertList texts;
        texts.setRows(records.rows());
        QVERIFY(!texts.record(1));

        RecordingSink fromRecords;
        RecordingSink fromTexts;
        ComputeDueAlerts(records, dates, 10, now, fromRecords);
        ComputeDueAlerts(texts, dates, 10, now, fromTexts);
        QVERIFY(fromRecords.events.size() > 500);
        QCOMPARE(fromRecords.events.size(), fromTexts.events.size());
        for (size_t i = 0; i < fromTexts.events.size(); ++i) {
            QCOMPARE(fromRecords.events[i].offset, fromTexts.events[i].offset);
            QCOMPARE(fromRecords.events[i].message, fromTexts.events[i].message);
            QCOMPARE(fromRecords.events[i].colour, fromTexts.events[i].colour);
        }
    }

    void monthNameDates()
    {
        const LocaleDates locale = TestSupport::englishDates(QStringLiteral("dd-MMM-yyyy"));
        const DateText dates(locale, Language::English);
        AlertList list;
        list.setRows({row("12-Mar-2026", "O", "5")});
        RecordingSink sink;
        ComputeDueAlerts(list, dates, 0, at(2026, 3, 10), sink);
        QCOMPARE(sink.offsets(), QList<int> {2});
    }
};

QTEST_GUILESS_MAIN(TestDueDates)
#include "tst_duedates.moc"
