// Where this user's instance listens (a private runtime folder, never the shared temporary folder) and the
// check for a running instance.
#include "platform/SingleInstance.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How a folder that the choice may look at is found.
enum class Folder
{
    Absent,
    Private, // this user's, mode 0700
    Open, // this user's, mode 0755
    OtherOwner, // mode 0700, of "nobody"
    Link, // a link to a private folder of this user
    Relative, // only for XDG_RUNTIME_DIR: a relative name
    Unset, // only for XDG_RUNTIME_DIR
};

enum class Chosen
{
    RuntimeDir, // $XDG_RUNTIME_DIR
    QtRuntime, // QStandardPaths::RuntimeLocation with XDG_RUNTIME_DIR unset: <tmp>/runtime-<user>
    Own, // <tmp>/kalvento-runtime-<uid>
    None,
};

constexpr uid_t kNobody = 65534;

bool make(Folder kind, const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    switch (kind) {
    case Folder::Absent:
    case Folder::Relative:
    case Folder::Unset:
        return true;
    case Folder::Private:
        return ::mkdir(p.constData(), 0700) == 0 && ::chmod(p.constData(), 0700) == 0;
    case Folder::Open:
        return ::mkdir(p.constData(), 0755) == 0 && ::chmod(p.constData(), 0755) == 0;
    case Folder::OtherOwner:
        return ::mkdir(p.constData(), 0700) == 0 && ::chown(p.constData(), kNobody, kNobody) == 0;
    case Folder::Link: {
        const QByteArray target = p + ".target";
        return ::mkdir(target.constData(), 0700) == 0 && ::symlink(target.constData(), p.constData()) == 0;
    }
    }
    return false;
}

int modeOf(const QString& path)
{
    struct stat st
    { };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

using TestSupport::ScopedEnv;

Q_DECLARE_METATYPE(Folder)
Q_DECLARE_METATYPE(Chosen)

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void runtimeFolderChoice_data();
    void runtimeFolderChoice();
    void answeringServer();
    void serverInTheSharedTempFolderIsNotAsked();
};

void TestSingleInstance::runtimeFolderChoice_data()
{
    QTest::addColumn<Folder>("runtimeDir");
    QTest::addColumn<Folder>("qtRuntime");
    QTest::addColumn<Folder>("own");
    QTest::addColumn<Chosen>("chosen");

    const Folder A = Folder::Absent;
    QTest::newRow("XDG_RUNTIME_DIR set") << Folder::Private << A << A << Chosen::RuntimeDir;
    QTest::newRow("XDG_RUNTIME_DIR open to others") << Folder::Open << A << A << Chosen::Own;
    QTest::newRow("XDG_RUNTIME_DIR of another user") << Folder::OtherOwner << A << A << Chosen::Own;
    QTest::newRow("XDG_RUNTIME_DIR a link") << Folder::Link << A << A << Chosen::Own;
    QTest::newRow("XDG_RUNTIME_DIR missing") << Folder::Absent << A << A << Chosen::Own;
    QTest::newRow("XDG_RUNTIME_DIR relative") << Folder::Relative << A << A << Chosen::Own;
    QTest::newRow("unset") << Folder::Unset << A << A << Chosen::QtRuntime;
    QTest::newRow("unset, runtime folder there") << Folder::Unset << Folder::Private << A << Chosen::QtRuntime;
    QTest::newRow("unset, runtime folder open to others") << Folder::Unset << Folder::Open << A << Chosen::Own;
    QTest::newRow("unset, runtime folder of another user") << Folder::Unset << Folder::OtherOwner << A << Chosen::Own;
    QTest::newRow("unset, own folder from an earlier run")
        << Folder::Unset << Folder::OtherOwner << Folder::Private << Chosen::Own;
    QTest::newRow("unset, both folders of another user")
        << Folder::Unset << Folder::OtherOwner << Folder::OtherOwner << Chosen::None;
    QTest::newRow("refused, own folder open to others") << Folder::Open << A << Folder::Open << Chosen::None;
    QTest::newRow("refused, own folder a link") << Folder::Open << A << Folder::Link << Chosen::None;
}

void TestSingleInstance::runtimeFolderChoice()
{
    QFETCH(Folder, runtimeDir);
    QFETCH(Folder, qtRuntime);
    QFETCH(Folder, own);
    QFETCH(Chosen, chosen);
    if ((runtimeDir == Folder::OtherOwner || qtRuntime == Folder::OtherOwner || own == Folder::OtherOwner)
        && ::geteuid() != 0)
        QSKIP("a folder of another user can only be made as root");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The temporary folder that all users share, as far as the choice knows.
    const QString tmp = dir.filePath("tmp");
    QVERIFY(QDir().mkpath(tmp));
    const ScopedEnv tmpdir("TMPDIR", QFile::encodeName(tmp));
    const passwd* pw = ::getpwuid(::geteuid());
    QVERIFY(pw);
    const QString runtimeDirPath = dir.filePath("run-user");
    const QString qtRuntimePath = tmp + "/runtime-" + QFile::decodeName(pw->pw_name);
    const QString ownPath = tmp + QStringLiteral("/kalvento-runtime-%1").arg(::geteuid());
    QVERIFY(make(runtimeDir, runtimeDirPath));
    QVERIFY(make(qtRuntime, qtRuntimePath));
    QVERIFY(make(own, ownPath));
    const ScopedEnv xdg("XDG_RUNTIME_DIR",
        runtimeDir == Folder::Relative ? QByteArray("run-user") : QFile::encodeName(runtimeDirPath),
        runtimeDir != Folder::Unset);

    const QString expected = chosen == Chosen::RuntimeDir ? runtimeDirPath
        : chosen == Chosen::QtRuntime                     ? qtRuntimePath
        : chosen == Chosen::Own                           ? ownPath
                                                          : QString();
    QCOMPARE(userRuntimeFolder(), expected);
    QCOMPARE(singleInstancePath(), expected.isEmpty() ? QString() : expected + "/Kalvento");
    if (!expected.isEmpty())
        QCOMPARE(modeOf(expected), 0700);
    // A folder that was refused is left as it was.
    if (runtimeDir == Folder::Open)
        QCOMPARE(modeOf(runtimeDirPath), 0755);
    if (qtRuntime == Folder::Open)
        QCOMPARE(modeOf(qtRuntimePath), 0755);
}

void TestSingleInstance::answeringServer()
{
    const QString path = singleInstancePath();
    QVERIFY2(!path.isEmpty(), "the test's XDG_RUNTIME_DIR is not a private folder");
    QVERIFY(!isInstanceRunning(200));
    {
        QLocalServer server;
        QVERIFY(server.listen(path));
        QVERIFY(isInstanceRunning(2000));
        QVERIFY(isInstanceRunning(path, 2000));
    }
    QVERIFY(!isInstanceRunning(200));
    QVERIFY(!isInstanceRunning(QString(), 200));
}

// Where an earlier version listened, and where any other user could: nobody is asked there.
void TestSingleInstance::serverInTheSharedTempFolderIsNotAsked()
{
    QLocalServer squatter;
    QVERIFY(squatter.listen(QDir::tempPath() + QStringLiteral("/Kalvento-%1").arg(::getuid())));
    QVERIFY(!isInstanceRunning(200));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
