// A phrase table file that is there but cannot be read (mode 000 of its owner, or another user's): the
// session, the command line and the window's start leave it byte for byte, and nothing is saved over it
// until it can be read again or has been moved away.
#include "Faults.h"
#include "Session.h"

#include <QProcess>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace Reliability;

namespace {

const QByteArray kUsersTable = "; my words\r\n[order]\r\ntext1=#Message\r\ntext2=#Period\r\n[translation]\r\n"
                               "today = \"heden\"\r\n";
const QByteArray kAlert = record("O", QDate(2026, 12, 8), "pay taxes");

QString unreadableNotice(const QString& path)
{
    return QStringLiteral("The phrase table %1 cannot be read; it is left as it is and nothing is saved over it.")
        .arg(path);
}

// A data folder that anyone may write, with a data file and a phrase table that the writer cannot read:
// one of root's of mode 000 when the writer is "nobody", else the writer's own of mode 000.
class DataFolder
{
public:
    explicit DataFolder(const QByteArray& data = kAlert)
    {
        m_valid = m_root.isValid() && QDir().mkpath(folder()) && ::chmod(enc(folder()), 0777) == 0
            && TestSupport::writeFile(folder() + "KalventoE.dat", data) && TestSupport::writeFile(trn(), kUsersTable)
            && ::chmod(enc(trn()), 0) == 0;
    }
    ~DataFolder() { ::chmod(enc(trn()), 0644); }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // Why the fault cannot be made here, or null.
    const char* unavailable() const
    {
        if (!Faults::available(Faults::Kind::ReadOnlyFolder))
            return "root cannot act as another user here";
        if (Faults::writerIsNobody(Faults::Kind::ReadOnlyFolder) && !m_root.reachableByOthers())
            return Faults::kNobodyCannotReach;
        return nullptr;
    }
    bool isValid() const { return m_valid; }
    QString root() const { return m_root.path() + QLatin1Char('/'); }
    QString folder() const { return root() + "data/Kalvento/"; }
    QString trn() const { return folder() + "KalventoE.trn"; }

    static QByteArray enc(const QString& path) { return QFile::encodeName(path); }

private:
    TestSupport::SharedTempDir m_root;
    bool m_valid = false;
};

// The real program as the writer: "nobody" when this test runs as root.
void runAsWriter(QProcess& p)
{
    const bool root = ::geteuid() == 0;
    p.setChildProcessModifier([root] {
        if (root && (::setgid(Faults::kNobody) != 0 || ::setuid(Faults::kNobody) != 0))
            ::_exit(99);
    });
}

} // namespace

class TestReadFaults : public QObject
{
    Q_OBJECT

private slots:
    void sessionSavesNothingOverIt_data();
    void sessionSavesNothingOverIt();
    void commandLineLeavesIt_data();
    void commandLineLeavesIt();
    void windowStartLeavesIt();
};

void TestReadFaults::sessionSavesNothingOverIt_data()
{
    QTest::addColumn<bool>("moveAway");
    QTest::newRow("then made readable") << false;
    QTest::newRow("then moved away") << true;
}

void TestReadFaults::sessionSavesNothingOverIt()
{
    QFETCH(bool, moveAway);
    DataFolder d;
    if (const char* why = d.unavailable())
        QSKIP(why);
    QVERIFY(d.isValid());
    Session s(d.folder());
    {
        const Faults::Unprivileged writer;
        s.load();
    }
    QCOMPARE(s.ui.notices, QStringList {unreadableNotice(d.trn())});
    // The default words stand in, so that the alerts still show.
    QCOMPARE(s.memo.texts(), QStringList {QStringLiteral("Tomorrow ( 8-12-2026 ) pay taxes ")});

    s.addRow(QStringLiteral("2-2-2027"), QStringLiteral("new"));
    const Faults::Snapshot before = Faults::snapshot(d.folder());
    {
        const Faults::Unprivileged writer;
        // The data save, and the word order window's OK.
        QVERIFY(!s.session.save());
        QVERIFY(!s.session.savePhraseTableFile());
    }
    const QString refused = QStringLiteral("The phrase table %1 cannot be read, so nothing was saved. Make the file "
                                           "readable, or move it away, and save again.")
                                .arg(d.trn());
    QCOMPARE(s.ui.errors, QStringList({refused, refused}));
    QVERIFY(s.session.hasUnsavedChanges());
    const QString changed = Faults::differences(before, Faults::snapshot(d.folder()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));

    s.ui.errors.clear();
    if (moveAway)
        QVERIFY(QFile::rename(d.trn(), d.root() + "mine.trn"));
    else
        QVERIFY(::chmod(DataFolder::enc(d.trn()), 0644) == 0);
    {
        const Faults::Unprivileged writer;
        QVERIFY(s.session.save());
    }
    QVERIFY2(s.ui.errors.isEmpty(), qPrintable(s.ui.errors.join('\n')));
    QVERIFY(!s.session.hasUnsavedChanges());
    const QByteArray written = TestSupport::readFile(d.trn());
    if (moveAway) {
        QCOMPARE(TestSupport::readFile(d.root() + "mine.trn"), kUsersTable);
        QVERIFY(!QFile::exists(d.folder() + "KalventoE!.trn"));
        QVERIFY(written.startsWith("[Order]\r\nText1=#Period \r\n"));
    } else {
        // The user's words and order, read now, are what the save keeps.
        QCOMPARE(TestSupport::readFile(d.folder() + "KalventoE!.trn"), kUsersTable);
        QVERIFY(written.startsWith("[Order]\r\nText1=#Message \r\nText2=#Period \r\n"));
        QVERIFY(written.contains("\r\nToday=heden\r\n"));
        QCOMPARE(s.phrases.word(PhraseTable::Today), QStringLiteral("heden"));
    }
}

void TestReadFaults::commandLineLeavesIt_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    const QStringList add {"add", "--when", "EY", "--message", "new", "--date"};
    QTest::newRow("add") << add + QStringList {"2-2-2027"} << 1 << QByteArray();
    QTest::newRow("add of an impossible date") << add + QStringList {"31-2-2027"} << 1 << QByteArray();
    // Nothing is at stake where nothing is written: the alerts show with the default words.
    QTest::newRow("due") << QStringList {"due"} << 0 << QByteArray("Tomorrow ( 8-12-2026 ) pay taxes \n");
}

void TestReadFaults::commandLineLeavesIt()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    DataFolder d;
    if (const char* why = d.unavailable())
        QSKIP(why);
    QVERIFY(d.isValid());
    // The built program may lie in a folder that only its owner may enter.
    const QString cli = TestSupport::copyProgram(QStringLiteral(KALVENTO_CLI_PATH), d.root() + "bin");
    QVERIFY(!cli.isEmpty());
    const Faults::Snapshot before = Faults::snapshot(d.folder());

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), d.root() + "config");
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    p.setProcessEnvironment(env);
    runAsWriter(p);
    const QStringList common {"--data", d.folder() + "KalventoE.dat", "--date-format", "d-M-yyyy", "--now",
        "2026-12-07T09:00", "--days-after", "0"};
    p.start(cli, args + common);
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), status);
    QTEST(p.readAllStandardOutput(), "out");
    const QByteArray err = p.readAllStandardError();
    if (status == 0)
        QCOMPARE(err, QByteArray());
    else
        QCOMPARE(err, "kalvento-cli: " + unreadableNotice(d.trn()).toUtf8() + '\n');
    const QString changed = Faults::differences(before, Faults::snapshot(d.folder()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    QVERIFY(::chmod(DataFolder::enc(d.trn()), 0644) == 0);
    QCOMPARE(TestSupport::readFile(d.trn()), kUsersTable);
}

void TestReadFaults::windowStartLeavesIt()
{
    DataFolder d(records(3, "a"));
    if (const char* why = d.unavailable())
        QSKIP(why);
    QVERIFY(d.isValid());
    const QString program = TestSupport::copyProgram(QStringLiteral(KALVENTO_PATH), d.root() + "bin");
    QVERIFY(!program.isEmpty());
    QVERIFY(TestSupport::writeFile(d.root() + "bin/Kalvento_e.chm", "help"));
    for (const char* shared : {"config", "cache", "home", "tmp"}) {
        QVERIFY(QDir().mkpath(d.root() + shared));
        QVERIFY(::chmod(DataFolder::enc(d.root() + shared), 01777) == 0);
    }
    const QString runtime = d.root() + "run";
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(::chmod(DataFolder::enc(runtime), 0700) == 0);
    if (::geteuid() == 0)
        QVERIFY(::chown(DataFolder::enc(runtime), Faults::kNobody, Faults::kNobody) == 0);
    const Faults::Snapshot before = Faults::snapshot(d.folder());

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), d.root() + "config");
    env.insert(QStringLiteral("XDG_CACHE_HOME"), d.root() + "cache");
    env.insert(QStringLiteral("XDG_DATA_HOME"), d.root() + "data");
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("HOME"), d.root() + "home");
    env.insert(QStringLiteral("TMPDIR"), d.root() + "tmp");
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    p.setProcessEnvironment(env);
    runAsWriter(p);
    p.start(program, {"--quit-after-paint"});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    // The start did run: it stored the settings.
    QVERIFY(QFile::exists(d.root() + "config/Kalvento/Kalvento.ini"));
    const QString changed = Faults::differences(before, Faults::snapshot(d.folder()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    QVERIFY(::chmod(DataFolder::enc(d.trn()), 0644) == 0);
    QCOMPARE(TestSupport::readFile(d.trn()), kUsersTable);
}

QTEST_GUILESS_MAIN(TestReadFaults)
#include "tst_readfaults.moc"
