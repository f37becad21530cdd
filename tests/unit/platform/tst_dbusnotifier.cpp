// Desktop notifications over a bus of the test's own: what the server is sent, what it reports back, and silence
// where there is no bus or no server.
#include "platform/posix/DBusNotifier.h"
#include "support/NotificationBus.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace TestSupport;

namespace {

QStringList s_messages;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    s_messages << text;
}

DesktopNotifier::Notification sample(const QString& body = QStringLiteral("Today pay taxes"))
{
    DesktopNotifier::Notification n;
    n.appName = QStringLiteral("Kalvento");
    n.icon = QStringLiteral("kalvento");
    n.summary = QStringLiteral("Kalvento");
    n.body = body;
    n.desktopEntry = QStringLiteral("example.kalvento.Kalvento");
    n.actions = {{QStringLiteral("default"), QStringLiteral("Show")}, {QStringLiteral("show"), QStringLiteral("Show")}};
    n.replacesId = 0;
    return n;
}

// The id `show` reports, once it has.
quint32 showAndWait(DesktopNotifier& notifier, const DesktopNotifier::Notification& n)
{
    bool done = false;
    quint32 id = 0;
    notifier.show(n, [&](quint32 got) {
        done = true;
        id = got;
    });
    if (!QTest::qWaitFor([&] { return done; }, 15000))
        return quint32(-1);
    return id;
}

} // namespace

class TestDBusNotifier : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void notifyCarriesTheRequest();
    void bodyIsEscapedOnlyForMarkup_data();
    void bodyIsEscapedOnlyForMarkup();
    void serverSignalsAndClose();
    void slowServerKeepsNothingWaiting();
    void silentWithoutServer();
    void sessionBus_data();
    void sessionBus();

private:
    std::unique_ptr<PrivateBus> m_bus;
};

void TestDBusNotifier::init()
{
    s_messages.clear();
    qInstallMessageHandler(recordMessage);
}

void TestDBusNotifier::cleanup()
{
    qInstallMessageHandler(nullptr);
    m_bus.reset();
}

void TestDBusNotifier::notifyCarriesTheRequest()
{
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY(m_bus->isRunning());
    TestNotificationServer server(*m_bus, {QStringLiteral("actions"), QStringLiteral("body")});
    QVERIFY(server.isRegistered());
    DBusNotifier notifier(m_bus->connect(QStringLiteral("client")));
    QVERIFY(notifier.isConnected());

    DesktopNotifier::Notification n = sample();
    QCOMPARE(showAndWait(notifier, n), 1u);
    n.replacesId = 1;
    n.body = QStringLiteral("Tomorrow call home");
    QCOMPARE(showAndWait(notifier, n), 1u);

    QCOMPARE(server.calls.size(), 2);
    const TestNotificationServer::Call& first = server.calls[0];
    QCOMPARE(first.appName, QStringLiteral("Kalvento"));
    QCOMPARE(first.replacesId, 0u);
    QCOMPARE(first.icon, QStringLiteral("kalvento"));
    QCOMPARE(first.summary, QStringLiteral("Kalvento"));
    QCOMPARE(first.body, QStringLiteral("Today pay taxes"));
    QCOMPARE(first.actions, (QStringList {"default", "Show", "show", "Show"}));
    QCOMPARE(first.hints.value("desktop-entry").toString(), QStringLiteral("example.kalvento.Kalvento"));
    QCOMPARE(first.hints.value("urgency").metaType(), QMetaType::fromType<uchar>());
    QCOMPARE(first.hints.value("urgency").value<uchar>(), uchar(1));
    QCOMPARE(first.expireTimeout, -1);
    QCOMPARE(first.pid, QCoreApplication::applicationPid());
    QCOMPARE(server.calls[1].replacesId, 1u);
    QCOMPARE(server.calls[1].body, QStringLiteral("Tomorrow call home"));
    QCOMPARE(s_messages, QStringList());
}

void TestDBusNotifier::bodyIsEscapedOnlyForMarkup_data()
{
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("body");
    const QStringList plain {"actions", "body"};
    const QStringList markup {"actions", "body", "body-markup"};
    QTest::newRow("markup") << markup << "Today &lt;b&gt;R&amp;D&lt;/b&gt; &lt;5 &gt; 3";
    QTest::newRow("plain text") << plain << "Today <b>R&D</b> <5 > 3";
}

void TestDBusNotifier::bodyIsEscapedOnlyForMarkup()
{
    QFETCH(QStringList, capabilities);
    QFETCH(QString, body);
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY(m_bus->isRunning());
    TestNotificationServer server(*m_bus, capabilities);
    QVERIFY(server.isRegistered());
    DBusNotifier notifier(m_bus->connect(QStringLiteral("client")));
    QVERIFY(showAndWait(notifier, sample(QStringLiteral("Today <b>R&D</b> <5 > 3"))) > 0);
    QCOMPARE(server.calls.size(), 1);
    QCOMPARE(server.calls[0].body, body);
}

void TestDBusNotifier::serverSignalsAndClose()
{
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY(m_bus->isRunning());
    TestNotificationServer server(*m_bus, {QStringLiteral("actions")});
    QVERIFY(server.isRegistered());
    DBusNotifier notifier(m_bus->connect(QStringLiteral("client")));
    QSignalSpy actions(&notifier, &DesktopNotifier::actionInvoked);
    QSignalSpy closed(&notifier, &DesktopNotifier::closed);
    const quint32 id = showAndWait(notifier, sample());
    QCOMPARE(id, 1u);

    server.invokeAction(id, QStringLiteral("show"));
    QTRY_COMPARE(actions.size(), 1);
    QCOMPARE(actions[0], (QVariantList {id, QStringLiteral("show")}));
    server.closeNotification(id, 2);
    QTRY_COMPARE(closed.size(), 1);
    QCOMPARE(closed[0], (QVariantList {id, 2u}));

    bool answered = false;
    notifier.close(id, [&answered] { answered = true; });
    QTRY_VERIFY(answered);
    QCOMPARE(server.closeRequests, QList<uint> {id});
    QTRY_COMPARE(closed.size(), 2);
    QCOMPARE(closed[1], (QVariantList {id, 3u}));
    QCOMPARE(s_messages, QStringList());
}

// The caller goes on while the server has not answered; the late answer still counts.
void TestDBusNotifier::slowServerKeepsNothingWaiting()
{
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY(m_bus->isRunning());
    TestNotificationServer server(*m_bus, {QStringLiteral("actions")});
    QVERIFY(server.isRegistered());
    server.holdAnswers = true;
    DBusNotifier notifier(m_bus->connect(QStringLiteral("client")));
    bool done = false;
    quint32 id = 0;
    notifier.show(sample(), [&](quint32 got) {
        done = true;
        id = got;
    });
    // The server runs on this thread: it sees the question only because show() did not wait for the answer.
    QTRY_COMPARE(server.heldAnswers(), 1);
    QTest::qWait(100);
    QVERIFY(!done);
    QCOMPARE(server.calls.size(), 0);
    server.releaseAnswers();
    QTRY_VERIFY(done);
    QCOMPARE(id, 1u);
    QCOMPARE(server.calls.size(), 1);
}

// A bus where nothing takes the name, and one that has gone since: nothing shown, nothing said.
void TestDBusNotifier::silentWithoutServer()
{
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY(m_bus->isRunning());
    DBusNotifier notifier(m_bus->connect(QStringLiteral("client")));
    QVERIFY(notifier.isConnected());
    QCOMPARE(showAndWait(notifier, sample()), 0u);

    m_bus->stop();
    QTRY_VERIFY(!notifier.isConnected());
    QCOMPARE(showAndWait(notifier, sample()), 0u);
    bool answered = false;
    notifier.close(1, [&answered] { answered = true; });
    QTRY_VERIFY(answered);
    QCOMPARE(s_messages, QStringList());
}

void TestDBusNotifier::sessionBus_data()
{
    QTest::addColumn<bool>("runtimeBus");
    // Then libdbus would try to start a bus (X11 autolaunch): nothing is connected to.
    QTest::newRow("no address, no runtime bus") << false;
    QTest::newRow("the runtime folder's bus") << true;
}

// The program's own choice of the session bus. The session bus of a process is made once: the row that connects
// comes last.
void TestDBusNotifier::sessionBus()
{
    QFETCH(bool, runtimeBus);
    const ScopedEnv noAddress("DBUS_SESSION_BUS_ADDRESS", {}, false);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QVERIFY(!runtime.isEmpty());
    std::unique_ptr<TestNotificationServer> server;
    if (runtimeBus) {
        m_bus = std::make_unique<PrivateBus>(runtime + QStringLiteral("/bus"));
        QVERIFY(m_bus->isRunning());
        server = std::make_unique<TestNotificationServer>(*m_bus, QStringList {QStringLiteral("actions")});
        QVERIFY(server->isRegistered());
    } else {
        QVERIFY(!QFile::exists(runtime + QStringLiteral("/bus")));
    }
    QCOMPARE(DBusNotifier::sessionBus().has_value(), runtimeBus);

    DBusNotifier notifier;
    QCOMPARE(showAndWait(notifier, sample()), runtimeBus ? 1u : 0u);
    QCOMPARE(notifier.isConnected(), runtimeBus);
    if (runtimeBus)
        QCOMPARE(server->calls.size(), 1);
    QCOMPARE(s_messages, QStringList());
}

QTEST_GUILESS_MAIN(TestDBusNotifier)
#include "tst_dbusnotifier.moc"
