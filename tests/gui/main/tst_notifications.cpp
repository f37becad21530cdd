// The whole program in one process over a bus of the test's own: the notification of the alerts due today and
// what its actions do.
#include "app/Application.h"
#include "app/MainForm.h"
#include "platform/posix/DBusNotifier.h"
#include "product/Product.h"
#include "support/MessageBox.h"
#include "support/NotificationBus.h"
#include "support/Records.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace TestSupport;

namespace {

const QDate kToday(2026, 12, 7);

QStringList s_messages;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    s_messages << text;
}

} // namespace

class TestNotifications : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void oneADayReplacedTheNextDay();
    void showRaisesTheWindow_data();
    void showRaisesTheWindow();
    void silence_data();
    void silence();

private:
    void start(const QByteArray& extraSettings = {});

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<TestNotificationServer> m_server;
    std::unique_ptr<DBusNotifier> m_notifier;
    FixedClock m_clock {QDateTime(kToday, QTime(9, 0))};
    std::unique_ptr<Application> m_app;
};

void TestNotifications::init()
{
    s_messages.clear();
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(m_home->filePath("config/Kalvento")));
    QVERIFY(QDir().mkpath(m_home->filePath("data/Kalvento")));
    qputenv("XDG_CONFIG_HOME", m_home->filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_home->filePath("data").toLocal8Bit());
    const LocaleDates dates = LocaleDates::system();
    AlertList alerts(Language::English);
    alerts.setGridRowCount(3);
    const QList<std::pair<QDate, QString>> rows {{kToday, "pay <taxes> & fees"}, {kToday.addDays(1), "call home"}};
    for (int i = 0; i < rows.size(); ++i) {
        alerts.setCell(AlertList::FirstDate, i + 1, dates.formatShort(rows[i].first));
        alerts.setCell(AlertList::When, i + 1, QStringLiteral("O"));
        alerts.setCell(AlertList::Ahead, i + 1, QStringLiteral("5"));
        alerts.setCell(AlertList::Message, i + 1, rows[i].second);
    }
    QVERIFY(writeDataFile(m_home->filePath("data/Kalvento/KalventoE.dat"), alerts, dates));
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY(m_bus->isRunning());
}

void TestNotifications::start(const QByteArray& extraSettings)
{
    QVERIFY(writeFile(m_home->filePath("config/Kalvento/Kalvento.ini"),
        "[Defaults]\nAutoUpdate=0\nSound%20On=0\nTimer%20On=0\nFileName=KalventoE.dat\n"
        "Update%20Address=http://127.0.0.1:9/\n"
            + extraSettings));
    m_notifier = std::make_unique<DBusNotifier>(m_bus->connect(QStringLiteral("kalvento")));
    MessageBox::clearNextAnswers();
    Application::Options options;
    options.clock = &m_clock;
    options.notifier = m_notifier.get();
    m_app = std::make_unique<Application>(options, Language::English);
    QSignalSpy finished(&m_app->mainForm(), &TMainForm::startupFinished);
    qInstallMessageHandler(recordMessage);
    m_app->show();
    QVERIFY(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 5000));
}

void TestNotifications::cleanup()
{
    qInstallMessageHandler(nullptr);
    m_app.reset();
    m_notifier.reset();
    m_server.reset();
    m_bus.reset();
    m_home.reset();
}

void TestNotifications::oneADayReplacedTheNextDay()
{
    m_server = std::make_unique<TestNotificationServer>(*m_bus, QStringList {"actions", "body", "body-markup"});
    QVERIFY(m_server->isRegistered());
    start();
    QTRY_COMPARE(m_server->calls.size(), 1);
    const TestNotificationServer::Call first = m_server->calls[0];
    QCOMPARE(first.appName, QStringLiteral("Kalvento"));
    QCOMPARE(first.summary, QStringLiteral("Kalvento"));
    QCOMPARE(first.icon, QStringLiteral("kalvento"));
    QVERIFY2(first.body.contains(QStringLiteral(") pay &lt;taxes&gt; &amp; fees")), qPrintable(first.body));
    QVERIFY(!first.body.contains(QStringLiteral("call home")));
    QCOMPARE(first.actions, (QStringList {"default", "Show", "show", "Show"}));
    QCOMPARE(first.replacesId, 0u);
    QCOMPARE(first.hints.value("desktop-entry").toString(), Product::kDesktopId);
    QCOMPARE(first.expireTimeout, -1);

    // A second run of the same day (after the edit window, the options) sends nothing.
    m_app->mainForm().session().computeDue();
    QTest::qWait(200);
    QCOMPARE(m_server->calls.size(), 1);

    m_clock.set(QDateTime(kToday.addDays(1), QTime(0, 0, 5)));
    m_app->mainForm().session().computeDue();
    QTRY_COMPARE(m_server->calls.size(), 2);
    QCOMPARE(m_server->calls[1].replacesId, first.id);
    QVERIFY(m_server->calls[1].body.contains(QStringLiteral("call home")));
    QCOMPARE(s_messages, QStringList());
}

void TestNotifications::showRaisesTheWindow_data()
{
    QTest::addColumn<bool>("minimised");
    QTest::addColumn<QString>("action");
    QTest::newRow("hidden, show") << false << "show";
    QTest::newRow("minimised, clicked") << true << "default";
}

void TestNotifications::showRaisesTheWindow()
{
    QFETCH(bool, minimised);
    QFETCH(QString, action);
    m_server = std::make_unique<TestNotificationServer>(*m_bus, QStringList {"actions", "body"});
    QVERIFY(m_server->isRegistered());
    start();
    QTRY_COMPARE(m_server->calls.size(), 1);
    TMainForm& main = m_app->mainForm();
    if (minimised)
        main.showMinimized();
    else
        main.hide();
    QTRY_VERIFY(minimised ? main.isMinimized() : !main.isVisible());
    m_server->invokeAction(m_server->calls[0].id, action);
    QTRY_VERIFY(main.isVisible() && !main.isMinimized());
    QVERIFY(!m_app->isLingering());
}

void TestNotifications::silence_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<QByteArray>("settings");
    QTest::newRow("option off") << true << QByteArray("Notifications%20On=0\n");
    QTest::newRow("no server on the bus") << false << QByteArray();
}

void TestNotifications::silence()
{
    QFETCH(bool, server);
    QFETCH(QByteArray, settings);
    if (server) {
        m_server = std::make_unique<TestNotificationServer>(*m_bus, QStringList {"actions", "body"});
        QVERIFY(m_server->isRegistered());
    }
    start(settings);
    QTest::qWait(300);
    if (m_server)
        QCOMPARE(m_server->calls.size(), 0);
    QVERIFY(m_app->mainForm().isVisible());
    // The window closes as before: nothing is open to stay for.
    QVERIFY(m_app->mainForm().close());
    QVERIFY(!m_app->isLingering());
    QCOMPARE(s_messages, QStringList());
}

QTEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
