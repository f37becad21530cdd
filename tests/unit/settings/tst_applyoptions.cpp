// Applying the options without a window: the default days ahead over the list, relocation of the data
// folder with and without its files, the autostart entry and the flags.
#include "model/AlertList.h"
#include "platform/FolderPath.h"
#include "platform/fake/FakeProcessList.h"
#include "settings/ApplyOptions.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// Makes the file's folder when it is missing.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    return QDir().mkpath(QFileInfo(path).absolutePath()) && TestSupport::writeFile(path, bytes);
}

bool writeFileAt(const QString& path, const QByteArray& bytes, const QDateTime& modified)
{
    if (!writeFile(path, bytes))
        return false;
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(modified, QFileDevice::FileModificationTime);
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QStringList aheadColumn(const AlertList& list)
{
    QStringList cells;
    for (int row = 1; row < list.gridRowCount(); ++row)
        cells << list.cell(AlertList::Ahead, row);
    return cells;
}

const QDateTime kOld = TestSupport::at(2024, 1, 10, 12);
const QDateTime kNew = TestSupport::at(2025, 6, 1, 12);

// One run's settings over a temporary folder; the data folder "a/" is in use.
struct Fixture
{
    Fixture()
    {
        settings.dataFolder = settings.folderAtLoad = folder(QStringLiteral("a"));
        options.typedFolder = settings.dataFolder;
        options.desktop.programFolder = folder(QStringLiteral("prog"));
        options.desktop.autostartFolder = folder(QStringLiteral("autostart"));
        options.processes = &processes;
        options.copying = [this](bool busy) { copying << busy; };
        options.leavingFolder = [this](bool rowsChanged) {
            leaving << Leaving {settings.dataFolder, filesIn(folder(QStringLiteral("b"))), rowsChanged};
            return leaves;
        };
    }

    QString folder(const QString& name) const { return tmp.path() + QLatin1Char('/') + name + QLatin1Char('/'); }
    QString placed(QString text) const { return text.replace(QStringLiteral("<tmp>"), tmp.path()); }

    QTemporaryDir tmp;
    Settings settings;
    OptionsToApply options;
    FakeProcessList processes;
    QList<bool> copying;
    // What the settings and the new folder "b/" held when the folder was about to change.
    struct Leaving
    {
        QString dataFolder;
        QStringList filesInB;
        bool rowsChanged;
    };
    QList<Leaving> leaving;
    bool leaves = true;
};

} // namespace

class TestApplyOptions : public QObject
{
    Q_OBJECT

private slots:
    void defaultDaysAhead_data();
    void defaultDaysAhead();
    void relocation_data();
    void relocation();
    void autostart_data();
    void autostart();
    void controlsBecomeTheSettings();
};

void TestApplyOptions::defaultDaysAhead_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("newDefault");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("rowsChanged");
    // What leaving the data folder hears: the rows hold another number than before.
    QTest::addColumn<bool>("newNumbers");

    const QStringList cells {"30", "12", "abc", " 30", "", "0"};
    QTest::newRow("30 to 14") << true << 14 << cells << QStringList {"14", "12", "abc", "14", "", "0"} << 2 << true;
    QTest::newRow("30 to 0") << true << 0 << cells << QStringList {"0", "12", "abc", "0", "", "0"} << 2 << true;
    // Still marked changed; the cell with blanks gets the plain number.
    QTest::newRow("unchanged default") << true << 30 << cells << QStringList {"30", "12", "abc", "30", "", "0"} << 1
                                       << false;
    QTest::newRow("no list loaded") << false << 14 << cells << cells << 0 << false;
}

void TestApplyOptions::defaultDaysAhead()
{
    QFETCH(bool, loaded);
    QFETCH(int, newDefault);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(int, rowsChanged);
    QFETCH(bool, newNumbers);
    Fixture f;
    f.options.typedFolder = f.folder(QStringLiteral("b"));
    AlertList list;
    list.setGridRowCount(int(before.size()) + 1);
    for (int row = 1; row <= before.size(); ++row)
        list.setCell(AlertList::Ahead, row, before[row - 1]);
    QCOMPARE(f.settings.previousDaysAhead, 30);
    f.options.list = loaded ? &list : nullptr;
    f.options.daysAhead = newDefault;

    OptionsApplied applied = ApplyOptions(f.settings, f.options);
    QCOMPARE(aheadColumn(list), after);
    QCOMPARE(applied.listChanged, loaded);
    QCOMPARE(applied.rowsChanged, rowsChanged);
    QCOMPARE(f.settings.previousDaysAhead, newDefault);
    QCOMPARE(f.settings.daysAhead, newDefault);
    QVERIFY(applied.messages.isEmpty());
    QCOMPARE(f.leaving.size(), 1);
    QCOMPARE(f.leaving[0].rowsChanged, newNumbers);

    // The next apply starts from the new default: the rows that followed it move on, the others stay.
    f.options.daysAhead = 31;
    applied = ApplyOptions(f.settings, f.options);
    QStringList next = after;
    if (loaded)
        std::replace(next.begin(), next.end(), QString::number(newDefault), QStringLiteral("31"));
    QCOMPARE(aheadColumn(list), next);
    QCOMPARE(f.settings.previousDaysAhead, 31);
}

void TestApplyOptions::relocation_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("leaves");
    QTest::addColumn<QString>("dataFolder");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QStringList>("copied");
    QTest::addColumn<int>("notCopied");
    QTest::addColumn<bool>("leaving");

    const QStringList none;
    const QStringList both {"<tmp>/a/KalventoE!.dat", "<tmp>/a/KalventoE.trn"};
    QTest::newRow("moved with copy") << "<tmp>/b/" << true << true << "<tmp>/b/" << true << both << 0 << true;
    QTest::newRow("typed without the slash") << "<tmp>/b" << true << true << "<tmp>/b/" << true << both << 0 << true;
    QTest::newRow("moved without copy") << "<tmp>/b/" << false << true << "<tmp>/b/" << true << none << 0 << true;
    QTest::newRow("same folder with copy") << "<tmp>/a/" << true << true << "<tmp>/a/" << false << none << 0 << false;
    QTest::newRow("same folder without its slash")
        << "<tmp>/a" << true << true << "<tmp>/a/" << false << none << 0 << false;
    QTest::newRow("empty keeps the folder") << "" << true << true << "<tmp>/a/" << false << none << 0 << false;
    // The folder in use stays: a new folder with only some of the files would seem to have lost alerts.
    QTest::newRow("new folder cannot be made")
        << "<tmp>/blocked/b/" << true << true << "<tmp>/a/" << false << none << 3 << false;
    QTest::newRow("the folder in use cannot be left")
        << "<tmp>/b/" << true << false << "<tmp>/a/" << false << both << 0 << true;
}

void TestApplyOptions::relocation()
{
    QFETCH(QString, typed);
    QFETCH(bool, copy);
    QFETCH(bool, leaves);
    QFETCH(QString, dataFolder);
    QFETCH(bool, moved);
    QFETCH(QStringList, copied);
    QFETCH(int, notCopied);
    QFETCH(bool, leaving);
    Fixture f;
    const QString a = f.folder(QStringLiteral("a"));
    const QString b = f.folder(QStringLiteral("b"));
    QVERIFY(writeFileAt(a + "KalventoE.dat", "old data in a", kOld));
    QVERIFY(writeFileAt(a + "KalventoE!.dat", "older copy in a", kOld));
    QVERIFY(writeFileAt(a + "KalventoE.trn", "phrases in a", kNew));
    QVERIFY(writeFileAt(a + "KalventoE.csv", "csv", kNew));
    QVERIFY(writeFileAt(b + "KalventoE.dat", "newer data in b", kNew));
    QVERIFY(writeFile(f.tmp.path() + "/blocked", "a file, not a folder"));
    f.options.typedFolder = f.placed(typed);
    f.options.copyFiles = copy;
    f.leaves = leaves;
    for (QString& path : copied)
        path = f.placed(path);

    const OptionsApplied applied = ApplyOptions(f.settings, f.options);
    QCOMPARE(f.settings.dataFolder, f.placed(dataFolder));
    QCOMPARE(f.settings.folderAtLoad, f.settings.dataFolder);
    QCOMPARE(applied.folderMoved, moved);
    const bool asked = !f.options.typedFolder.isEmpty() && withTrailingSlash(f.options.typedFolder) != a;
    QCOMPARE(applied.refusedFolder, asked && !moved ? withTrailingSlash(f.options.typedFolder) : QString());
    QCOMPARE(applied.filesCopied, asked && copy);
    const QList<bool> busy = asked && copy ? QList<bool> {true, false} : QList<bool> {};
    QCOMPARE(f.copying, busy);
    QCOMPARE(applied.copied, copied);
    QCOMPARE(applied.notCopied.size(), notCopied);
    for (const QString& line : applied.notCopied)
        QVERIFY2(line.contains(QStringLiteral(" Not copied (error ")), qPrintable(line));
    QVERIFY(applied.messages.isEmpty());
    QCOMPARE(f.settings.copyOn, copy);

    // The folder in use is left once its files are copied, while the settings still name it.
    QCOMPARE(f.leaving.size(), leaving ? 1 : 0);
    if (leaving) {
        QCOMPARE(f.leaving[0].dataFolder, a);
        QCOMPARE(f.leaving[0].filesInB.size(), 1 + copied.size());
        QVERIFY(!f.leaving[0].rowsChanged);
    }

    // The newer copy in the new folder is kept; the old folder keeps its files.
    QCOMPARE(TestSupport::readFile(b + "KalventoE.dat"), QByteArray("newer data in b"));
    QCOMPARE(filesIn(a).size(), 4);
    QCOMPARE(filesIn(b).size(), 1 + copied.size());

    // Applying again moves nothing.
    f.copying.clear();
    f.leaving.clear();
    f.options.typedFolder = f.settings.dataFolder;
    const OptionsApplied again = ApplyOptions(f.settings, f.options);
    QVERIFY(!again.folderMoved && !again.filesCopied && again.refusedFolder.isEmpty());
    QVERIFY(f.copying.isEmpty() && f.leaving.isEmpty());
}

void TestApplyOptions::autostart_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("applied");

    const QStringList ours {"Kalvento.desktop", "Kalvento_Sched.desktop", "other.desktop"};
    QTest::newRow("on makes the entry") << true << false << QStringList() << QStringList {"Kalvento.desktop"} << true;
    QTest::newRow("on replaces the old entries")
        << true << false << ours << QStringList {"Kalvento.desktop", "other.desktop"} << true;
    QTest::newRow("off removes both entries") << false << false << ours << QStringList {"other.desktop"} << true;
    QTest::newRow("off with no entries") << false << false << QStringList() << QStringList() << true;
    QTest::newRow("on where the folder cannot be made") << true << true << QStringList() << QStringList() << false;
    // Removing entries that are not there is no error.
    QTest::newRow("off where the folder cannot be made") << false << true << QStringList() << QStringList() << true;
}

void TestApplyOptions::autostart()
{
    QFETCH(bool, on);
    QFETCH(bool, blocked);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(bool, applied);
    Fixture f;
    if (blocked) {
        QVERIFY(writeFile(f.tmp.path() + "/blocked", "a file, not a folder"));
        f.options.desktop.autostartFolder = f.tmp.path() + "/blocked/autostart/";
    }
    const QString autostart = f.options.desktop.autostartFolder;
    for (const QString& name : before)
        QVERIFY(writeFile(autostart + name, "[Desktop Entry]\n"));
    // A running companion scheduler is ended whichever way the flag goes; the program itself is not.
    QVERIFY(writeFile(f.options.desktop.companion(), "companion"));
    f.processes.add(40, f.options.desktop.program());
    f.processes.add(41, f.options.desktop.companion());
    f.options.startupOn = on;

    const OptionsApplied result = ApplyOptions(f.settings, f.options);
    QCOMPARE(result.autostartApplied, applied);
    QCOMPARE(result.messages.size(), applied ? 0 : 1);
    if (!applied)
        QVERIFY(!result.messages.first().isEmpty());
    QCOMPARE(f.settings.startupOn, on);
    QCOMPARE(filesIn(autostart), after);
    QCOMPARE(f.processes.terminated(), QList<qint64> {41});
    if (on && applied) {
        const QByteArray entry = TestSupport::readFile(autostart + "Kalvento.desktop");
        QVERIFY2(entry.contains("Exec=\"" + f.options.desktop.program().toUtf8() + "\" a\n"), entry.constData());
    }
}

void TestApplyOptions::controlsBecomeTheSettings()
{
    Fixture f;
    f.options.copyFiles = true;
    f.options.soundOn = false;
    f.options.shortDate = false;
    f.options.timerOn = true;
    f.options.autoUpdate = false;
    f.options.daysAfter = 0;
    f.options.daysAhead = 12;
    f.options.duration = 99;
    const Settings before = f.settings;
    const OptionsApplied applied = ApplyOptions(f.settings, f.options);
    const Settings& s = f.settings;
    QVERIFY(s.copyOn && !s.soundOn && !s.shortDate && s.timerOn && !s.autoUpdate && !s.startupOn);
    QCOMPARE(s.daysAfter, 0);
    QCOMPARE(s.daysAhead, 12);
    QCOMPARE(s.previousDaysAhead, 12);
    QCOMPARE(s.duration, 99);
    // What the other windows keep is left alone.
    QCOMPARE(s.fileName, before.fileName);
    QCOMPARE(s.top, before.top);
    QCOMPARE(s.editColWidths, before.editColWidths);
    QVERIFY(!applied.listChanged && !applied.folderMoved && applied.autostartApplied);
}

QTEST_GUILESS_MAIN(TestApplyOptions)
#include "tst_applyoptions.moc"
