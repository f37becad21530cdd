// The autostart entry: made from scratch or removed, quoted for the desktop, and companions ended on apply.
#include "Companions.h"
#include "settings/StartWithDesktop.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QMap<QString, QString> keys(const QString& file)
{
    QMap<QString, QString> result;
    const QList<QByteArray> lines = TestSupport::readFile(file).split('\n');
    for (const QByteArray& line : lines) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            result.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return result;
}

// "" when the validator finds nothing wrong or is not installed; else its complaint.
QString validatorComplaint(const QString& file)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    p.start(tool, {file});
    if (!p.waitForFinished(20000))
        return QStringLiteral("desktop-file-validate did not finish");
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || out.contains(QLatin1String("error:")))
        return out.isEmpty() ? QStringLiteral("exit code %1").arg(p.exitCode()) : out;
    return {};
}

} // namespace

class TestStartWithDesktop : public QObject
{
    Q_OBJECT

private slots:
    void flagOnLeavesExactlyTheProgramEntry();
    void flagOffLeavesNoEntry();
    void unknownAutostartFolder();
    void unwritableAutostartFolderIsReported();
    void execQuoting_data();
    void execQuoting();
    void argumentQuoting_data();
    void argumentQuoting();
    void desktopStartsTheEntry_data();
    void desktopStartsTheEntry();
    void applyEndsCompanionsButNotTheProgram();
    void currentPaths();
};

void TestStartWithDesktop::flagOnLeavesExactlyTheProgramEntry()
{
    QTemporaryDir tmp;
    const QString autostart = tmp.filePath(QStringLiteral("config/autostart/"));
    QVERIFY(QDir().mkpath(autostart));
    QVERIFY(TestSupport::writeFile(autostart + QStringLiteral("Kalvento_Sched.desktop"), "[Desktop Entry]\n"));
    QVERIFY(TestSupport::writeFile(autostart + QStringLiteral("Kalvento.desktop"), "stale"));
    QVERIFY(TestSupport::writeFile(autostart + QStringLiteral("other.desktop"), "[Desktop Entry]\n"));

    DesktopPaths paths;
    paths.programFolder = tmp.filePath(QStringLiteral("My Programs/"));
    paths.autostartFolder = autostart;
    QString error;
    QVERIFY2(ApplyStartWithDesktop(true, paths, &error), qPrintable(error));

    QCOMPARE(entries(autostart), (QStringList {QStringLiteral("Kalvento.desktop"), QStringLiteral("other.desktop")}));
    const QString entry = autostart + QStringLiteral("Kalvento.desktop");
    const QMap<QString, QString> k = keys(entry);
    QCOMPARE(TestSupport::readFile(entry).left(16), QByteArray("[Desktop Entry]\n"));
    QCOMPARE(k.value(QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(k.value(QStringLiteral("Name")), QStringLiteral("Kalvento"));
    QCOMPARE(k.value(QStringLiteral("Exec")), QStringLiteral("\"%1kalvento\" a").arg(paths.programFolder));
    QCOMPARE(k.value(QStringLiteral("Path")), paths.programFolder);
    QCOMPARE(k.value(QStringLiteral("TryExec")), paths.programFolder + QStringLiteral("kalvento"));
    QCOMPARE(k.value(QStringLiteral("Icon")), QStringLiteral("kalvento"));
    const QString complaint = validatorComplaint(entry);
    QVERIFY2(complaint.isEmpty(), qPrintable(complaint));

    // Applying again rebuilds the one entry; the folder is made when it is missing.
    QVERIFY(QDir(autostart).removeRecursively());
    paths.programFile = QStringLiteral("/usr/bin/kalvento");
    QVERIFY(ApplyStartWithDesktop(true, paths, &error));
    QCOMPARE(entries(autostart), QStringList {QStringLiteral("Kalvento.desktop")});
    QCOMPARE(keys(entry).value(QStringLiteral("Exec")), QStringLiteral("\"/usr/bin/kalvento\" a"));
    QCOMPARE(keys(entry).value(QStringLiteral("TryExec")), QStringLiteral("/usr/bin/kalvento"));
}

void TestStartWithDesktop::flagOffLeavesNoEntry()
{
    QTemporaryDir tmp;
    const QString autostart = tmp.path() + QStringLiteral("/");
    QVERIFY(TestSupport::writeFile(autostart + QStringLiteral("Kalvento_Sched.desktop"), "[Desktop Entry]\n"));
    QVERIFY(TestSupport::writeFile(autostart + QStringLiteral("Kalvento.desktop"), "[Desktop Entry]\n"));
    const DesktopPaths paths {tmp.path() + QStringLiteral("/bin/"), autostart, {}};
    QString error;
    QVERIFY2(ApplyStartWithDesktop(false, paths, &error), qPrintable(error));
    QVERIFY(entries(autostart).isEmpty());
    // Nothing to remove is no error.
    QVERIFY(ApplyStartWithDesktop(false, paths, &error));
    QVERIFY(RemoveAutostartEntry(QStringLiteral("Kalvento"), autostart, &error));
}

void TestStartWithDesktop::unknownAutostartFolder()
{
    const DesktopPaths paths {QStringLiteral("/opt/kalvento/"), {}, {}};
    QString error;
    QVERIFY(ApplyStartWithDesktop(false, paths, &error));
    QVERIFY(error.isEmpty());
    QVERIFY(!ApplyStartWithDesktop(true, paths, &error));
    QVERIFY(!error.isEmpty());
}

void TestStartWithDesktop::unwritableAutostartFolderIsReported()
{
    QTemporaryDir tmp;
    // A file where the folder should be.
    const QString blocked = tmp.filePath(QStringLiteral("autostart"));
    QVERIFY(TestSupport::writeFile(blocked, "not a folder"));
    QString error;
    QVERIFY(!CreateAutostartEntry(QStringLiteral("/usr/bin/kalvento"), QStringLiteral("/usr/bin/"),
        QStringLiteral("Kalvento"), {QStringLiteral("a")}, blocked + QStringLiteral("/"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!ApplyStartWithDesktop(true, {QStringLiteral("/usr/bin/"), blocked + QStringLiteral("/"), {}}, &error));
}

void TestStartWithDesktop::execQuoting_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");

    QTest::newRow("plain") << "/opt/kalvento/kalvento"
                           << R"("/opt/kalvento/kalvento" a)";
    QTest::newRow("blanks") << "/home/u/My Programs/kalvento"
                            << R"("/home/u/My Programs/kalvento" a)";
    QTest::newRow("double quote") << R"(/home/u/say "hi"/kalvento)"
                                  << R"("/home/u/say \\"hi\\"/kalvento" a)";
    QTest::newRow("dollar") << "/home/u/$HOME/kalvento"
                            << R"("/home/u/\\$HOME/kalvento" a)";
    QTest::newRow("back quote") << "/home/u/`id`/kalvento"
                                << R"("/home/u/\\`id\\`/kalvento" a)";
    QTest::newRow("percent") << "/home/u/100%/kalvento"
                             << R"(env "/home/u/100%%/kalvento" a)";
    QTest::newRow("field code look-alike") << "/home/u/%f/kalvento"
                                           << R"(env "/home/u/%%f/kalvento" a)";
    QTest::newRow("backslash") << R"(/home/u/back\slash/kalvento)"
                               << R"("/home/u/back\\\\slash/kalvento" a)";
    QTest::newRow("single quote and semicolon") << "/home/u/it's;here/kalvento"
                                                << R"("/home/u/it's;here/kalvento" a)";
    QTest::newRow("non-ASCII") << "/home/u/Büro/kalvento"
                               << R"("/home/u/Büro/kalvento" a)";
}

void TestStartWithDesktop::execQuoting()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    QCOMPARE(DesktopExecValue(program, {QStringLiteral("a")}), exec);

    QTemporaryDir tmp;
    const QString folder = program.left(program.lastIndexOf(QLatin1Char('/')) + 1);
    QString error;
    QVERIFY2(CreateAutostartEntry(program, folder, QStringLiteral("Kalvento"), {QStringLiteral("a")},
                 tmp.path() + QStringLiteral("/"), &error),
        qPrintable(error));
    const QString entry = tmp.filePath(QStringLiteral("Kalvento.desktop"));
    QCOMPARE(keys(entry).value(QStringLiteral("Exec")), exec);
    const QString complaint = validatorComplaint(entry);
    QVERIFY2(complaint.isEmpty(), qPrintable(complaint));
}

void TestStartWithDesktop::argumentQuoting_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("quoted");

    QTest::newRow("bare") << "a"
                          << "a";
    QTest::newRow("empty") << ""
                           << R"("")";
    QTest::newRow("blank") << "two words"
                           << R"("two words")";
    QTest::newRow("percent only") << "50%"
                                  << "50%%";
    QTest::newRow("dollar") << "$x"
                            << R"("\$x")";
}

void TestStartWithDesktop::argumentQuoting()
{
    QFETCH(QString, argument);
    QFETCH(QString, quoted);
    QCOMPARE(DesktopExecArgument(argument), quoted);
}

void TestStartWithDesktop::desktopStartsTheEntry_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("blanks and quotes") << R"(My "Programs" $x)";
    QTest::newRow("percent") << "100%";
    QTest::newRow("field code look-alike") << "%f %%u";
    QTest::newRow("backslash") << R"(back\slash)";
}

// What GLib-based desktops do with the entry at login. They skip an entry whose TryExec names no program, so
// this also reads that key back.
void TestStartWithDesktop::desktopStartsTheEntry()
{
    QFETCH(QString, folder);
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        QSKIP("gio is not installed");
    QTemporaryDir tmp;
    const QString programFolder = tmp.filePath(folder) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(programFolder));
    const QString started = tmp.filePath(QStringLiteral("started"));
    const QString program = programFolder + QStringLiteral("kalvento");
    QVERIFY(TestSupport::writeFile(program, "#!/bin/sh\necho \"$0 $*\" > \"" + QFile::encodeName(started) + "\"\n"));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    QString error;
    QVERIFY2(CreateAutostartEntry(program, programFolder, QStringLiteral("Kalvento"), {QStringLiteral("a")},
                 tmp.path() + QStringLiteral("/"), &error),
        qPrintable(error));

    QProcess launch;
    launch.start(gio, {QStringLiteral("launch"), tmp.filePath(QStringLiteral("Kalvento.desktop"))});
    QVERIFY(launch.waitForFinished(20000));
    QVERIFY2(launch.exitCode() == 0, launch.readAllStandardError().constData());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(started).size() > 0, 10000);
    QCOMPARE(TestSupport::readFile(started), (program + QStringLiteral(" a\n")).toUtf8());
}

void TestStartWithDesktop::applyEndsCompanionsButNotTheProgram()
{
    QTemporaryDir programDir;
    QTemporaryDir otherDir;
    QTemporaryDir autostart;
    const QString companion = Companions::install(programDir.path());
    const QString program = Companions::install(programDir.path(), QStringLiteral("kalvento"));
    const QString elsewhere = Companions::install(otherDir.path());
    QVERIFY(!companion.isEmpty() && !program.isEmpty() && !elsewhere.isEmpty());

    Companions running;
    QProcess* first = running.start(companion);
    QProcess* second = running.start(companion, true);
    QProcess* self = running.start(program);
    QProcess* bystander = running.start(elsewhere);
    QVERIFY(first && second && self && bystander);

    const DesktopPaths paths {programDir.path() + QStringLiteral("/"), autostart.path() + QStringLiteral("/"), program};
    QCOMPARE(paths.companion(), companion);
    QString error;
    QVERIFY2(ApplyStartWithDesktop(true, paths, &error), qPrintable(error));
    QVERIFY(Companions::ended(first));
    QVERIFY(Companions::ended(second));
    QVERIFY(Companions::stillRuns(self));
    QVERIFY(Companions::stillRuns(bystander));
    QCOMPARE(entries(autostart.path()), QStringList {QStringLiteral("Kalvento.desktop")});
}

void TestStartWithDesktop::currentPaths()
{
    const DesktopPaths paths = currentDesktopPaths();
    QVERIFY(paths.programFolder.endsWith(QLatin1Char('/')));
    QCOMPARE(paths.programFile, QCoreApplication::applicationFilePath());
    QCOMPARE(paths.companion(), paths.programFolder + QStringLiteral("kalvento_sched"));
    QCOMPARE(paths.autostartFolder,
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/"));
}

QTEST_GUILESS_MAIN(TestStartWithDesktop)
#include "tst_startwithdesktop.moc"
