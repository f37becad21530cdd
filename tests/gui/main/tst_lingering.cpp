// The real program over a bus of the test's own: after its window has closed itself, the process stays for its
// notification without the data folder, and starts anew or ends by what the notification or a second start asks.
#include "support/NotificationBus.h"
#include "support/Records.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace TestSupport;

namespace {

// Ended, also when no one has reaped it yet.
bool processGone(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return true;
    const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype end = stat.lastIndexOf(')');
    return end > 0 && stat.mid(end + 2, 1) == "Z";
}

QStringList commandLine(qint64 pid)
{
    QStringList out;
    for (const QByteArray& part : readFile(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0'))
        out << QString::fromLocal8Bit(part);
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

} // namespace

class TestLingering : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void staysForTheNotification_data();
    void staysForTheNotification();
    void noBusChangesNothing();

private:
    QProcess* program(const QStringList& arguments);
    bool addAlert();
    QString lockFile() const { return m_home->filePath("data/Kalvento/.Kalvento.lock"); }

    std::unique_ptr<QTemporaryDir> m_home;
    QProcessEnvironment m_env;
    QList<qint64> m_started;
};

void TestLingering::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    const QString bin = m_home->filePath("bin/");
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(QFile::copy(QStringLiteral(KALVENTO_BIN_DIR "/kalvento"), bin + "kalvento"));
    QFile::setPermissions(bin + "kalvento", QFile::ExeOwner | QFile::ReadOwner);
    QVERIFY(writeFile(bin + "Kalvento_e.chm", "help"));
    QVERIFY(writeFile(bin + "KalventoE.trn", readFile(KALVENTO_SOURCE_DIR "/resources/KalventoE.trn")));
    for (const char* folder : {"config/Kalvento", "data/Kalvento", "tmp", "runtime"})
        QVERIFY(QDir().mkpath(m_home->filePath(folder)));
    QFile::setPermissions(m_home->filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The shortest shut-off delay.
    QVERIFY(writeFile(m_home->filePath("config/Kalvento/Kalvento.ini"),
        "[Defaults]\nAutoUpdate=0\nSound%20On=0\nTimer%20On=1\nDuration=10\nFileName=KalventoE.dat\n"));
    // Due every day: due today whatever day the test runs on.
    AlertList list;
    list.setGridRowCount(2);
    list.setCell(AlertList::FirstDate, 1, "1-1-2020");
    list.setCell(AlertList::When, 1, "ED");
    list.setCell(AlertList::Ahead, 1, "0");
    list.setCell(AlertList::Message, 1, "water the plants");
    QVERIFY(writeDataFile(m_home->filePath("data/Kalvento/KalventoE.dat"), list, englishDates("d-M-yyyy")));

    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert("QT_QPA_PLATFORM", "offscreen");
    m_env.insert("LANG", "en_US.UTF-8");
    m_env.insert("LC_ALL", "en_US.UTF-8");
    m_env.insert("HOME", m_home->path());
    m_env.insert("TMPDIR", m_home->filePath("tmp"));
    m_env.insert("XDG_RUNTIME_DIR", m_home->filePath("runtime"));
    m_env.insert("XDG_CONFIG_HOME", m_home->filePath("config"));
    m_env.insert("XDG_DATA_HOME", m_home->filePath("data"));
    m_env.remove("DBUS_SESSION_BUS_ADDRESS");
    m_started.clear();
}

void TestLingering::cleanup()
{
    for (qint64 pid : std::as_const(m_started))
        if (!processGone(pid))
            ::kill(pid_t(pid), SIGKILL);
    m_home.reset();
}

QProcess* TestLingering::program(const QStringList& arguments)
{
    auto* p = new QProcess(this);
    p->setProcessEnvironment(m_env);
    p->setProgram(m_home->filePath("bin/kalvento"));
    p->setArguments(arguments);
    return p;
}

bool TestLingering::addAlert()
{
    QProcess cli;
    cli.setProcessEnvironment(m_env);
    cli.start(QStringLiteral(KALVENTO_CLI_PATH),
        {"add", "--data", m_home->filePath("data/Kalvento/KalventoE.dat"), "--date-format", "d-M-yyyy", "--now",
            "2026-12-07T09:00", "--date", "2-2-2027", "--when", "EY", "--message", "new"});
    return cli.waitForFinished(30000) && cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0;
}

void TestLingering::staysForTheNotification_data()
{
    QTest::addColumn<QString>("anew");
    QTest::addColumn<QString>("end");
    QTest::newRow("show, then closed") << "show"
                                       << "closed";
    QTest::newRow("second start, then SIGTERM") << "second start"
                                                << "SIGTERM";
}

void TestLingering::staysForTheNotification()
{
    QFETCH(QString, anew);
    QFETCH(QString, end);
    PrivateBus bus;
    QVERIFY(bus.isRunning());
    TestNotificationServer server(bus, {"actions", "body"});
    QVERIFY(server.isRegistered());
    m_env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());

    QProcess* window = program({"a"});
    window->start();
    QVERIFY(window->waitForStarted(10000));
    m_started << window->processId();
    QTRY_COMPARE_WITH_TIMEOUT(server.calls.size(), 1, 15000);
    QCOMPARE(server.calls[0].pid, window->processId());
    QVERIFY(server.calls[0].body.contains("water the plants"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lockFile()), 10000);

    // The shut-off timer closes the window; the process stays, without the data folder.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(lockFile()), 30000);
    QCOMPARE(window->state(), QProcess::Running);
    QVERIFY(addAlert());
    QCOMPARE(readFile(m_home->filePath("data/Kalvento/KalventoE.dat")).size(), 2 * 369);
    QCOMPARE(window->state(), QProcess::Running);

    if (anew == QLatin1String("show")) {
        server.invokeAction(server.calls[0].id, "show");
    } else {
        QProcess* second = program({});
        second->start();
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitCode(), 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(server.calls.size(), 2, 20000);
    const qint64 next = server.calls[1].pid;
    m_started << next;
    QVERIFY(next != window->processId());
    QCOMPARE(server.calls[1].replacesId, 0u);
    // It may have ended already while the test waited for the new window.
    QTRY_COMPARE_WITH_TIMEOUT(window->state(), QProcess::NotRunning, 10000);
    QCOMPARE(window->exitStatus(), QProcess::NormalExit);
    QCOMPARE(window->exitCode(), 0);
    QCOMPARE(server.closeRequests, QList<uint> {server.calls[0].id});
    // As started by hand: without "a".
    QCOMPARE(commandLine(next).mid(1), QStringList());

    // The new window closes itself too and stays for its own notification, until that ends.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lockFile()), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(lockFile()), 30000);
    QVERIFY(!processGone(next));
    if (end == QLatin1String("closed"))
        server.closeNotification(server.calls[1].id, 2);
    else
        QCOMPARE(::kill(pid_t(next), SIGTERM), 0);
    QTRY_VERIFY_WITH_TIMEOUT(processGone(next), 10000);
    QCOMPARE(server.calls.size(), 2);
}

// No bus and no runtime bus: the window shows, closes itself and ends as before, and says nothing.
void TestLingering::noBusChangesNothing()
{
    QProcess* window = program({});
    window->start();
    QVERIFY(window->waitForStarted(10000));
    m_started << window->processId();
    QVERIFY(window->waitForFinished(30000));
    QCOMPARE(window->exitStatus(), QProcess::NormalExit);
    QCOMPARE(window->exitCode(), 0);
    QCOMPARE(window->readAllStandardError(), QByteArray());
    QVERIFY(!QFile::exists(lockFile()));
}

QTEST_GUILESS_MAIN(TestLingering)
#include "tst_lingering.moc"
