// Which rows fall due on which day offsets.
#include "engine/DueDates.h"
#include "platform/UserError.h"
#include "support/TestSupport.h"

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
