// Ending processes by their program file: every copy, by path only, never the caller.
#include "Companions.h"
#include "platform/posix/ProcProcessList.h"
#include "settings/ProcessEnd.h"
#include "support/Fakes.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

class TestProcessEnd : public QObject
{
    Q_OBJECT

private slots:
    void endsEveryCopy_data();
    void endsEveryCopy();
    void sameNameInAnotherFolderStays();
    void wantedPathVariants_data();
    void wantedPathVariants();
    void replacedProgramFileStillMatches();
    void neverTheCallingProcess();
    void unreadableProcessListEndsNothing();
    void processThatCannotBeEndedIsPassedOver();
    void processListReportsOwnProcesses();

private:
    EndLimits quick() const { return {300, 1000, 10000}; }
};

void TestProcessEnd::endsEveryCopy_data()
{
    QTest::addColumn<bool>("ignoresTerminate");
    QTest::newRow("ends when asked") << false;
    QTest::newRow("ignores SIGTERM") << true;
}

void TestProcessEnd::endsEveryCopy()
{
    QFETCH(bool, ignoresTerminate);
    QTemporaryDir dir;
    const QString path = Companions::install(dir.path());
    QVERIFY(!path.isEmpty());
    Companions companions;
    QProcess* first = companions.start(path, ignoresTerminate);
    QProcess* second = companions.start(path, ignoresTerminate);
    QVERIFY(first && second);
    QVERIFY(FindProcessByPath(path).has_value());

    QString error;
    QCOMPARE(EndProcessesByPath(path, systemProcessList(), &error, quick()), 2);
    QVERIFY(error.isEmpty());
    QVERIFY(Companions::ended(first));
    QVERIFY(Companions::ended(second));
    QCOMPARE(first->exitStatus(), QProcess::CrashExit);
    QVERIFY(!FindProcessByPath(path).has_value());
    QCOMPARE(EndProcessesByPath(path, systemProcessList(), &error, quick()), 0);
}

void TestProcessEnd::sameNameInAnotherFolderStays()
{
    QTemporaryDir wantedDir;
    QTemporaryDir otherDir;
    const QString wanted = Companions::install(wantedDir.path());
    const QString other = Companions::install(otherDir.path());
    Companions companions;
    QProcess* target = companions.start(wanted);
    QProcess* bystander = companions.start(other);
    QVERIFY(target && bystander);

    QCOMPARE(EndProcessesByPath(wanted, systemProcessList(), nullptr, quick()), 1);
    QVERIFY(Companions::ended(target));
    QVERIFY(Companions::stillRuns(bystander));
}

void TestProcessEnd::wantedPathVariants_data()
{
    QTest::addColumn<QString>("variant");
    QTest::newRow("upper case") << "upper";
    QTest::newRow("blanks around") << "blanks";
    QTest::newRow("both") << "both";
}

void TestProcessEnd::wantedPathVariants()
{
    QFETCH(QString, variant);
    QTemporaryDir dir;
    const QString path = Companions::install(dir.path());
    Companions companions;
    QProcess* p = companions.start(path);
    QVERIFY(p);

    QString wanted = path;
    if (variant != QLatin1String("blanks"))
        wanted = wanted.toUpper();
    if (variant != QLatin1String("upper"))
        wanted = QStringLiteral("  ") + wanted + QStringLiteral(" \t");
    QCOMPARE(FindProcessByPath(wanted), std::optional<qint64>(p->processId()));
    QCOMPARE(EndProcessesByPath(wanted, systemProcessList(), nullptr, quick()), 1);
    QVERIFY(Companions::ended(p));
}

// An update replaces the companion's file while the old one runs.
void TestProcessEnd::replacedProgramFileStillMatches()
{
    QTemporaryDir dir;
    const QString path = Companions::install(dir.path());
    Companions companions;
    QProcess* old = companions.start(path);
    QVERIFY(old);
    QVERIFY(!Companions::install(dir.path()).isEmpty());

    QCOMPARE(ProcProcessList().exePath(old->processId()), path);
    QCOMPARE(EndProcessesByPath(path, systemProcessList(), nullptr, quick()), 1);
    QVERIFY(Companions::ended(old));
}

void TestProcessEnd::neverTheCallingProcess()
{
    const QString self = QCoreApplication::applicationFilePath();
    QVERIFY(!FindProcessByPath(self).has_value());
    QCOMPARE(EndProcessesByPath(self, systemProcessList(), nullptr, quick()), 0);
    QCOMPARE(EndProcessesByPath(QStringLiteral(" ") + self.toUpper(), systemProcessList(), nullptr, quick()), 0);

    ProcProcessList list;
    QVERIFY(!list.terminate(list.currentPid()));
    QVERIFY(!list.kill(0));
    QVERIFY(!list.kill(-1));
}

void TestProcessEnd::unreadableProcessListEndsNothing()
{
    FakeProcessList list;
    list.add(10, QStringLiteral("/opt/k/kalvento_sched"));
    list.setListError(QStringLiteral("Permission denied"));
    QString error;
    QCOMPARE(FindProcessByPath(QStringLiteral("/opt/k/kalvento_sched"), list, &error), std::nullopt);
    QCOMPARE(error, QStringLiteral("Permission denied"));
    error.clear();
    QCOMPARE(EndProcessesByPath(QStringLiteral("/opt/k/kalvento_sched"), list, &error, quick()), 0);
    QCOMPARE(error, QStringLiteral("Permission denied"));
    QVERIFY(list.terminated().isEmpty());
    QVERIFY(list.killed().isEmpty());
}

void TestProcessEnd::processThatCannotBeEndedIsPassedOver()
{
    // Pid 11 "ignores" even the kill (the fake cannot be signalled), pid 12 ends normally.
    class Stubborn final : public ProcessList
    {
    public:
        FakeProcessList inner;
        std::vector<ProcessInfo> processes(QString* error) const override { return inner.processes(error); }
        QString exePath(qint64 pid) const override { return inner.exePath(pid); }
        bool isRunning(qint64 pid) const override { return inner.isRunning(pid); }
        bool terminate(qint64 pid) override { return pid == 11 || inner.terminate(pid); }
        bool kill(qint64 pid) override { return pid != 11 && inner.kill(pid); }
        qint64 currentPid() const override { return 1; }
    } list;
    list.inner.add(11, QStringLiteral("/opt/k/kalvento_sched"));
    list.inner.add(12, QStringLiteral("/opt/k/kalvento_sched"));
    QCOMPARE(EndProcessesByPath(QStringLiteral("/opt/k/kalvento_sched"), list, nullptr, {50, 50, 5000}), 1);
    QVERIFY(list.inner.isRunning(11));
    QVERIFY(!list.inner.isRunning(12));
}

void TestProcessEnd::processListReportsOwnProcesses()
{
    ProcProcessList list;
    const std::vector<ProcessInfo> all = list.processes();
    const auto self = std::find_if(
        all.begin(), all.end(), [&](const ProcessInfo& p) { return p.pid == QCoreApplication::applicationPid(); });
    QVERIFY(self != all.end());
    QCOMPARE(self->exePath, QCoreApplication::applicationFilePath());
    QVERIFY(list.isRunning(self->pid));
    QVERIFY(!list.isRunning(0));
}

QTEST_GUILESS_MAIN(TestProcessEnd)
#include "tst_processend.moc"
