// Saves ended by SIGKILL: kalvento-cli add on a copy of a data folder, stopped before each of its
// file operations in turn and killed there, then killed at random moments of its run; with hard
// links and with link() failing as on FAT. After every kill the data file is there and holds the
// old or the new state, never a cut one; and the next save keeps the two states before it as the
// "!" and "!!" copies.
#include "Session.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace Reliability;

namespace {

const QStringList kNames {"KalventoE.dat", "KalventoE!.dat", "KalventoE!!.dat", "KalventoE.trn", "KalventoE!.trn",
    "KalventoE!!.trn", "KalventoE.csv"};

// One generation of the folder's files, by name; a missing file is absent.
using Files = QMap<QString, QByteArray>;

Files readFiles(const QString& folder)
{
    Files files;
    for (const QString& name : kNames) {
        if (QFileInfo::exists(folder + name))
            files.insert(name, TestSupport::readFile(folder + name));
    }
    return files;
}

bool writeFiles(const QString& folder, const Files& files)
{
    if (!QDir().mkpath(folder))
        return false;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!TestSupport::writeFile(folder + it.key(), it.value()))
            return false;
    }
    return true;
}

QStringList hiddenFiles(const QString& folder)
{
    QStringList hidden = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    hidden.erase(std::remove_if(hidden.begin(), hidden.end(), [](const QString& n) { return !n.startsWith('.'); }),
        hidden.end());
    return hidden;
}

// kalvento-cli add, its output thrown away; with stopAt > 0 it stops itself before that file operation.
class CliChild
{
public:
    CliChild(const QString& home, const QString& dataFile, int stopAt, bool hardLinks,
        const QList<QByteArray>& command = {"add", "--date", "2-2-2027", "--when", "EY", "--message", "new"},
        const QString& outputs = {})
    {
        m_args = {QByteArrayLiteral(KALVENTO_CLI_PATH), "--data", QFile::encodeName(dataFile), "--date-format",
            "d-M-yyyy", "--now", "2026-12-07T09:00"};
        m_args.append(command);
        for (char** e = environ; *e; ++e) {
            const QByteArray entry(*e);
            if (!entry.startsWith("KALVENTO_CLI_") && !entry.startsWith("XDG_CONFIG_HOME="))
                m_env << entry;
        }
        m_env << "XDG_CONFIG_HOME=" + QFile::encodeName(home) << "KALVENTO_CLI_STOP_AT=" + QByteArray::number(stopAt)
              << "KALVENTO_CLI_NO_HARD_LINKS=" + QByteArray(hardLinks ? "0" : "1");
        std::vector<char*> argv;
        for (QByteArray& a : m_args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (QByteArray& e : m_env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Thrown away, or kept in outputs + ".out" and ".err".
        const QByteArray out = outputs.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(outputs + ".out");
        const QByteArray err = outputs.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(outputs + ".err");
        posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~CliChild()
    {
        if (m_pid > 0 && !m_done) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &m_status, 0);
        }
    }

    bool started() const { return m_pid > 0; }
    // Waits (bounded) until it stops itself or ends; true when it stopped.
    bool waitStoppedOrEnded(int ms)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            const pid_t r = waitpid(m_pid, &m_status, WNOHANG | WUNTRACED);
            if (r == m_pid) {
                m_done = !WIFSTOPPED(m_status);
                return WIFSTOPPED(m_status);
            }
            QThread::usleep(200);
        }
        return false;
    }
    void killNow()
    {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &m_status, 0);
        m_done = true;
    }
    bool ended() const { return m_done; }
    // 0 to 255 for an exit, -1 for a signal or a process still running.
    int exitCode() const { return m_done && WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1; }

private:
    QList<QByteArray> m_args, m_env;
    pid_t m_pid = -1;
    int m_status = 0;
    bool m_done = false;
};

int runToEnd(const QString& home, const QString& dataFile, bool hardLinks)
{
    CliChild child(home, dataFile, 0, hardLinks);
    if (!child.started() || child.waitStoppedOrEnded(20000))
        return -1;
    return child.exitCode();
}

} // namespace

class TestInterruptedSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stoppedAndKilledAtEveryFileStep_data();
    void stoppedAndKilledAtEveryFileStep();
    void killedAtRandomMoments_data();
    void killedAtRandomMoments();
    void dataFileLeftOnlyAsCopy_data();
    void dataFileLeftOnlyAsCopy();

private:
    void hardLinkRows();
    // What a kill may leave; a failed check names the run.
    void checkKilled(const QString& folder, const QString& run);
    void checkNextSave(const QString& folder, const QString& run, bool hardLinks);
    QString runFolder(const QString& name) const { return m_root.path() + '/' + name + '/'; }

    QTemporaryDir m_root;
    QString m_home;
    Files m_before; // old states: .dat S2, !.dat S1, !!.dat S0; the same for .trn
    Files m_after; // after one complete save
    qint64 m_runMs = 0;
    qint64 m_firstStepMs = 0;
    qint64 m_lastStepMs = 0;
    bool m_fileSystemLinks = true;
};

void TestInterruptedSave::initTestCase()
{
    QVERIFY(m_root.isValid());
    m_home = m_root.path() + "/home";
    // Enough alerts that writing takes a while of the run.
    m_before.insert("KalventoE.dat", records(500, "current"));
    m_before.insert("KalventoE!.dat", records(5, "previous"));
    m_before.insert("KalventoE!!.dat", records(3, "oldest"));
    m_before.insert(
        "KalventoE.trn", "[Order]\r\nText1=#Date \r\nText2=#Message \r\n[Translation]\r\nToday=vandaag\r\n");
    m_before.insert("KalventoE!.trn", "[Order]\r\nText1=#Message \r\n");
    m_before.insert("KalventoE!!.trn", "[Order]\r\nText1=#Period \r\n");
    m_before.insert("KalventoE.csv", "old csv\r\n");

    const QString probe = runFolder("probe");
    QVERIFY(writeFiles(probe, m_before));
    std::error_code ec;
    std::filesystem::create_hard_link((probe + "KalventoE.dat").toStdString(), (probe + "link").toStdString(), ec);
    m_fileSystemLinks = !ec;

    QList<qint64> runs;
    for (int i = 0; i < 3; ++i) {
        const QString reference = runFolder(QStringLiteral("reference%1").arg(i));
        QVERIFY(writeFiles(reference, m_before));
        QElapsedTimer t;
        t.start();
        QCOMPARE(runToEnd(m_home, reference + "KalventoE.dat", m_fileSystemLinks), 0);
        runs << t.elapsed();
        m_after = readFiles(reference);
    }
    std::sort(runs.begin(), runs.end());
    m_runMs = runs[1];
    QCOMPARE(
        m_after.value("KalventoE.dat"), m_before.value("KalventoE.dat") + m_after.value("KalventoE.dat").right(369));
    QCOMPARE(m_after.value("KalventoE!.dat"), m_before.value("KalventoE.dat"));
    QVERIFY(m_after.value("KalventoE.trn").contains("Today=vandaag"));

    // The moments of the first and the last file step, the last found by halving.
    auto stopsAt = [this](int step, qint64* ms) {
        const QString folder = runFolder(QStringLiteral("time%1").arg(step));
        if (!writeFiles(folder, m_before))
            return false;
        QElapsedTimer t;
        t.start();
        CliChild child(m_home, folder + "KalventoE.dat", step, m_fileSystemLinks);
        const bool stopped = child.waitStoppedOrEnded(20000);
        if (ms)
            *ms = t.elapsed();
        return stopped;
    };
    QVERIFY(stopsAt(1, &m_firstStepMs));
    int stops = 1, ends = 1024;
    QVERIFY(!stopsAt(ends, nullptr));
    while (ends - stops > 1) {
        const int middle = (stops + ends) / 2;
        (stopsAt(middle, nullptr) ? stops : ends) = middle;
    }
    QVERIFY(stopsAt(stops, &m_lastStepMs));
}

void TestInterruptedSave::checkKilled(const QString& folder, const QString& run)
{
    const Files now = readFiles(folder);
    auto oneOf = [&](const char* name, const QList<QByteArray>& allowed) {
        const QString n = QString::fromLatin1(name);
        if (!now.contains(n))
            return allowed.contains(QByteArray());
        return allowed.contains(now.value(n));
    };
    const QByteArray s0 = m_before.value("KalventoE!!.dat"), s1 = m_before.value("KalventoE!.dat"),
                     s2 = m_before.value("KalventoE.dat"), s3 = m_after.value("KalventoE.dat");
    // The data file is always there, old or new; the old one is kept as "!" once the new one is in.
    QVERIFY2(oneOf("KalventoE.dat", {s2, s3}), qPrintable(run));
    if (now.value("KalventoE.dat") == s3) {
        QVERIFY2(now.value("KalventoE!.dat") == s2, qPrintable(run));
        QVERIFY2(now.value("KalventoE!!.dat") == s1, qPrintable(run));
    } else {
        QVERIFY2(oneOf("KalventoE!.dat", {s1, s2, {}}), qPrintable(run));
        QVERIFY2(oneOf("KalventoE!!.dat", {s0, s1, {}}), qPrintable(run));
    }
    const QByteArray t0 = m_before.value("KalventoE!!.trn"), t1 = m_before.value("KalventoE!.trn"),
                     t2 = m_before.value("KalventoE.trn"), t3 = m_after.value("KalventoE.trn");
    QVERIFY2(oneOf("KalventoE.trn", {t2, t3}), qPrintable(run));
    QVERIFY2(oneOf("KalventoE!.trn", {t1, t2, {}}), qPrintable(run));
    QVERIFY2(oneOf("KalventoE!!.trn", {t0, t1, {}}), qPrintable(run));
    QVERIFY2(
        oneOf("KalventoE.csv", {m_before.value("KalventoE.csv"), m_after.value("KalventoE.csv")}), qPrintable(run));
}

void TestInterruptedSave::hardLinkRows()
{
    QTest::addColumn<bool>("hardLinks");
    if (m_fileSystemLinks)
        QTest::newRow("hard links") << true;
    QTest::newRow("no hard links, as on FAT") << false;
}

void TestInterruptedSave::checkNextSave(const QString& folder, const QString& run, bool hardLinks)
{
    const QByteArray left = TestSupport::readFile(folder + "KalventoE.dat");
    QCOMPARE(runToEnd(m_home, folder + "KalventoE.dat", hardLinks), 0);
    const QByteArray added = m_after.value("KalventoE.dat").right(DataFile::kRecordSize);
    QVERIFY2(TestSupport::readFile(folder + "KalventoE.dat") == left + added, qPrintable(run));
    QVERIFY2(TestSupport::readFile(folder + "KalventoE!.dat") == left, qPrintable(run));
    // The two states before this save, whatever the kill interrupted.
    const QByteArray before
        = left == m_after.value("KalventoE.dat") ? m_before.value("KalventoE.dat") : m_before.value("KalventoE!.dat");
    QVERIFY2(TestSupport::readFile(folder + "KalventoE!!.dat") == before, qPrintable(run + ": !! lost"));
    // The words survive: the phrase table was never missing.
    QVERIFY2(TestSupport::readFile(folder + "KalventoE.trn").contains("Today=vandaag"), qPrintable(run));
    QVERIFY2(hiddenFiles(folder).isEmpty(), qPrintable(run + ": " + hiddenFiles(folder).join(' ')));
}

void TestInterruptedSave::stoppedAndKilledAtEveryFileStep_data()
{
    hardLinkRows();
}

void TestInterruptedSave::stoppedAndKilledAtEveryFileStep()
{
    QFETCH(bool, hardLinks);
    int steps = 0;
    for (int n = 1; n <= 200; ++n) {
        const QString run = QStringLiteral("stopped before file step %1").arg(n);
        const QString folder = runFolder(QStringLiteral("step%1").arg(n));
        QVERIFY(writeFiles(folder, m_before));
        CliChild child(m_home, folder + "KalventoE.dat", n, hardLinks);
        QVERIFY(child.started());
        if (!child.waitStoppedOrEnded(20000)) {
            QVERIFY2(child.ended(), qPrintable(run + ": neither stopped nor ended"));
            // Fewer file steps than n: the save ran to its end.
            QCOMPARE(child.exitCode(), 0);
            QCOMPARE(readFiles(folder), m_after);
            QVERIFY(hiddenFiles(folder).isEmpty());
            steps = n - 1;
            break;
        }
        child.killNow();
        checkKilled(folder, run);
        checkNextSave(folder, run, hardLinks);
        if (QTest::currentTestFailed())
            return;
    }
    // Three files written, rotations, renames, waits: far more than a few steps.
    QVERIFY2(steps > 20, qPrintable(QString::number(steps)));
    qInfo("killed before each of %d file steps", steps);
}

void TestInterruptedSave::killedAtRandomMoments_data()
{
    hardLinkRows();
}

void TestInterruptedSave::killedAtRandomMoments()
{
    QFETCH(bool, hardLinks);
    // Around the file steps of a run on its own.
    const qint64 from = m_firstStepMs * 9 / 10;
    const qint64 to = std::max(m_lastStepMs + 2, from + 5);
    constexpr int kRuns = 240;
    constexpr int kParallel = 12;
    const QByteArray s2 = m_before.value("KalventoE.dat"), s3 = m_after.value("KalventoE.dat");
    int old = 0, done = 0, between = 0;
    QElapsedTimer total;
    total.start();
    for (int batch = 0; batch * kParallel < kRuns; ++batch) {
        struct Run
        {
            QString folder;
            qint64 killAtUs;
            std::unique_ptr<CliChild> child;
        };
        std::vector<Run> runs;
        for (int i = 0; i < kParallel; ++i) {
            const QString folder = runFolder(QStringLiteral("random%1").arg(batch * kParallel + i));
            QVERIFY(writeFiles(folder, m_before));
            runs.push_back(
                {folder, static_cast<qint64>(QRandomGenerator::global()->bounded(from * 1000, to * 1000)), {}});
        }
        QElapsedTimer clock;
        clock.start();
        for (Run& r : runs)
            r.child = std::make_unique<CliChild>(m_home, r.folder + "KalventoE.dat", 0, hardLinks);
        std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.killAtUs < b.killAtUs; });
        for (Run& r : runs) {
            const qint64 wait = r.killAtUs - clock.nsecsElapsed() / 1000;
            if (wait > 0)
                QThread::usleep(static_cast<unsigned long>(wait));
            r.child->killNow();
        }
        for (const Run& r : runs) {
            const QString run = QStringLiteral("killed %1 us after the start").arg(r.killAtUs);
            checkKilled(r.folder, run);
            if (QTest::currentTestFailed())
                return;
            const QByteArray dat = TestSupport::readFile(r.folder + "KalventoE.dat");
            const bool untouched = readFiles(r.folder) == m_before && hiddenFiles(r.folder).isEmpty();
            if (untouched)
                ++old;
            else if (readFiles(r.folder) == m_after)
                ++done;
            else
                ++between;
            QVERIFY(dat == s2 || dat == s3);
            std::filesystem::remove_all(r.folder.toStdString());
        }
    }
    qInfo("%d kills from %lld to %lld ms (a whole run: %lld ms) in %lld ms: %d before the save changed anything, "
          "%d within it, %d after it",
        kRuns, from, to, m_runMs, total.elapsed(), old, between, done);
}

// What a killed save left where the file system has no hard links and an older version renamed the data
// file to its "!" name: the copy and a staged file, but no data file.
void TestInterruptedSave::dataFileLeftOnlyAsCopy_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("leftover");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("said");
    QTest::newRow("due shows the copy") << QByteArray("due") << true << 0
                                        << QByteArray("is missing after an interrupted save; its copy KalventoE!.dat "
                                                      "is shown.\n");
    QTest::newRow("add restores it") << QByteArray("add") << true << 0
                                     << QByteArray("was missing after an interrupted save; it was restored from "
                                                   "KalventoE!.dat.\n");
    QTest::newRow("no save was interrupted")
        << QByteArray("due") << false << 1 << QByteArray("cannot find the data file");
}

void TestInterruptedSave::dataFileLeftOnlyAsCopy()
{
    QFETCH(QByteArray, command);
    QFETCH(bool, leftover);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, said);
    const QString folder = runFolder(QStringLiteral("copy-") + QTest::currentDataTag());
    Files left = m_before;
    left.remove("KalventoE.dat");
    left.insert("KalventoE!.dat", m_before.value("KalventoE.dat"));
    left.insert("KalventoE!!.dat", m_before.value("KalventoE!.dat"));
    QVERIFY(writeFiles(folder, left));
    if (leftover)
        QVERIFY(TestSupport::writeFile(folder + ".KalventoE.dat.new-5e1f", m_after.value("KalventoE.dat").left(700)));

    QList<QByteArray> arguments {command};
    if (command == "add")
        arguments << "--date"
                  << "2-2-2027"
                  << "--when"
                  << "EY"
                  << "--message"
                  << "new";
    else
        arguments << "--lines";
    const QString outputs = folder + "run";
    CliChild child(m_home, folder + "KalventoE.dat", 0, false, arguments, outputs);
    QVERIFY(child.started());
    QVERIFY(!child.waitStoppedOrEnded(20000));
    QCOMPARE(child.exitCode(), exitCode);
    const QByteArray err = TestSupport::readFile(outputs + ".err");
    QVERIFY2(err.contains(said), err.constData());
    QVERIFY2(err.count('\n') == 1, err.constData());

    if (command == "due" && leftover) {
        // What the copy shows, and nothing written.
        const QString reference = runFolder(QStringLiteral("copy-reference"));
        QVERIFY(writeFiles(reference, m_before));
        CliChild shown(m_home, reference + "KalventoE.dat", 0, false, arguments, reference + "run");
        QVERIFY(!shown.waitStoppedOrEnded(20000));
        QCOMPARE(TestSupport::readFile(outputs + ".out"), TestSupport::readFile(reference + "run.out"));
        QVERIFY(!TestSupport::readFile(outputs + ".out").isEmpty());
        QCOMPARE(readFiles(folder), left);
    }
    if (command == "add") {
        // Put back, then saved as one save after the interrupted one: both older states are kept.
        const QByteArray added = m_after.value("KalventoE.dat").right(DataFile::kRecordSize);
        QCOMPARE(TestSupport::readFile(folder + "KalventoE.dat"), m_before.value("KalventoE.dat") + added);
        QCOMPARE(TestSupport::readFile(folder + "KalventoE!.dat"), m_before.value("KalventoE.dat"));
        QCOMPARE(TestSupport::readFile(folder + "KalventoE!!.dat"), m_before.value("KalventoE!.dat"));
        QVERIFY2(hiddenFiles(folder).isEmpty(), qPrintable(hiddenFiles(folder).join(' ')));
    }
}

QTEST_GUILESS_MAIN(TestInterruptedSave)
#include "tst_interruptedsave.moc"
