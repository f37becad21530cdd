// The real program: a second start, the start at login with nothing due, the benchmark option, another
// user who listens where an instance of ours used to, and an end from outside.
#include "model/DataFile.h"
#include "platform/SingleInstance.h"
#include "support/Records.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstring>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

constexpr uid_t kNobody = 65534;

// A process of "nobody" that listens on each socket path, making the folder of a path first when asked.
class OtherUsersListener
{
public:
    struct Socket
    {
        QByteArray path;
        bool makeFolder = false;
    };

    explicit OtherUsersListener(const QList<Socket>& sockets)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only async-signal-safe calls from here on.
            ::close(ready[0]);
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(1);
            for (const Socket& s : sockets) {
                if (s.makeFolder) {
                    char folder[sizeof(sockaddr_un::sun_path)] {};
                    const char* slash = std::strrchr(s.path.constData(), '/');
                    std::memcpy(folder, s.path.constData(), size_t(slash - s.path.constData()));
                    if (::mkdir(folder, 0700) != 0)
                        ::_exit(2);
                }
                sockaddr_un address {};
                address.sun_family = AF_UNIX;
                std::memcpy(address.sun_path, s.path.constData(), size_t(s.path.size()));
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
                    || ::chmod(s.path.constData(), 0777) != 0 || ::listen(fd, 8) != 0)
                    ::_exit(3);
            }
            const char ok = 1;
            if (::write(ready[1], &ok, 1) != 1)
                ::_exit(4);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char ok = 0;
        m_listening = m_pid > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 1;
        ::close(ready[0]);
    }
    ~OtherUsersListener()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    OtherUsersListener(const OtherUsersListener&) = delete;
    OtherUsersListener& operator=(const OtherUsersListener&) = delete;

    bool listening() const { return m_listening; }

private:
    pid_t m_pid = -1;
    bool m_listening = false;
};

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void secondStartRaisesTheFirstAndEnds();
    void startAtLoginWithNothingDueEnds();
    void quitAfterPaint();
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();
    void anotherUsersSocketStopsNothing_data();
    void anotherUsersSocketStopsNothing();
    void addIsRefusedWhileAWindowHoldsTheFolder();
    void terminationSavesUnsavedChanges_data();
    void terminationSavesUnsavedChanges();
    void secondTerminationEndsAfterAFailedSave();
    void terminationWaitsForAnOpenQuestion();

private:
    // A program folder of its own (with help files) and a home of its own.
    QProcessEnvironment environment() const;
    QProcess* program(const QStringList& arguments);
    void writeData(const QByteArray& bytes);
    // The window started over a data file whose load leaves a change to save, in folders of the home.
    QProcess* windowOverAnExpiredAlert(const QTemporaryDir& home, const QString& programFolder = {});

    QTemporaryDir m_dir;
    QString m_programFolder;
};

void TestProgram::initTestCase()
{
    m_programFolder = m_dir.filePath("bin/");
    QDir().mkpath(m_programFolder);
    const QString built = QStringLiteral(KALVENTO_BIN_DIR "/kalvento");
    QVERIFY(QFile::copy(built, m_programFolder + "kalvento"));
    QFile::setPermissions(m_programFolder + "kalvento", QFile::ExeOwner | QFile::ReadOwner);
    QVERIFY(writeFile(m_programFolder + "Kalvento_e.chm", "help"));
    QVERIFY(writeFile(m_programFolder + "KalventoE.trn", readFile(KALVENTO_SOURCE_DIR "/resources/KalventoE.trn")));
    QDir().mkpath(m_dir.filePath("data/Kalvento"));
    // The user's data file: one alert far in the future, so nothing is due.
    AlertList list;
    list.setGridRowCount(2);
    list.setCell(AlertList::FirstDate, 1, "1-1-2099");
    list.setCell(AlertList::When, 1, "O");
    list.setCell(AlertList::Ahead, 1, "1");
    list.setCell(AlertList::Message, 1, "Far away");
    QVERIFY(writeDataFile(m_dir.filePath("data/Kalvento/KalventoE.dat"), list, englishDates("d-M-yyyy")));
}

QProcessEnvironment TestProgram::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
    env.insert("XDG_DATA_HOME", m_dir.filePath("data"));
    env.insert("LANG", "en_US.UTF-8");
    env.insert("LC_ALL", "en_US.UTF-8");
    return env;
}

QProcess* TestProgram::program(const QStringList& arguments)
{
    auto* p = new QProcess(this);
    p->setProcessEnvironment(environment());
    p->setProgram(m_programFolder + "kalvento");
    p->setArguments(arguments);
    return p;
}

void TestProgram::secondStartRaisesTheFirstAndEnds()
{
    if (isInstanceRunning(200))
        QSKIP("Kalvento runs already for this user");
    QProcess* first = program({});
    first->start();
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(isInstanceRunning(200), 10000);

    QProcess* second = program({});
    second->start();
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);

    first->terminate();
    QVERIFY(first->waitForFinished(10000));
}

void TestProgram::startAtLoginWithNothingDueEnds()
{
    QProcess* p = program({"a"});
    p->start();
    QVERIFY(p->waitForFinished(10000));
    QCOMPARE(p->exitCode(), 0);
}

void TestProgram::quitAfterPaint()
{
    QProcess* p = program({"--quit-after-paint"});
    p->start();
    QVERIFY(p->waitForFinished(10000));
    QCOMPARE(p->exitCode(), 0);
}

void TestProgram::helpAndVersionNeedNoDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("version") << "--version" << QByteArray("kalvento version 2.21c\n");
    QTest::newRow("help") << "--help" << QByteArray("Usage: kalvento [a] [--quit-after-paint]\n");
}

void TestProgram::helpAndVersionNeedNoDisplay()
{
    QFETCH(QString, option);
    QFETCH(QByteArray, output);
    QProcess* p = program({option});
    QProcessEnvironment env = p->processEnvironment();
    // A window system that is not there.
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    p->setProcessEnvironment(env);
    p->start();
    QVERIFY(p->waitForFinished(10000));
    QCOMPARE(p->exitCode(), 0);
    QVERIFY(p->readAllStandardOutput().startsWith(output));
}

void TestProgram::anotherUsersSocketStopsNothing_data()
{
    QTest::addColumn<bool>("runtimeDirSet");
    QTest::newRow("XDG_RUNTIME_DIR set") << true;
    // Then the other user also holds the runtime folder that would be made in the shared folder, and ours.
    QTest::newRow("XDG_RUNTIME_DIR unset") << false;
}

// Another user listens in the shared temporary folder where a Kalvento of ours would once have listened:
// the program still shows its window, and the command line still writes.
void TestProgram::anotherUsersSocketStopsNothing()
{
    QFETCH(bool, runtimeDirSet);
    if (::geteuid() != 0)
        QSKIP("acting as another user needs root");
    // The temporary folder all users share, in a folder of its own.
    const SharedTempDir shared(01777);
    QVERIFY(shared.isValid());
    if (!shared.reachableByOthers())
        QSKIP("nobody cannot reach the shared temporary folder here");
    const passwd* pw = ::getpwuid(::geteuid());
    QVERIFY(pw);
    const QByteArray tmp = QFile::encodeName(shared.path());
    const QByteArray uid = QByteArray::number(::geteuid());
    QList<OtherUsersListener::Socket> sockets {{tmp + "/Kalvento-" + uid}};
    if (!runtimeDirSet)
        sockets << OtherUsersListener::Socket {tmp + "/runtime-" + pw->pw_name + "/Kalvento", true}
                << OtherUsersListener::Socket {tmp + "/kalvento-runtime-" + uid + "/Kalvento", true};
    const OtherUsersListener other(sockets);
    if (!other.listening())
        QSKIP("cannot listen as nobody here");
    QVERIFY(isInstanceRunning(QFile::decodeName(sockets.first().path), 1000));

    QTemporaryDir runtime;
    QProcessEnvironment env = environment();
    env.insert("TMPDIR", shared.path());
    if (runtimeDirSet)
        env.insert("XDG_RUNTIME_DIR", runtime.path());
    else
        env.remove("XDG_RUNTIME_DIR");

    // The start writes the settings once the window is painted; a start that gave way to another
    // instance would end before.
    const QString ini = m_dir.filePath("config/Kalvento/Kalvento.ini");
    QFile::remove(ini);
    QProcess* window = program({"--quit-after-paint"});
    window->setProcessEnvironment(env);
    window->start();
    QVERIFY(window->waitForFinished(10000));
    QCOMPARE(window->exitCode(), 0);
    QVERIFY(QFile::exists(ini));

    const QString data = runtime.filePath("KalventoE.dat");
    QVERIFY(QFile::copy(m_dir.filePath("data/Kalvento/KalventoE.dat"), data));
    QProcess cli;
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(KALVENTO_CLI_PATH),
        {"add", "--data", data, "--date-format", "d-M-yyyy", "--now", "2026-12-07T09:00", "--date", "2-2-2027",
            "--when", "EY", "--message", "new"});
    QVERIFY(cli.waitForFinished(10000));
    QCOMPARE(cli.readAllStandardError(), QByteArray());
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(readFile(data).size(), 2 * DataFile::kRecordSize);
}

// The window and the command line with other temporary and runtime folders each: the folder's lock decides.
void TestProgram::addIsRefusedWhileAWindowHoldsTheFolder()
{
    const QString folder = m_dir.filePath("data/Kalvento/");
    auto filesOf = [&folder] {
        QMap<QString, QByteArray> files;
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
            files.insert(name, readFile(dir.filePath(name)));
        return files;
    };
    QTemporaryDir windowTmp, windowRuntime, cliTmp, cliRuntime;
    QFile::setPermissions(windowRuntime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(cliRuntime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment windowEnv = environment();
    windowEnv.insert("TMPDIR", windowTmp.path());
    windowEnv.insert("XDG_RUNTIME_DIR", windowRuntime.path());
    QProcess* window = program({});
    window->setProcessEnvironment(windowEnv);
    window->start();
    QVERIFY(window->waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + ".Kalvento.lock"), 10000);
    // Whatever the start writes is written once the window shows the alerts.
    QTest::qWait(500);
    const QMap<QString, QByteArray> before = filesOf();

    QProcessEnvironment cliEnv = environment();
    cliEnv.insert("TMPDIR", cliTmp.path());
    cliEnv.insert("XDG_RUNTIME_DIR", cliRuntime.path());
    QProcess cli;
    cli.setProcessEnvironment(cliEnv);
    cli.start(QStringLiteral(KALVENTO_CLI_PATH),
        {"add", "--data", folder + "KalventoE.dat", "--date-format", "d-M-yyyy", "--now", "2026-12-07T09:00", "--date",
            "2-2-2027", "--when", "EY", "--message", "new"});
    QVERIFY(cli.waitForFinished(20000));
    QCOMPARE(cli.exitCode(), 1);
    QVERIFY2(cli.readAllStandardError().contains("Kalvento is running"), "the refusal names the running window");
    QCOMPARE(filesOf(), before);
    QCOMPARE(window->state(), QProcess::Running);
    window->kill();
    window->waitForFinished(5000);
}

void TestProgram::terminationSavesUnsavedChanges_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
}

QProcess* TestProgram::windowOverAnExpiredAlert(const QTemporaryDir& home, const QString& programFolder)
{
    const QString folder = home.filePath("data/Kalvento/");
    QDir().mkpath(folder);
    QDir().mkpath(home.filePath("runtime"));
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(home.filePath("tmp"));
    // A one-time alert long past is dropped on load, which leaves a change to save.
    AlertList list;
    list.setGridRowCount(3);
    list.setCell(AlertList::FirstDate, 1, "1-1-2000");
    list.setCell(AlertList::When, 1, "O");
    list.setCell(AlertList::Ahead, 1, "1");
    list.setCell(AlertList::Message, 1, "Expired");
    list.setCell(AlertList::FirstDate, 2, "1-1-2099");
    list.setCell(AlertList::When, 2, "O");
    list.setCell(AlertList::Ahead, 2, "1");
    list.setCell(AlertList::Message, 2, "Far away");
    if (!writeDataFile(folder + "KalventoE.dat", list, englishDates("d-M-yyyy")))
        return nullptr;

    QProcessEnvironment env = environment();
    env.insert("HOME", home.path());
    env.insert("TMPDIR", home.filePath("tmp"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    QProcess* window = program({});
    window->setProcessEnvironment(env);
    if (!programFolder.isEmpty())
        window->setProgram(programFolder + "kalvento");
    window->start();
    // It listens there once it handles the requests to end.
    if (!window->waitForStarted(10000)
        || !QTest::qWaitFor([&] { return QFile::exists(home.filePath("runtime/Kalvento")); }, 10000))
        return nullptr;
    return window;
}

void TestProgram::terminationSavesUnsavedChanges()
{
    QFETCH(int, signal);
    QTemporaryDir home;
    const QString folder = home.filePath("data/Kalvento/");
    QProcess* window = windowOverAnExpiredAlert(home);
    QVERIFY(window);
    // The lock is taken in the same step as the load, before the program reads any request.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + ".Kalvento.lock"), 10000);
    const QByteArray before = readFile(folder + "KalventoE.dat");

    QCOMPARE(::kill(pid_t(window->processId()), signal), 0);
    QVERIFY(window->waitForFinished(10000));
    QCOMPARE(window->exitStatus(), QProcess::NormalExit);
    QCOMPARE(window->exitCode(), 0);
    QCOMPARE(readFile(folder + "KalventoE!.dat"), before);
    QCOMPARE(readFile(folder + "KalventoE.dat").size(), DataFile::kRecordSize);
    QVERIFY(QFile::exists(home.filePath("config/Kalvento/Kalvento.ini")));
    QVERIFY(!QFile::exists(folder + ".Kalvento.lock"));
}

// A save that fails keeps the window, as a failed close does; the next request ends it without saving.
void TestProgram::secondTerminationEndsAfterAFailedSave()
{
    QTemporaryDir home;
    const QString folder = home.filePath("data/Kalvento/");
    // The name of the previous version is taken by a folder that cannot be replaced.
    QVERIFY(QDir().mkpath(folder + "KalventoE!.dat/in the way"));
    QProcess* window = windowOverAnExpiredAlert(home);
    QVERIFY(window);
    // The lock is taken in the same step as the load, before the program reads any request.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + ".Kalvento.lock"), 10000);
    const QByteArray before = readFile(folder + "KalventoE.dat");

    QCOMPARE(::kill(pid_t(window->processId()), SIGTERM), 0);
    QVERIFY(!window->waitForFinished(1000));
    QCOMPARE(::kill(pid_t(window->processId()), SIGTERM), 0);
    QVERIFY(window->waitForFinished(10000));
    QCOMPARE(window->exitStatus(), QProcess::CrashExit);
    QCOMPARE(readFile(folder + "KalventoE.dat"), before);
}

// The start reports a missing help file and waits for an answer: a request to end waits with it, a second one
// ends the program.
void TestProgram::terminationWaitsForAnOpenQuestion()
{
    QTemporaryDir home;
    const QString programFolder = home.filePath("bin/");
    QVERIFY(QDir().mkpath(programFolder));
    QVERIFY(QFile::copy(m_programFolder + "kalvento", programFolder + "kalvento"));
    QVERIFY(QFile::copy(m_programFolder + "KalventoE.trn", programFolder + "KalventoE.trn"));
    const QString folder = home.filePath("data/Kalvento/");
    QProcess* window = windowOverAnExpiredAlert(home, programFolder);
    QVERIFY(window);
    const QByteArray before = readFile(folder + "KalventoE.dat");

    QCOMPARE(::kill(pid_t(window->processId()), SIGTERM), 0);
    QVERIFY(!window->waitForFinished(1000));
    QCOMPARE(::kill(pid_t(window->processId()), SIGTERM), 0);
    QVERIFY(window->waitForFinished(10000));
    QCOMPARE(window->exitStatus(), QProcess::CrashExit);
    QCOMPARE(readFile(folder + "KalventoE.dat"), before);
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
