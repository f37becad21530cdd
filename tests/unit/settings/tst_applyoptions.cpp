// Applying the options without a window: the default days ahead over the list, relocation of the data
// folder with and without its files, the autostart entry and the flags.
#include "model/AlertList.h"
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
    }

    QString folder(const QString& name) const { return tmp.path() + QLatin1Char('/') + name + QLatin1Char('/'); }
    QString placed(QString text) const { return text.replace(QStringLiteral("<tmp>"), tmp.path()); }

    QTemporaryDir tmp;
    Settings settings;
    OptionsToApply options;
    FakeProcessList processes;
    QList<bool> copying;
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

    const QStringList cells {"30", "12", "abc", " 30", "", "0"};
    QTest::newRow("30 to 14") << true << 14 << cells << QStringList {"14", "12", "abc", "14", "", "0"} << 2;
    QTest::newRow("30 to 0") << true << 0 << cells << QStringList {"0", "12", "abc", "0", "", "0"} << 2;
    // Still marked changed; the cell with blanks gets the plain number.
    QTest::newRow("unchanged default") << true << 30 << cells << QStringList {"30", "12", "abc", "30", "", "0"} << 1;
    QTest::newRow("no list loaded") << false << 14 << cells << cells << 0;
}

void TestApplyOptions::defaultDaysAhead()
{
    QFETCH(bool, loaded);
    QFETCH(int, newDefault);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(int, rowsChanged);
    Fixture f;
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
    QTest::addColumn<QString>("dataFolder");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QStringList>("copied");
    QTest::addColumn<int>("notCopied");

    const QStringList none;
    QTest::newRow("moved with copy") << "<tmp>/b/" << true << "<tmp>/b/" << true
                                     << QStringList {"<tmp>/a/KalventoE!.dat", "<tmp>/a/KalventoE.trn"} << 0;
    QTest::newRow("typed without the slash") << "<tmp>/b" << true << "<tmp>/b/" << true
                                             << QStringList {"<tmp>/a/KalventoE!.dat", "<tmp>/a/KalventoE.trn"} << 0;
    QTest::newRow("moved without copy") << "<tmp>/b/" << false << "<tmp>/b/" << true << none << 0;
    QTest::newRow("same folder with copy") << "<tmp>/a/" << true << "<tmp>/a/" << false << none << 0;
    QTest::newRow("same folder without its slash") << "<tmp>/a" << true << "<tmp>/a/" << false << none << 0;
    QTest::newRow("empty keeps the folder") << "" << true << "<tmp>/a/" << false << none << 0;
    // The new folder is taken all the same; no message is shown.
    QTest::newRow("new folder cannot be made") << "<tmp>/blocked/b/" << true << "<tmp>/blocked/b/" << true << none << 3;
}

void TestApplyOptions::relocation()
{
    QFETCH(QString, typed);
    QFETCH(bool, copy);
    QFETCH(QString, dataFolder);
    QFETCH(bool, moved);
    QFETCH(QStringList, copied);
    QFETCH(int, notCopied);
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
    for (QString& path : copied)
        path = f.placed(path);

    const OptionsApplied applied = ApplyOptions(f.settings, f.options);
    QCOMPARE(f.settings.dataFolder, f.placed(dataFolder));
    QCOMPARE(f.settings.folderAtLoad, f.settings.dataFolder);
    QCOMPARE(applied.folderMoved, moved);
    QCOMPARE(applied.filesCopied, moved && copy);
    const QList<bool> busy = moved && copy ? QList<bool> {true, false} : QList<bool> {};
    QCOMPARE(f.copying, busy);
    QCOMPARE(applied.copied, copied);
    QCOMPARE(applied.notCopied.size(), notCopied);
    for (const QString& line : applied.notCopied)
        QVERIFY2(line.contains(QStringLiteral(" Not copied (error ")), qPrintable(line));
    QVERIFY(applied.messages.isEmpty());
    QCOMPARE(f.settings.copyOn, copy);

    // The newer copy in the new folder is kept; the old folder keeps its files.
    QCOMPARE(TestSupport::readFile(b + "KalventoE.dat"), QByteArray("newer data in b"));
    QCOMPARE(filesIn(a).size(), 4);
    if (f.settings.dataFolder == b)
        QCOMPARE(filesIn(b).size(), 1 + copied.size());

    // Applying again moves nothing.
    f.copying.clear();
    const OptionsApplied again = ApplyOptions(f.settings, f.options);
    QVERIFY(!again.folderMoved && !again.filesCopied && f.copying.isEmpty());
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
