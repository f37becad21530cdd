// Making a backup into a dated folder and restoring chosen files, driven through the windows.
#include "backup/Backup.h"
#include "backup/BackupReport.h"
#include "backup/LeesBackupForm.h"
#include "backup/SchrijfBackupForm.h"
#include "settings/Settings.h"
#include "support/Boom.h"
#include "support/BrowseForm.h"
#include "support/ClrBtn.h"
#include "support/DialogDriver.h"
#include "support/Fakes.h"
#include "support/MessageBox.h"
#include "support/RecordingSession.h"
#include "support/Records.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace TestSupport;

namespace {

struct Fixture
{
    explicit Fixture(Language language = Language::English)
        : language(language)
        , browse(language, store)
        , context {language, store, settings, clock, [this] { return &browse; }, recordNotices(notices), nullptr, &help,
              QStringLiteral("Kalvento_e.chm")}
    {
        settings.dataFolder = path("data/");
        QDir().mkpath(settings.dataFolder);
        QDir().mkpath(path("home"));
        QDir().mkpath(path("chosen"));
        mainWindow.setGeometry(100, 100, 700, 400);
        writeData("KalventoE.dat", "alerts");
        writeData("KalventoE.trn", "phrases");
        writeData("notes.txt", "not backed up");
    }

    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    void writeData(const QString& name, const QByteArray& bytes, int ageSeconds = 3600)
    {
        writeAged(settings.dataFolder + name, bytes, ageSeconds);
    }
    // A file last written `ageSeconds` before the fixture's clock.
    void writeAged(const QString& file, const QByteArray& bytes, int ageSeconds)
    {
        QVERIFY(writeFile(file, bytes));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(clock.now().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    }

    // The next browse window goes to the folder and confirms it, or cancels.
    void answerBrowse(const QString& folder, const QStringList& select = {}, bool ok = true)
    {
        whenShown(browse, [this, folder, select, ok] {
            browseEntry = browse.Boom1()->Directory();
            if (!folder.isEmpty())
                browse.Boom1()->GoToDirectory(folder);
            QListWidget* files = browse.FileListBox();
            files->clearSelection();
            for (int row = 0; row < files->count(); ++row)
                files->item(row)->setSelected(select.contains(files->item(row)->text()));
            browse.findChild<TClrBtn*>(QLatin1String(ok ? "BtnOk" : "BtnCancel"))->click();
        });
    }

    QString backupPath() const { return store.value(QLatin1String(Backup::kBackupPath)).toString(); }

    QTemporaryDir dir;
    // A home of its own: the start folder of a first backup depends on its last name (one with "-" is skipped).
    ScopedEnv home {"HOME", QFile::encodeName(dir.path() + QStringLiteral("/home"))};
    Language language;
    MemorySettingsStore store;
    Settings settings;
    FixedClock clock {at(2026, 12, 24, 9, 0)};
    // The run's alerts, for a restore that replaces them.
    AlertList list {language};
    LocaleDates dates = englishDates();
    SessionOver run {list, settings, clock, dates, language};
    QWidget mainWindow;
    TBrowseForm browse;
    QList<Notice> notices;
    QString browseEntry;
    TestSupport::RecordingHelp help;
    BackupContext context;
};

// The folder as LabelPath shows it (it may wrap after a slash).
QString labelPath(const BackupWindow& window)
{
    const QString shown = window.findChild<QLabel*>(QStringLiteral("LabelPath"))->text();
    if (QString(shown).remove(QChar(0x200b)) != window.pathText())
        return QStringLiteral("label and path differ: ") + shown;
    return window.pathText();
}

void click(QWidget& window, const char* button)
{
    window.findChild<TClrBtn*>(QLatin1String(button))->click();
}

} // namespace

using TestSupport::visible;

class TestBackupWindows : public QObject
{
    Q_OBJECT

private slots:
    void backupCopiesNewerFilesIntoTheDatedFolder();
    void backupTexts_data();
    void backupTexts();
    void cancelledBackup();
    void everyWayOutGivesTheNotice_data();
    void everyWayOutGivesTheNotice();
    void f1ShowsTheBackupPage_data();
    void f1ShowsTheBackupPage();
    void longReportStaysInAWindowOnTheScreen_data();
    void longReportStaysInAWindowOnTheScreen();
    void windowKeptOnTheScreen();
    void restoreReplacesTheChosenFiles();
    void restoreOfAFileThatCannotBeCopied();
    void restoreReadsTheRunsFilesAgain_data();
    void restoreReadsTheRunsFilesAgain();
};

void TestBackupWindows::backupCopiesNewerFilesIntoTheDatedFolder()
{
    Fixture f;
    TSchrijfBackupForm form(f.context, &f.mainWindow);
    const QString dated = f.path("chosen/Kalvento/2026-12-24/");
    const QString dat = f.settings.dataFolder + "KalventoE.dat";
    const QString trn = f.settings.dataFolder + "KalventoE.trn";

    // First backup: the folder choice opens at the home folder.
    f.answerBrowse(f.path("chosen"));
    form.Start();
    QCOMPARE(f.browseEntry, f.path("home/"));
    QVERIFY(form.isVisible());
    QCOMPARE(labelPath(form), dated);
    QCOMPARE(f.backupPath(), dated);
    click(form, "BtnOK");
    QVERIFY(!form.isVisible());
    QCOMPARE(readFile(dated + "KalventoE.dat"), QByteArray("alerts"));
    QCOMPARE(readFile(dated + "KalventoE.trn"), QByteArray("phrases"));
    QVERIFY(!QFile::exists(dated + "notes.txt"));
    QCOMPARE(readFile(dated + "Kalvento.lst"), (dat + "\r\n" + trn + "\r\n").toUtf8());
    QCOMPARE(f.notices.size(), 1);
    QCOMPARE(f.notices[0].first, "Next files have been Backed Up in the folder " + dated + ":\r\n");
    QCOMPARE(f.notices[0].second, "- " + dat + ",\r\n- " + trn + ",\r\n");
    QCOMPARE(f.notices[0].over, f.mainWindow.frameGeometry());
    QCOMPARE(f.notices[0].milliseconds, 10000);

    // Second backup the same day: it opens at the Kalvento folder, and choosing that as it is nests nothing.
    QVERIFY(writeFile(dated + "Kalvento.lst", "first run"));
    f.answerBrowse(QString());
    form.Start();
    QCOMPARE(f.browseEntry, f.path("chosen/Kalvento/"));
    QCOMPARE(labelPath(form), dated);
    click(form, "BtnOK");
    QCOMPARE(f.notices.size(), 2);
    QCOMPARE(f.notices[1].first, "No newer versions of your files in " + dated + " have been found.");
    QCOMPARE(f.notices[1].second, QString());
    QCOMPARE(readFile(dated + "Kalvento.lst"), QByteArray("first run"));
    QVERIFY(form.messages().isEmpty());

    // A file changed since is copied again, and only that one is reported and listed.
    f.writeData("KalventoE.trn", "phrases, changed", 0);
    f.answerBrowse(QString());
    form.Start();
    click(form, "BtnOK");
    QCOMPARE(readFile(dated + "KalventoE.trn"), QByteArray("phrases, changed"));
    QCOMPARE(f.notices.last().second, "- " + trn + ",\r\n");
    QCOMPARE(form.messages(), QStringList {trn});
    QCOMPARE(readFile(dated + "Kalvento.lst"), (trn + "\r\n").toUtf8());

    // A link planted as the list is replaced, not written through.
    const QString outside = f.path("outside.txt");
    QVERIFY(writeFile(outside, "keep me"));
    QVERIFY(QFile::remove(dated + "Kalvento.lst"));
    QVERIFY(QFile::link(outside, dated + "Kalvento.lst"));
    f.writeAged(dated + "KalventoE.trn", "phrases, changed", 60);
    f.answerBrowse(QString());
    form.Start();
    click(form, "BtnOK");
    QCOMPARE(readFile(outside), QByteArray("keep me"));
    QVERIFY(!QFileInfo(dated + "Kalvento.lst").isSymLink());
    QCOMPARE(readFile(dated + "Kalvento.lst"), (trn + "\r\n").toUtf8());
}

void TestBackupWindows::backupTexts_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("browseCaption");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("first");

    QTest::newRow("English") << Language::English << "Kalvento - Create Backup"
                             << "Kalvento - Make Backup"
                             << "Select the Path and click OK,\r\nthe current Date will be added."
                             << "Cancel"
                             << "Next files have been Backed Up in the folder ";
    QTest::newRow("Dutch") << Language::Dutch << "Kalvento - Maken van Backup"
                           << "Kalvento - Maak backup"
                           << "Selecteer de map en klik op OK,\n\rde huidige Datum wordt toegevoegd."
                           << "Annuleren"
                           << "Van de volgende bestanden zijn Backups gemaakt in de map ";
}

void TestBackupWindows::backupTexts()
{
    QFETCH(Language, language);
    QFETCH(QString, caption);
    QFETCH(QString, browseCaption);
    QFETCH(QString, heading);
    QFETCH(QString, cancel);
    QFETCH(QString, first);

    Fixture f(language);
    TSchrijfBackupForm form(f.context, &f.mainWindow);
    QString shownCaption, shownHeading;
    whenShown(f.browse, [&] {
        shownCaption = f.browse.windowTitle();
        shownHeading = f.browse.HeadingText();
        f.browse.Boom1()->GoToDirectory(f.path("chosen"));
        f.browse.findChild<TClrBtn*>(QStringLiteral("BtnOk"))->click();
    });
    form.Start();
    QCOMPARE(shownCaption, browseCaption);
    QCOMPARE(shownHeading, heading);
    QCOMPARE(form.windowTitle(), caption);
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
        QStringLiteral("De backup wordt in de volgende map geschreven:"));
    QCOMPARE(visible(form.findChild<TClrBtn*>(QStringLiteral("BtnCancel"))->text()), cancel);
    click(form, "BtnOK");
    QVERIFY(f.notices.last().first.startsWith(first));
}

void TestBackupWindows::cancelledBackup()
{
    Fixture f;
    TSchrijfBackupForm form(f.context, &f.mainWindow);
    // Cancel in the folder choice: nothing made, nothing stored.
    f.answerBrowse(f.path("chosen"), {}, false);
    form.Start();
    QVERIFY(!form.isVisible());
    QCOMPARE(f.store.kind(QLatin1String(Backup::kBackupPath)), SettingsStore::Kind::Missing);
    QVERIFY(!QFileInfo::exists(f.path("chosen/Kalvento")));
    QVERIFY(f.notices.isEmpty());

    // Cancel in the window: the dated folder stays, empty, and the notice says so.
    f.answerBrowse(f.path("chosen"));
    form.Start();
    click(form, "BtnCancel");
    QVERIFY(!form.isVisible());
    QVERIFY(QDir(f.path("chosen/Kalvento/2026-12-24")).isEmpty());
    QCOMPARE(f.notices.size(), 1);
    QCOMPARE(f.notices[0].first, QStringLiteral("No files have been backed up."));
}

void TestBackupWindows::everyWayOutGivesTheNotice_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QString>("way"); // "cancel", "escape" or "close"
    QTest::addColumn<QString>("notice");
    for (const char* way : {"cancel", "escape", "close"}) {
        QTest::addRow("backup, %s", way) << Language::English << false << way << "No files have been backed up.";
        QTest::addRow("restore, %s", way) << Language::English << true << way << "No files have been restored";
    }
    QTest::newRow("Dutch backup, escape") << Language::Dutch << false << "escape"
                                          << "Er is geen backup gemaakt.";
    QTest::newRow("Dutch restore, close") << Language::Dutch << true << "close"
                                          << "Er zijn geen bestanden hersteld";
}

void TestBackupWindows::everyWayOutGivesTheNotice()
{
    QFETCH(Language, language);
    QFETCH(bool, restore);
    QFETCH(QString, way);
    QFETCH(QString, notice);
    Fixture f(language);
    const QString backup = f.path("chosen/Kalvento/2026-12-20/");
    QVERIFY(QDir().mkpath(backup));
    QVERIFY(writeFile(backup + "KalventoE.dat", "alerts of the backup"));
    f.store.setText(QLatin1String(Backup::kBackupPath), backup);
    TSchrijfBackupForm backupForm(f.context, &f.mainWindow);
    TLeesBackupForm restoreForm(f.context, &f.mainWindow);
    BackupWindow& form = restore ? static_cast<BackupWindow&>(restoreForm) : backupForm;
    if (restore) {
        f.answerBrowse(QString(), {"KalventoE.dat"});
        restoreForm.Start();
    } else {
        f.answerBrowse(f.path("chosen"));
        backupForm.Start();
    }
    QVERIFY(form.isVisible());
    if (way == "cancel") {
        click(form, "BtnCancel");
    } else if (way == "escape") {
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_Escape);
    } else {
        form.close();
    }
    QVERIFY(!form.isVisible());
    QCOMPARE(f.notices.size(), 1);
    QCOMPARE(f.notices[0].first, notice);
    QVERIFY(!restoreForm.restored());
    QCOMPARE(readFile(f.settings.dataFolder + "KalventoE.dat"), QByteArray("alerts"));
    QVERIFY(!QFile::exists(f.path("chosen/Kalvento/2026-12-24/KalventoE.dat")));
}

void TestBackupWindows::f1ShowsTheBackupPage_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("make backup") << false;
    QTest::newRow("restore") << true;
}

void TestBackupWindows::f1ShowsTheBackupPage()
{
    QFETCH(bool, restore);
    Fixture f;
    f.store.setText(QLatin1String(Backup::kBackupPath), f.path("chosen/"));
    TSchrijfBackupForm backupForm(f.context, &f.mainWindow);
    TLeesBackupForm restoreForm(f.context, &f.mainWindow);
    BackupWindow& form = restore ? static_cast<BackupWindow&>(restoreForm) : backupForm;
    whenShown(f.browse, [&f] {
        QApplication::setActiveWindow(&f.browse);
        QVERIFY(QTest::qWaitForWindowActive(&f.browse));
        QTest::keyClick(f.browse.Boom1(), Qt::Key_F1);
        f.browse.findChild<TClrBtn*>(QStringLiteral("BtnOk"))->click();
    });
    if (restore)
        restoreForm.Start();
    else
        backupForm.Start();
    QVERIFY(form.isVisible());
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(form.findChild<TClrBtn*>(QStringLiteral("BtnOK")), Qt::Key_F1);
    QCOMPARE(f.help.topics, (QList<int> {80000, 80000}));
    QCOMPARE(f.help.files, (QStringList {"Kalvento_e.chm", "Kalvento_e.chm"}));
    form.reject();
}

void TestBackupWindows::longReportStaysInAWindowOnTheScreen_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("window");
    QTest::newRow("2 files: timed notice") << 2 << false;
    // The heading and a line per file.
    QTest::newRow("11 files: timed notice") << 11 << false;
    QTest::newRow("12 files: window") << 12 << true;
    QTest::newRow("49 files: window") << 49 << true;
}

void TestBackupWindows::longReportStaysInAWindowOnTheScreen()
{
    QFETCH(int, files);
    QFETCH(bool, window);
    Fixture f;
    QFile::remove(f.settings.dataFolder + "KalventoE.dat");
    QFile::remove(f.settings.dataFolder + "KalventoE.trn");
    for (int i = 1; i <= files; ++i)
        f.writeData(QStringLiteral("Alerts of a long backup run %1.dat").arg(i, 2, 10, QLatin1Char('0')), "alerts");
    // The main window stands low on the screen, where a tall notice over it would run off the screen.
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    f.mainWindow.setGeometry(area.left() + 40, area.bottom() - 150, 500, 120);
    TSchrijfBackupForm form(f.context, &f.mainWindow);
    f.answerBrowse(f.path("chosen"));
    form.Start();
    click(form, "BtnOK");
    QCOMPARE(form.messages().size(), files);

    auto* report = f.mainWindow.findChild<BackupReport*>();
    QCOMPARE(bool(report), window);
    QCOMPARE(f.notices.size(), window ? 0 : 1);
    if (!window)
        return;
    QVERIFY(report->isVisible());
    QCOMPARE(report->windowTitle(), QStringLiteral("Kalvento - Create Backup"));
    const QStringList lines = report->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), files + 1);
    QCOMPARE(lines.first(), "Next files have been Backed Up in the folder " + f.backupPath() + ":");
    for (const QString& copied : form.messages())
        QVERIFY2(lines.contains("- " + copied + ","), qPrintable(copied));
    QVERIFY(area.contains(report->frameGeometry()));
    if (files == 49) {
        // Taller than the screen: the text scrolls.
        QVERIFY(report->findChild<QPlainTextEdit*>()->verticalScrollBar()->maximum() > 0);
        const QString shots = qEnvironmentVariable("KALVENTO_SHOTS");
        if (!shots.isEmpty() && QDir().mkpath(shots))
            QVERIFY(report->grab().save(shots + QStringLiteral("/long-backup-report.png")));
    }
    // No timer ends it: OK does.
    const QPointer<BackupReport> guard(report);
    report->findChild<TClrBtn*>(QStringLiteral("BtnOK"))->click();
    QTRY_VERIFY(!guard);
}

void TestBackupWindows::windowKeptOnTheScreen()
{
    Fixture f;
    // A main window that reaches past the screen's bottom right corner.
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    f.mainWindow.setGeometry(area.right() - 100, area.bottom() - 50, 700, 400);
    TSchrijfBackupForm form(f.context, &f.mainWindow);
    f.answerBrowse(f.path("chosen"));
    form.Start();
    QVERIFY(form.isVisible());
    QVERIFY(area.contains(form.frameGeometry()));
    form.reject();
}

void TestBackupWindows::restoreReplacesTheChosenFiles()
{
    Fixture f;
    const QString backup = f.path("chosen/Kalvento/2026-12-20/");
    QVERIFY(QDir().mkpath(backup));
    f.writeAged(backup + "KalventoE.dat", "alerts of the backup", 4 * 86400);
    f.writeAged(backup + "KalventoE.trn", "phrases of the backup", 4 * 86400);
    f.writeAged(backup + "Kalvento.lst", "list", 4 * 86400);
    f.store.setText(QLatin1String(Backup::kBackupPath), backup);
    // The data folder's own copies are newer: a restore replaces them all the same.
    f.writeData("KalventoE.dat", "newer alerts", 0);

    TLeesBackupForm form(f.context, &f.mainWindow);
    f.answerBrowse(QString(), {"KalventoE.dat", "KalventoE.trn"});
    form.Start();
    QCOMPARE(f.browseEntry, backup);
    QVERIFY(f.browse.FileMode());
    QVERIFY(form.isVisible());
    QCOMPARE(form.windowTitle(), QStringLiteral("Kalvento - Restore from Backup"));
    QVERIFY(labelPath(form).startsWith(backup));
    const QRect frame = form.frameGeometry();
    click(form, "BtnOK");
    QVERIFY(!form.isVisible());
    QVERIFY(form.restored());
    QCOMPARE(readFile(f.settings.dataFolder + "KalventoE.dat"), QByteArray("alerts of the backup"));
    QCOMPARE(readFile(f.settings.dataFolder + "KalventoE.trn"), QByteArray("phrases of the backup"));
    QVERIFY(!QFile::exists(f.settings.dataFolder + "Kalvento.lst"));
    QCOMPARE(f.notices.size(), 1);
    QCOMPARE(f.notices[0].first,
        "Next files have been restored:\r\n- " + f.settings.dataFolder + "KalventoE.dat,\r\n- " + f.settings.dataFolder
            + "KalventoE.trn,\r\n");
    QCOMPARE(f.notices[0].over, frame);
    QCOMPARE(f.store.value(QLatin1String(Backup::kBackupPath)).toString(), backup);

    // Cancel in the restore window.
    f.answerBrowse(QString(), {"Kalvento.lst"});
    form.Start();
    click(form, "BtnCancel");
    QVERIFY(!QFile::exists(f.settings.dataFolder + "Kalvento.lst"));
    QCOMPARE(f.notices.last().first, QStringLiteral("No files have been restored"));
}

void TestBackupWindows::restoreOfAFileThatCannotBeCopied()
{
    Fixture f(Language::Dutch);
    const QString backup = f.path("backup/");
    QVERIFY(QDir().mkpath(backup));
    QVERIFY(writeFile(backup + "KalventoN.dat", "alerts"));
    f.store.setText(QLatin1String(Backup::kBackupPath), backup);
    // A folder of that name in the data folder cannot be replaced by a file.
    QVERIFY(QDir().mkpath(f.settings.dataFolder + "KalventoN.dat"));

    TLeesBackupForm form(f.context, &f.mainWindow);
    f.answerBrowse(QString(), {"KalventoN.dat"});
    form.Start();
    QCOMPARE(form.windowTitle(), QStringLiteral("Kalvento - Herstellen van Backup"));
    click(form, "BtnOK");
    QVERIFY(!form.restored());
    QCOMPARE(f.notices.last().first, QStringLiteral("Er zijn geen bestanden hersteld"));
}

void TestBackupWindows::restoreReadsTheRunsFilesAgain_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("restore"); // "dat", "trn" or "other"
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<int>("answer"); // NoButton: no question
    QTest::addColumn<QString>("shown"); // the alert the run shows afterwards
    QTest::addColumn<QString>("dataFile"); // what the data folder's data file holds afterwards

    const int none = QMessageBox::NoButton;
    QTest::newRow("data file") << Language::English << "dat" << false << none << "backup alert"
                               << "backup alert";
    QTest::newRow("data file, changes dropped")
        << Language::English << "dat" << true << int(QMessageBox::No) << "backup alert"
        << "backup alert";
    QTest::newRow("data file, changes dropped, Dutch")
        << Language::Dutch << "dat" << true << int(QMessageBox::No) << "backup alert"
        << "backup alert";
    QTest::newRow("phrase table, changes saved")
        << Language::English << "trn" << true << int(QMessageBox::Yes) << "changed alert"
        << "changed alert";
    QTest::newRow("phrase table, changes dropped")
        << Language::English << "trn" << true << int(QMessageBox::No) << "own alert"
        << "own alert";
    QTest::newRow("cancelled: nothing restored")
        << Language::English << "dat" << true << int(QMessageBox::Cancel) << "changed alert"
        << "own alert";
    QTest::newRow("another file") << Language::English << "other" << true << none << "changed alert"
                                  << "own alert";
}

void TestBackupWindows::restoreReadsTheRunsFilesAgain()
{
    QFETCH(Language, language);
    QFETCH(QString, restore);
    QFETCH(bool, unsaved);
    QFETCH(int, answer);
    QFETCH(QString, shown);
    QFETCH(QString, dataFile);
    Fixture f(language);
    const QString base = language == Language::Dutch ? QStringLiteral("KalventoN") : QStringLiteral("KalventoE");
    const QString data = f.settings.dataFolder;
    const QString backup = f.path("backup/");
    QVERIFY(QDir().mkpath(backup));
    const QByteArray own = record("EY", QDate(2026, 12, 25), "own alert");
    QVERIFY(writeFile(data + base + ".dat", own));
    QVERIFY(writeFile(data + base + ".trn", phraseTableFile("data folder")));
    QVERIFY(writeFile(backup + base + ".dat", record("EY", QDate(2026, 12, 25), "backup alert")));
    QVERIFY(writeFile(backup + base + ".trn", phraseTableFile("backup")));
    QVERIFY(writeFile(backup + "Other.dat", record("EY", QDate(2026, 12, 25), "other alert")));
    f.store.setText(QLatin1String(Backup::kBackupPath), backup);
    AlertSession& session = f.run.session;
    TestSupport::SessionRecorder ui {session};
    session.load(data, base + ".dat");
    if (unsaved) {
        f.list.setCell(AlertList::Message, 1, QStringLiteral("changed alert"));
        session.markChanged();
        session.computeDue();
    }
    f.context.session = &session;
    const QString name = restore == QLatin1String("other") ? QStringLiteral("Other.dat") : base + '.' + restore;

    TLeesBackupForm form(f.context, &f.mainWindow);
    f.answerBrowse(QString(), {name});
    form.Start();
    MessageBox::clearNextAnswers();
    // An answer that no question takes stays.
    MessageBox::setNextAnswer(
        answer == QMessageBox::NoButton ? QMessageBox::Ignore : QMessageBox::StandardButton(answer));
    click(form, "BtnOK");
    QCOMPARE(MessageBox::pendingAnswers(), answer == QMessageBox::NoButton ? 1 : 0);
    if (answer != QMessageBox::NoButton) {
        const bool nl = language == Language::Dutch;
        QCOMPARE(MessageBox::lastTitle(), form.windowTitle());
        QCOMPARE(MessageBox::lastText(),
            nl ? QStringLiteral("Uw gegevens hebben wijzigingen die nog niet bewaard zijn.\nWilt u ze in de map voor "
                                "uw gegevens bewaren voordat de bestanden worden hersteld? Bij Nee vervallen de "
                                "wijzigingen.")
               : QStringLiteral(
                   "Your Data has changes that have not been saved.\nDo you want to save them in the "
                   "folder for your Data before the files are restored? With No the changes are dropped."));
    }
    MessageBox::clearNextAnswers();
    QVERIFY(ui.errors.isEmpty());

    const bool restored = answer != QMessageBox::Cancel;
    const bool reread = restored && restore != QLatin1String("other");
    QCOMPARE(form.restored(), restored);
    QCOMPARE(f.notices.size(), 1);
    const QString sentence = language == Language::Dutch ? QStringLiteral("De waarschuwingen zijn opnieuw gelezen.")
                                                         : QStringLiteral("The alerts have been read again.");
    if (restored) {
        QCOMPARE(f.notices[0].first,
            (language == Language::Dutch ? QStringLiteral("De volgende bestanden zijn hersteld:\r\n- ")
                                         : QStringLiteral("Next files have been restored:\r\n- "))
                + data + name + ",\r\n" + (reread ? sentence : QString()));
        QCOMPARE(readFile(data + name), readFile(backup + name));
    } else {
        QCOMPARE(f.notices[0].first, QStringLiteral("No files have been restored"));
    }
    QVERIFY2(f.run.memo.texts().join('|').contains(shown), qPrintable(f.run.memo.texts().join('|')));
    QVERIFY(readFile(data + base + ".dat").contains(dataFile.toLatin1()));
    // Nothing of what the run holds is due to be saved over what was just restored.
    QCOMPARE(session.hasUnsavedChanges(), !reread);
}

QTEST_MAIN(TestBackupWindows)
#include "tst_backupwindows.moc"
