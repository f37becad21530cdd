// A whole due computation: events, sentences, delivery, "No Alerts" and errors.
#include "engine/AlertRun.h"
#include "engine/PhraseFile.h"
#include "support/Fakes.h"
#include "support/TestSupport.h"

#include <QTest>

using TestSupport::at;

class TestAlertRun : public QObject
{
    Q_OBJECT

private:
    LocaleDates m_locale = TestSupport::englishDates(QStringLiteral("d-M-yyyy"));
    DateText m_dates {m_locale, Language::English};
    PhraseTable m_phrases {Language::English};
    SentenceBuilder m_builder {m_phrases, m_locale};
    AlertList m_list;
    TestSupport::RecordingMemo m_memo;
    const QDateTime m_now = at(2026, 12, 7, 10);

    AlertRunResult run(int daysAfter = 3)
    {
        return RunDueComputation(m_list, m_dates, daysAfter, m_now, m_builder, m_phrases, m_memo);
    }

private slots:
    void init()
    {
        m_phrases = PhraseTable(Language::English);
        PhraseFile::LoadPhraseTable({}, m_phrases);
        m_builder.setShortDate(false);
        m_builder.setNow(at(2000, 1, 1));
        m_list.setCustomColour(false);
        m_list.setRows({});
        m_memo = TestSupport::RecordingMemo();
    }

    void coloursAndOrderPastToFuture()
    {
        m_list.setRows({{"10-12-2026", "O", "5", "coming", "", ""}, {"7-12-2026", "O", "5", "today", "", ""},
            {"5-12-2026", "O", "5", "past", "", ""}});
        m_memo.appendAlertLine(QStringLiteral("old"), 0);
        const AlertRunResult r = run();
        QVERIFY(r.dueToday);
        QVERIFY(!r.noAlerts);
        QVERIFY(!r.failed);
        QCOMPARE(m_memo.texts(),
            (QStringList {"The day before yesterday ( Sat 5 Dec 2026 ) past ", "Today ( Mon 7 Dec 2026 ) today ",
                "In three days ( Thu 10 Dec 2026 ) coming "}));
        QCOMPARE(m_memo.lines[0].colour, 0xFF0000u);
        QCOMPARE(m_memo.lines[1].colour, 0x0000FFu);
        QCOMPARE(m_memo.lines[2].colour, 0x008000u);
        QVERIFY(m_memo.caretMoves >= 1);
        QCOMPARE(m_builder.mode(), SentenceBuilder::Mode::Preview);
    }

    void customColourComesFromTheList()
    {
        m_list.setRows({{"8-12-2026", "O", "5", "a", "", "  8000"}, {"8-12-2026", "O", "5", "b", "", ""}});
        m_list.setCustomColour(true);
        const AlertRunResult r = run();
        QVERIFY(!r.dueToday);
        QCOMPARE(m_memo.texts(), (QStringList {"Tomorrow ( Tue 8 Dec 2026 ) b ", "Tomorrow ( Tue 8 Dec 2026 ) a "}));
        QCOMPARE(m_memo.lines[0].colour, 0u);
        QCOMPARE(m_memo.lines[1].colour, 0x8000u);
    }

    void noAlerts_data()
    {
        QTest::addColumn<bool>("allEmptySlots");
        QTest::newRow("nothing due") << false;
        QTest::newRow("due, but every slot empty") << true;
    }
    void noAlerts()
    {
        QFETCH(bool, allEmptySlots);
        if (allEmptySlots)
            m_phrases.setSlots({"- ", "- ", "- ", "- ", "- ", "- "});
        m_phrases.setWord(PhraseTable::NoAlerts, QStringLiteral("Niets"));
        m_list.setRows({{"7-12-2026", allEmptySlots ? "O" : "X", "5", "m", "", ""}});
        const AlertRunResult r = run();
        QVERIFY(r.noAlerts);
        QCOMPARE(r.dueToday, allEmptySlots);
        QCOMPARE(m_memo.texts(), QStringList {"Niets"});
        QCOMPARE(m_memo.lines[0].colour, 0u);
        QVERIFY(m_builder.buffer().empty());
    }

    void faultyRowDeliversNothing()
    {
        m_list.setRows({{"7-12-2026", "O", "5", "today", "", ""}, {"7-13-2026", "O", "5", "bad", "", ""}});
        m_memo.appendAlertLine(QStringLiteral("old"), 0);
        const AlertRunResult r = run();
        QVERIFY(r.failed);
        QCOMPARE(r.error, QStringLiteral("'7-13-2026' is not a valid date"));
        QVERIFY(!r.noAlerts);
        QCOMPARE(m_memo.alertLineCount(), 0);
        QCOMPARE(m_builder.buffer().size(), size_t(1));
        QCOMPARE(m_builder.mode(), SentenceBuilder::Mode::Preview);
    }

    void faultyCustomColourFailsTheRun()
    {
        m_list.setRows({{"7-12-2026", "O", "5", "today", "", "zz"}});
        m_list.setCustomColour(true);
        const AlertRunResult r = run();
        QVERIFY(r.failed);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(m_memo.alertLineCount(), 0);
    }

    void eachRunStartsAfresh()
    {
        m_list.setRows({{"8-12-2026", "ED", "1", "m", "", ""}});
        run(0);
        QCOMPARE(m_memo.alertLineCount(), 2);
        run(1);
        QCOMPARE(m_memo.alertLineCount(), 3);
        QCOMPARE(m_builder.buffer().size(), size_t(3));
        QVERIFY(m_memo.texts().front().startsWith(QStringLiteral("Yesterday ( Sun 6 Dec 2026 )")));
    }
};

QTEST_GUILESS_MAIN(TestAlertRun)
#include "tst_alertrun.moc"
