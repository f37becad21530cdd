// Every write path under faults: a write that stops at byte N, a file size limit (a full disk), a
// folder that may not be written, a rename the folder refuses. Each time the user is told, the
// previous files stay byte for byte, the changes stay unsaved and nothing counts as success; once
// the fault is gone the same write succeeds.
#include "Faults.h"
#include "Session.h"
#include "backup/Backup.h"
#include "engine/PhraseFile.h"
#include "session/SaveTransaction.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/resource.h>

using namespace Reliability;

namespace {

enum class Path
{
    DataSave,
    PhraseTable,
    Settings,
    BackupList
};
// FailingWrite goes through the file operations the session is given; the others are real.
enum class Fault
{
    FailingWrite,
    FileSizeLimit,
    ReadOnlyFolder,
    RenameRefused
};

const char* pathName(Path p)
{
    switch (p) {
    case Path::DataSave:
        return "data save";
    case Path::PhraseTable:
        return "phrase table";
    case Path::Settings:
        return "settings";
    case Path::BackupList:
        return "backup list";
    }
    return "";
}

Faults::Kind kindOf(Fault f)
{
    switch (f) {
    case Fault::ReadOnlyFolder:
        return Faults::Kind::ReadOnlyFolder;
    case Fault::RenameRefused:
        return Faults::Kind::RenameRefused;
    default:
        return Faults::Kind::FileSizeLimit;
    }
}

// A medium that takes the first `at` bytes of a file and then fails.
class FailingWriteOps final : public FileOps
{
public:
    explicit FailingWriteOps(qint64 at)
        : m_at(at)
    { }
    bool write(const QString& path, const QByteArray& bytes) override
    {
        if (bytes.size() <= m_at)
            return FileOps::write(path, bytes);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes.left(m_at));
        return false;
    }

private:
    qint64 m_at;
};

struct Outcome
{
    bool ok = false;
    QStringList errors;
    bool unsaved = false;
};

class Scenario
{
public:
    virtual ~Scenario() = default;
    // Puts the previous files in place and prepares the change to write.
    virtual void setup(const QString& folder) = 0;
    virtual Outcome run(FileOps* ops) = 0;
    // After a successful run: what was written.
    virtual void checkWritten(const QString& folder) = 0;
    virtual bool keepsUnsavedFlag() const { return false; }
};

const QByteArray kCurrent = records(40, "current");

class DataSave final : public Scenario
{
public:
    void setup(const QString& folder) override
    {
        QVERIFY(TestSupport::writeFile(folder + "KalventoE.dat", kCurrent));
        QVERIFY(TestSupport::writeFile(folder + "KalventoE!.dat", records(5, "previous")));
        QVERIFY(TestSupport::writeFile(folder + "KalventoE!!.dat", records(3, "oldest")));
        QVERIFY(TestSupport::writeFile(folder + "KalventoE!.trn", "[Order]\r\nText1=#Date \r\n"));
        QVERIFY(TestSupport::writeFile(folder + "KalventoE!!.trn", "[Order]\r\nText1=#Message \r\n"));
        QVERIFY(TestSupport::writeFile(folder + "KalventoE.csv", "old csv\r\n"));
        m_s = std::make_unique<Session>(folder);
        // The first load also writes a phrase table with a word order.
        m_s->load();
        QVERIFY(m_s->ui.errors.isEmpty());
        QCOMPARE(m_s->list.gridRowCount(), 41);
        m_s->addRow(QStringLiteral("2-2-2027"), QStringLiteral("new"));
    }
    Outcome run(FileOps* ops) override
    {
        m_s->session.setFileOps(ops);
        m_s->ui.errors.clear();
        Outcome o;
        o.ok = m_s->session.save();
        o.errors = m_s->ui.errors;
        o.unsaved = m_s->session.hasUnsavedChanges();
        return o;
    }
    void checkWritten(const QString& folder) override
    {
        QCOMPARE(TestSupport::readFile(folder + "KalventoE.dat").size(), 41 * DataFile::kRecordSize);
        QCOMPARE(TestSupport::readFile(folder + "KalventoE!.dat"), kCurrent);
        QCOMPARE(TestSupport::readFile(folder + "KalventoE!!.dat"), records(5, "previous"));
        QCOMPARE(TestSupport::readFile(folder + "KalventoE.csv").count("\r\n"), 41);
        QVERIFY(QFile::exists(folder + "KalventoE.trn"));
    }
    bool keepsUnsavedFlag() const override { return true; }

private:
    std::unique_ptr<Session> m_s;
};

class PhraseTableSave final : public Scenario
{
public:
    void setup(const QString& folder) override
    {
        PhraseTable table;
        PhraseFile::LoadPhraseTable({}, table);
        m_previous = "[Mine]\r\nkept=yes\r\n" + PhraseFile::SavePhraseTable({}, table);
        QVERIFY(TestSupport::writeFile(folder + "KalventoE.trn", m_previous));
        m_s = std::make_unique<Session>(folder);
        m_s->phrases.setWord(PhraseTable::Today, QStringLiteral("vandaag"));
    }
    Outcome run(FileOps* ops) override
    {
        m_s->session.setFileOps(ops);
        m_s->ui.errors.clear();
        Outcome o;
        o.ok = m_s->session.savePhraseTableFile();
        o.errors = m_s->ui.errors;
        return o;
    }
    void checkWritten(const QString& folder) override
    {
        const QByteArray written = TestSupport::readFile(folder + "KalventoE.trn");
        QVERIFY(written.startsWith("[Mine]\r\nkept=yes\r\n"));
        QVERIFY(written.contains("Today=vandaag"));
    }

private:
    std::unique_ptr<Session> m_s;
    QByteArray m_previous;
};

class SettingsSave final : public Scenario
{
public:
    void setup(const QString& folder) override
    {
        m_ini = folder + "Kalvento.ini";
        {
            IniSettingsStore first(m_ini);
            QVERIFY(StoreSettings(first, Settings {}));
        }
        m_store = std::make_unique<IniSettingsStore>(m_ini);
        m_settings = LoadSettings(*m_store, Language::English, {});
        m_settings.duration = 42;
        m_settings.dataFolder = QStringLiteral("/somewhere/else/");
    }
    Outcome run(FileOps*) override
    {
        Outcome o;
        o.ok = StoreSettings(*m_store, m_settings);
        if (!o.ok)
            o.errors << settingsWriteError(*m_store);
        return o;
    }
    void checkWritten(const QString&) override
    {
        const IniSettingsStore reread(m_ini);
        const Settings s = LoadSettings(reread, Language::English, {});
        QCOMPARE(s.duration, 42);
        QCOMPARE(s.dataFolder, QStringLiteral("/somewhere/else/"));
    }

private:
    QString m_ini;
    std::unique_ptr<IniSettingsStore> m_store;
    Settings m_settings;
};

class BackupListSave final : public Scenario
{
public:
    void setup(const QString& folder) override
    {
        m_folder = folder;
        QVERIFY(TestSupport::writeFile(folder + "Kalvento.lst", "/data/old.dat\r\n"));
    }
    Outcome run(FileOps*) override
    {
        Outcome o;
        QString error;
        o.ok = Backup::writeListFile(m_folder, m_copied, &error);
        if (!o.ok)
            o.errors << error;
        return o;
    }
    void checkWritten(const QString& folder) override
    {
        QCOMPARE(TestSupport::readFile(folder + "Kalvento.lst"),
            QByteArray("/data/KalventoE.dat\r\n/data/KalventoE!.dat\r\n/data/KalventoE.trn\r\n"));
    }

private:
    QString m_folder;
    const QStringList m_copied {"/data/KalventoE.dat", "/data/KalventoE!.dat", "/data/KalventoE.trn"};
};

std::unique_ptr<Scenario> scenario(Path p)
{
    switch (p) {
    case Path::DataSave:
        return std::make_unique<DataSave>();
    case Path::PhraseTable:
        return std::make_unique<PhraseTableSave>();
    case Path::Settings:
        return std::make_unique<SettingsSave>();
    case Path::BackupList:
        return std::make_unique<BackupListSave>();
    }
    return {};
}

bool hasFileOpsSeam(Path p)
{
    return p == Path::DataSave || p == Path::PhraseTable;
}

// The largest file a fault-free run writes.
qint64 largestWrite(Path p, const QString& folder)
{
    auto s = scenario(p);
    s->setup(folder);
    const Faults::Snapshot before = Faults::snapshot(folder);
    if (!s->run(nullptr).ok)
        return -1;
    qint64 largest = 0;
    const Faults::Snapshot after = Faults::snapshot(folder);
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            largest = std::max<qint64>(largest, it.value().size());
    }
    return largest;
}

const QStringList kCliAdd {"add", "--date-format", "d-M-yyyy", "--now", "2026-12-07T09:00", "--date", "2-2-2027",
    "--when", "EY", "--message", "new"};

struct CliRun
{
    QProcess::ExitStatus exitStatus;
    int exitCode;
    QByteArray err;
};

// kalvento-cli add on the data file with a file size limit (-1: none) or as another user.
CliRun runCliAdd(
    const QString& cli, const QString& dataFile, const QString& configHome, qint64 limit, bool unprivileged)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    p.setProcessEnvironment(env);
    const bool root = geteuid() == 0;
    p.setChildProcessModifier([limit, unprivileged, root] {
        if (limit >= 0) {
            const rlimit r {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            setrlimit(RLIMIT_FSIZE, &r);
        }
        if (unprivileged && root && (setgid(Faults::kNobody) != 0 || setuid(Faults::kNobody) != 0))
            _exit(99);
    });
    p.start(cli, QStringList {kCliAdd} << "--data" << dataFile);
    if (!p.waitForFinished(20000))
        p.kill();
    p.waitForFinished(2000);
    return {p.exitStatus(), p.exitCode(), p.readAllStandardError()};
}

} // namespace

Q_DECLARE_METATYPE(Path)
Q_DECLARE_METATYPE(Fault)

class TestWriteFaults : public QObject
{
    Q_OBJECT

private slots:
    void writeFails_data();
    void writeFails();
    void cliAddFails_data();
    void cliAddFails();
    void settingsFailureIsShownOnce();
};

void TestWriteFaults::writeFails_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("limitIndex");
    for (Path p : {Path::DataSave, Path::PhraseTable, Path::Settings, Path::BackupList}) {
        for (int i = 0; i < 6; ++i) {
            if (hasFileOpsSeam(p))
                QTest::addRow("%s, write fails at byte limit %d", pathName(p), i) << p << Fault::FailingWrite << i;
            QTest::addRow("%s, file size limit %d", pathName(p), i) << p << Fault::FileSizeLimit << i;
        }
        QTest::addRow("%s, read-only folder", pathName(p)) << p << Fault::ReadOnlyFolder << 0;
        QTest::addRow("%s, rename refused", pathName(p)) << p << Fault::RenameRefused << 0;
    }
}

void TestWriteFaults::writeFails()
{
    QFETCH(Path, path);
    QFETCH(Fault, fault);
    QFETCH(int, limitIndex);
    const Faults::Kind kind = kindOf(fault);
    if (fault != Fault::FailingWrite && !Faults::available(kind))
        QSKIP("this fault cannot be made here: a refused rename needs root, a read-only folder a user other than root");

    const TestSupport::SharedTempDir root;
    QVERIFY(root.isValid());
    if (Faults::writerIsNobody(kind) && !root.reachableByOthers())
        QSKIP(Faults::kNobodyCannotReach);
    qint64 limit = 0;
    if (fault == Fault::FailingWrite || fault == Fault::FileSizeLimit) {
        const QString dry = root.path() + "/dry/";
        QVERIFY(QDir().mkpath(dry));
        const QList<qint64> limits = Faults::spreadBelow(largestWrite(path, dry));
        QVERIFY(!limits.isEmpty());
        // Small files give fewer distinct limits.
        limit = limits.value(limitIndex, limits.last());
    }

    const QString folder = root.path() + "/data/";
    QVERIFY(QDir().mkpath(folder));
    auto s = scenario(path);
    s->setup(folder);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(Faults::prepareFolder(kind, folder));
    const Faults::Snapshot before = Faults::snapshot(folder);
    Outcome out;
    if (fault == Fault::FailingWrite) {
        FailingWriteOps ops(limit);
        out = s->run(&ops);
    } else {
        const Faults::Active active(kind, limit);
        out = s->run(nullptr);
    }
    const Faults::Snapshot after = Faults::snapshot(folder);
    Faults::restoreFolder(folder);

    QVERIFY2(!out.ok, "a failed write was reported as success");
    QCOMPARE(out.errors.size(), 1);
    QVERIFY2(out.errors[0].contains(QDir::cleanPath(folder)), qPrintable(out.errors[0]));
    if (s->keepsUnsavedFlag())
        QVERIFY(out.unsaved);
    const QString changed = Faults::differences(before, after);
    QVERIFY2(changed.isEmpty(), qPrintable(changed));

    const Outcome retry = s->run(nullptr);
    QVERIFY2(retry.ok, qPrintable(retry.errors.join(QLatin1Char('\n'))));
    QVERIFY(retry.errors.isEmpty());
    QVERIFY(!retry.unsaved);
    s->checkWritten(folder);
}

void TestWriteFaults::cliAddFails_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("limitIndex");
    for (int i = 0; i < 6; ++i)
        QTest::addRow("file size limit %d", i) << Fault::FileSizeLimit << i;
    QTest::newRow("read-only folder") << Fault::ReadOnlyFolder << 0;
    QTest::newRow("rename refused") << Fault::RenameRefused << 0;
}

void TestWriteFaults::cliAddFails()
{
    QFETCH(Fault, fault);
    QFETCH(int, limitIndex);
    const Faults::Kind kind = kindOf(fault);
    if (!Faults::available(kind))
        QSKIP("this fault cannot be made here: a refused rename needs root, a read-only folder a user other than root");

    const TestSupport::SharedTempDir root;
    QVERIFY(root.isValid());
    const bool nobody = fault != Fault::FileSizeLimit;
    if (Faults::writerIsNobody(kind) && !root.reachableByOthers())
        QSKIP(Faults::kNobodyCannotReach);
    // The built program may lie in a folder that only its owner may enter.
    const QString cli = TestSupport::copyProgram(QStringLiteral(KALVENTO_CLI_PATH), root.filePath("bin"));
    QVERIFY(!cli.isEmpty());
    const QString config = root.path() + "/config";
    const QString folder = root.path() + "/data/";
    QVERIFY(QDir().mkpath(folder));
    const QString dataFile = folder + "KalventoE.dat";
    QVERIFY(TestSupport::writeFile(dataFile, kCurrent));
    QVERIFY(TestSupport::writeFile(folder + "KalventoE!.dat", records(5, "previous")));
    // A word order already: the load writes nothing.
    QVERIFY(TestSupport::writeFile(folder + "KalventoE.trn", "[Order]\r\nText1=#Period \r\n"));
    const qsizetype newSize = kCurrent.size() + DataFile::kRecordSize;
    const qint64 limit = fault == Fault::FileSizeLimit ? Faults::spreadBelow(newSize).value(limitIndex) : -1;

    QVERIFY(Faults::prepareFolder(kind, folder));
    const Faults::Snapshot before = Faults::snapshot(folder);
    const CliRun r = runCliAdd(cli, dataFile, config, limit, nobody);
    const Faults::Snapshot after = Faults::snapshot(folder);
    Faults::restoreFolder(folder);

    QCOMPARE(r.exitStatus, QProcess::NormalExit);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(r.err.startsWith("kalvento-cli: Unable to write to " + QFile::encodeName(QDir::cleanPath(folder))),
        r.err.constData());
    const QString changed = Faults::differences(before, after);
    QVERIFY2(changed.isEmpty(), qPrintable(changed));

    const CliRun retry = runCliAdd(cli, dataFile, config, -1, false);
    QCOMPARE(retry.exitCode, 0);
    QCOMPARE(TestSupport::readFile(dataFile).size(), newSize);
    QCOMPARE(TestSupport::readFile(folder + "KalventoE!.dat"), kCurrent);
}

void TestWriteFaults::settingsFailureIsShownOnce()
{
    if (!Faults::available(Faults::Kind::ReadOnlyFolder))
        QSKIP("root cannot act as another user here");
    const TestSupport::SharedTempDir root;
    QVERIFY(root.isValid());
    if (Faults::writerIsNobody(Faults::Kind::ReadOnlyFolder) && !root.reachableByOthers())
        QSKIP(Faults::kNobodyCannotReach);
    const QString config = root.path() + "/config/";
    const QString folder = root.path() + "/data/";
    QVERIFY(QDir().mkpath(config));
    QVERIFY(QDir().mkpath(folder));
    // Anyone may save the data; only the settings cannot be written.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
    QVERIFY(TestSupport::writeFile(folder + "KalventoE.dat", kCurrent));
    IniSettingsStore store(config + "Kalvento.ini");
    Session s(folder, &store);

    QVERIFY(Faults::prepareFolder(Faults::Kind::ReadOnlyFolder, config));
    {
        const Faults::Unprivileged nobody;
        // The load stores the file name and, initialising the phrase table, every setting.
        s.load();
        s.addRow(QStringLiteral("2-2-2027"), QStringLiteral("new"));
        QVERIFY(s.session.save());
    }
    Faults::restoreFolder(config);
    QCOMPARE(s.ui.errors, QStringList {QStringLiteral("Unable to write to %1Kalvento.ini").arg(config)});
    QCOMPARE(TestSupport::readFile(folder + "KalventoE!.dat"), kCurrent);

    s.ui.errors.clear();
    s.addRow(QStringLiteral("3-2-2027"), QStringLiteral("newer"));
    QVERIFY(s.session.save());
    QVERIFY(s.ui.errors.isEmpty());
    const IniSettingsStore reread(config + "Kalvento.ini");
    QCOMPARE(reread.value(QStringLiteral("FileName")).toString(), QStringLiteral("KalventoE.dat"));
    // Values of the failed writes were kept for the next one.
    QCOMPARE(reread.value(QStringLiteral("Duration")).toString(), QStringLiteral("60"));
}

QTEST_GUILESS_MAIN(TestWriteFaults)
#include "tst_writefaults.moc"
