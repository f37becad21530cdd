// The notification of the alerts due today: once a day per run, replaced the next day, and the process that stays
// for it after the window has closed.
#include "app/DueNotification.h"
#include "app/NotificationLinger.h"
#include "platform/fake/FakeNotifier.h"
#include "product/Product.h"
#include "support/RecordingSession.h"
#include "support/Records.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace TestSupport;

namespace {

const QDate kToday(2026, 12, 7);

// A session over a data file of one-time alerts (first date, message), loaded on 7 December 2026 at 9:00.
struct Fixture
{
    explicit Fixture(const QList<std::pair<QDate, QString>>& alerts, Language language = Language::English,
        bool notificationsOn = true)
        : over(list, settings, clock, dates, language)
    {
        settings.dataFolder = dir.path() + QLatin1Char('/');
        settings.notificationsOn = notificationsOn;
        AlertList file(language);
        file.setGridRowCount(int(alerts.size()) + 1);
        for (int i = 0; i < alerts.size(); ++i) {
            file.setCell(AlertList::FirstDate, i + 1, dates.formatShort(alerts[i].first));
            file.setCell(AlertList::When, i + 1, QStringLiteral("O"));
            file.setCell(AlertList::Ahead, i + 1, QStringLiteral("5"));
            file.setCell(AlertList::Message, i + 1, alerts[i].second);
        }
        valid = writeDataFile(settings.dataFolder + QStringLiteral("alerts.dat"), file, dates, language);
        QObject::connect(&over.session, &AlertSession::dueRunFinished, &due, &DueNotification::dueRunFinished);
    }
    void load() { over.session.load(settings.dataFolder, QStringLiteral("alerts.dat")); }

    QTemporaryDir dir;
    AlertList list;
    Settings settings;
    FixedClock clock {QDateTime(kToday, QTime(9, 0))};
    LocaleDates dates = englishDates();
    SessionOver over;
    FakeNotifier notifier;
    DueNotification due {notifier, over.session, clock};
    bool valid = false;
};

} // namespace

class TestDueNotification : public QObject
{
    Q_OBJECT

private slots:
    void onceADayThenReplaced();
    void nothingToSend_data();
    void nothingToSend();
    void firstFiveThenTheRest_data();
    void firstFiveThenTheRest();
    void showActions();
    void lingerUntil_data();
    void lingerUntil();
    void noLinger_data();
    void noLinger();
};

void TestDueNotification::onceADayThenReplaced()
{
    Fixture f({{kToday, QStringLiteral("pay taxes")}, {kToday.addDays(1), QStringLiteral("call home")}});
    QVERIFY(f.valid);
    f.load();
    QCOMPARE(f.notifier.shown.size(), 1);
    const DesktopNotifier::Notification& n = f.notifier.shown[0];
    QCOMPARE(n.appName, QStringLiteral("Kalvento"));
    QCOMPARE(n.summary, QStringLiteral("Kalvento"));
    QCOMPARE(n.icon, QStringLiteral("kalvento"));
    QCOMPARE(n.desktopEntry, Product::kDesktopId);
    QCOMPARE(f.over.memo.lines.size(), 2);
    // Today's line only, as the alert box shows it.
    QCOMPARE(n.body, f.over.memo.texts().first());
    QVERIFY(n.body.contains(QStringLiteral("pay taxes")));
    QCOMPARE(n.actions.size(), 2);
    QCOMPARE(n.actions[0].key, QStringLiteral("default"));
    QCOMPARE(n.actions[1].key, QStringLiteral("show"));
    QCOMPARE(n.actions[1].label, QStringLiteral("Show"));
    QCOMPARE(n.replacesId, 0u);
    QCOMPARE(n.urgency, DesktopNotifier::Urgency::Normal);
    QCOMPARE(n.expireMs, -1);
    QTRY_COMPARE(f.due.openId(), 1u);

    // After the edit window, the options, ...: the same day has had its notification.
    f.over.session.computeDue();
    f.over.session.computeDue();
    QCOMPARE(f.notifier.shown.size(), 1);

    f.clock.set(QDateTime(kToday.addDays(1), QTime(0, 0, 1)));
    f.over.session.computeDue();
    QCOMPARE(f.notifier.shown.size(), 2);
    QCOMPARE(f.notifier.shown[1].replacesId, 1u);
    QVERIFY(f.notifier.shown[1].body.contains(QStringLiteral("call home")));
    QVERIFY(!f.notifier.shown[1].body.contains(QStringLiteral("pay taxes")));
}

void TestDueNotification::nothingToSend_data()
{
    QTest::addColumn<bool>("notificationsOn");
    QTest::addColumn<int>("offset");
    QTest::newRow("option off") << false << 0;
    QTest::newRow("due tomorrow") << true << 1;
    QTest::newRow("due yesterday") << true << -1;
}

void TestDueNotification::nothingToSend()
{
    QFETCH(bool, notificationsOn);
    QFETCH(int, offset);
    Fixture f({{kToday.addDays(offset), QStringLiteral("pay taxes")}}, Language::English, notificationsOn);
    QVERIFY(f.valid);
    f.load();
    f.over.session.computeDue();
    QCOMPARE(f.over.memo.lines.size(), 1);
    QCOMPARE(f.notifier.shown.size(), 0);
    QVERIFY(!f.due.isOpen());
}

void TestDueNotification::firstFiveThenTheRest_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("lastLine");
    QTest::newRow("five") << Language::English << 5 << QString();
    QTest::newRow("seven") << Language::English << 7 << "and 2 more";
    QTest::newRow("seven, Dutch") << Language::Dutch << 7 << "en nog 2";
}

void TestDueNotification::firstFiveThenTheRest()
{
    QFETCH(Language, language);
    QFETCH(int, count);
    QFETCH(QString, lastLine);
    QList<std::pair<QDate, QString>> alerts;
    for (int i = count; i > 0; --i)
        alerts.append({kToday, QStringLiteral("alert %1").arg(i)});
    alerts.append({kToday.addDays(1), QStringLiteral("tomorrow's")});
    Fixture f(alerts, language);
    QVERIFY(f.valid);
    f.load();
    QCOMPARE(f.notifier.shown.size(), 1);
    const QStringList body = f.notifier.shown[0].body.split(QLatin1Char('\n'));
    // In the alert box's order: sorted, not as the file holds them.
    QCOMPARE(body.mid(0, 5), f.over.memo.texts().mid(0, 5));
    QVERIFY2(body[0].contains(QStringLiteral("alert 1")), qPrintable(body[0]));
    QCOMPARE(body.size(), lastLine.isEmpty() ? 5 : 6);
    if (!lastLine.isEmpty())
        QCOMPARE(body.last(), lastLine);
    QCOMPARE(f.notifier.shown[0].actions[0].label, language == Language::Dutch ? "Tonen" : "Show");
}

void TestDueNotification::showActions()
{
    Fixture f({{kToday, QStringLiteral("pay taxes")}});
    QVERIFY(f.valid);
    QSignalSpy show(&f.due, &DueNotification::showRequested);
    f.load();
    QTRY_COMPARE(f.due.openId(), 1u);
    emit f.notifier.actionInvoked(2, QStringLiteral("show"));
    emit f.notifier.actionInvoked(1, QStringLiteral("other"));
    QCOMPARE(show.size(), 0);
    emit f.notifier.actionInvoked(1, QStringLiteral("default"));
    emit f.notifier.actionInvoked(1, QStringLiteral("show"));
    QCOMPARE(show.size(), 2);
}

namespace {

// What the steps of a process that stays were asked to do, in order.
struct Steps
{
    NotificationLinger::Steps steps()
    {
        return {[this] { done << "keep running"; }, [this] { done << "release"; }, [this] { done << "restart"; },
            [this] { done << "end"; }};
    }
    QStringList done;
};

} // namespace

void TestDueNotification::lingerUntil_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("closeAsked");
    QTest::addColumn<QStringList>("after");
    const QStringList kept {"keep running", "release"};
    QTest::newRow("closed") << "closed" << false << kept + QStringList {"end"};
    QTest::newRow("show") << "show" << true << kept + QStringList {"restart", "end"};
    QTest::newRow("default") << "default" << true << kept + QStringList {"restart", "end"};
    QTest::newRow("second start") << "second start" << true << kept + QStringList {"restart", "end"};
    QTest::newRow("midnight") << "midnight" << true << kept + QStringList {"end"};
}

void TestDueNotification::lingerUntil()
{
    QFETCH(QString, event);
    QFETCH(bool, closeAsked);
    QFETCH(QStringList, after);
    Fixture f({{kToday, QStringLiteral("pay taxes")}, {kToday.addDays(1), QStringLiteral("call home")}});
    QVERIFY(f.valid);
    Steps steps;
    NotificationLinger linger(f.due, f.clock, steps.steps());
    connect(&f.due, &DueNotification::showRequested, &linger, &NotificationLinger::showRequested);
    f.clock.set(QDateTime(kToday, QTime(23, 59, 59, 900)));
    f.load();
    QTRY_COMPARE(f.due.openId(), 1u);

    QVERIFY(linger.windowClosed());
    QVERIFY(linger.isLingering());
    QCOMPARE(steps.done, (QStringList {"keep running", "release"}));
    QTest::qWait(300);
    QCOMPARE(steps.done.size(), 2);

    if (event == QLatin1String("closed")) {
        emit f.notifier.closed(1, 2);
    } else if (event == QLatin1String("second start")) {
        linger.showRequested();
    } else if (event == QLatin1String("midnight")) {
        f.clock.set(QDateTime(kToday.addDays(1), QTime(0, 0, 0, 100)));
        // The next day's due run of a window that has gone shows nothing.
        f.over.session.computeDue();
        QCOMPARE(f.notifier.shown.size(), 1);
    } else {
        emit f.notifier.actionInvoked(1, event);
    }
    QTRY_COMPARE(steps.done, after);
    QCOMPARE(f.notifier.closedIds, closeAsked ? QList<quint32> {1} : QList<quint32> {});
}

void TestDueNotification::noLinger_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("closed before") << "closed before";
    QTest::newRow("no bus") << "no bus";
    QTest::newRow("nothing due today") << "nothing due today";
}

void TestDueNotification::noLinger()
{
    QFETCH(QString, state);
    Fixture f({{state == QLatin1String("nothing due today") ? kToday.addDays(1) : kToday, QStringLiteral("x")}});
    QVERIFY(f.valid);
    f.notifier.connected = state != QLatin1String("no bus");
    Steps steps;
    NotificationLinger linger(f.due, f.clock, steps.steps());
    f.load();
    QTRY_VERIFY(!f.due.isOpen() || f.due.openId() != 0);
    if (state == QLatin1String("closed before")) {
        QCOMPARE(f.due.openId(), 1u);
        emit f.notifier.closed(1, 1);
    }
    QVERIFY(!f.due.isOpen());
    QVERIFY(!linger.windowClosed());
    QVERIFY(!linger.isLingering());
    QCOMPARE(steps.done, QStringList());
}

QTEST_GUILESS_MAIN(TestDueNotification)
#include "tst_duenotification.moc"
