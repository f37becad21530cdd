// The main window: the start-up run, the alert display, the toolbar, the shut-off timer and closing.
#include "app/AlertMemo.h"
#include "app/MainForm.h"
#include "app/MessageForm.h"
#include "edit/CalendarDlg.h"
#include "edit/EditForm.h"
#include "edit/PrintForm.h"
#include "edit/PropForm.h"
#include "engine/TranslateForm.h"
#include "engine/WordOrderForm.h"
#include "model/DataFile.h"
#include "model/DateText.h"
#include "settings/OptionsForm.h"
#include "support/DialogDriver.h"
#include "support/Fakes.h"
#include "support/FileDialog.h"
#include "support/MessageBox.h"
#include "support/Records.h"
#include "support/TestSupport.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace TestSupport;

namespace {

struct Alert
{
    int offsetDays; // of the first date from today
    const char* when;
    int ahead;
    const char* message;
};

// One program run over its own folders, clock and settings.
struct Run
{
    explicit Run(Language language = Language::English)
        : language(language)
        , dates(language == Language::Dutch ? dutchDates() : englishDates())
        , list(language)
    {
        programFolder = dir.filePath("program/");
        dataFolder = dir.filePath("data/");
        QDir().mkpath(programFolder);
        QDir().mkpath(dataFolder);
        writeFile(programFolder + "Kalvento_e.chm", "help");
        writeFile(programFolder + "Kalvento_n.chm", "help");
        settings.dataFolder = dataFolder;
        settings.fileName = Settings::defaultDataFileName(language);
        settings.autoUpdate = false;
    }

    QString dataFile() const { return dataFolder + settings.fileName; }

    void writeAlerts(const QList<Alert>& alerts, const QString& path = {})
    {
        AlertList rows(language);
        rows.setGridRowCount(static_cast<int>(alerts.size()) + 1);
        int row = 1;
        for (const Alert& a : alerts) {
            rows.setCell(AlertList::FirstDate, row, dates.formatShort(clock.now().date().addDays(a.offsetDays)));
            rows.setCell(AlertList::When, row, QString::fromLatin1(a.when));
            rows.setCell(AlertList::Ahead, row, QString::number(a.ahead));
            rows.setCell(AlertList::Message, row, QString::fromLatin1(a.message));
            ++row;
        }
        QVERIFY(writeDataFile(path.isEmpty() ? dataFile() : path, rows, dates, language));
    }

    TMainForm& start(const QStringList& arguments = {})
    {
        // The window takes the alert box as its child.
        AlertMemo& alertBox = *memo.release();
        TMainForm::Core core {
            session, alertBox, settings, store, clock, dates, language, help, sound, programFolder, arguments};
        form = std::make_unique<TMainForm>(core);
        messages = std::make_unique<TMessageForm>(form->palette().color(QPalette::Window));
        form->setMessageForm(messages.get());
        return *form;
    }

    // Shows the window and waits for the start-up run.
    bool show()
    {
        QSignalSpy finished(form.get(), &TMainForm::startupFinished);
        QSignalSpy ended(form.get(), &TMainForm::endRequested);
        form->show();
        return QTest::qWaitFor([&] { return !finished.isEmpty() || !ended.isEmpty(); }, 5000);
    }

    template <typename T> T* find(const char* name) const { return form->findChild<T*>(QLatin1String(name)); }

    QTemporaryDir dir;
    Language language;
    LocaleDates dates;
    AlertList list;
    PhraseTable phrases;
    Settings settings;
    MemorySettingsStore store;
    FixedClock clock {at(2026, 12, 24, 9, 0)};
    std::unique_ptr<AlertMemo> memo = std::make_unique<AlertMemo>();
    AlertSession session {{list, phrases, settings, store, clock, dates, language, *memo}};
    RecordingHelp help;
    FakeSoundPlayer sound;
    QString programFolder, dataFolder;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TMessageForm> messages;
};

} // namespace

class TestMainForm : public QObject
{
    Q_OBJECT

private slots:
    void showsAlertsInTheirColours();
    void toolbar_data();
    void toolbar();
    void nothingDue_data();
    void nothingDue();
    void fanfare_data();
    void fanfare();
    void shutOffTimerClosesAfterItsTicks();
    void pauseStopsAndResumes_data();
    void pauseStopsAndResumes();
    void timerOffHidesTheGauge();
    void rightClickShowsHelpTopics();
    void f1ShowsTheTopicOfTheFocus();
    void closingSavesUnsavedChanges();
    void savingForTheSessionEndKeepsTheWindow();
    void secondWindowOnTheFolderEnds();
    void closingAsksBeforeSavingOverAChangedFile_data();
    void closingAsksBeforeSavingOverAChangedFile();
    void readOpensTheChosenFile();
    void readAfterAFailedSaveKeepsTheList();
    void missingDataFileAsksForOne();
    void dataFileLeftAsItsCopyIsPutBack();
    void missingHelpFileIsReported();
    void layoutRules();
    void dateLabelFollowsTheDayAndStaysReadable();
    void wordOrderSamplesTakeTheListsColourFlag_data();
    void wordOrderSamplesTakeTheListsColourFlag();
    void newDataFolderIsSeeded();
    void optionsChangeTheRun();
    void editedAlertsAreShownAndSaved();
    void updateTimerRunsTheSilentCheckOnce_data();
    void updateTimerRunsTheSilentCheckOnce();
    void missedAlertsAtStart_data();
    void missedAlertsAtStart();
    void newDayWhileOpen();
};

void TestMainForm::showsAlertsInTheirColours()
{
    Run run;
    run.writeAlerts({{3, "O", 5, "coming"}, {-2, "O", 5, "past"}, {0, "EY", 2, "today"}});
    run.start();
    QVERIFY(run.show());

    AlertMemo* memo = run.find<AlertMemo>("AlertMemo");
    QVERIFY(memo);
    QCOMPARE(memo->alertLineCount(), 3);
    QVERIFY(memo->lineText(0).contains("past"));
    QVERIFY(memo->lineText(1).contains("today"));
    QVERIFY(memo->lineText(2).contains("coming"));
    QCOMPARE(memo->lineColour(0), QColor(0, 0, 255));
    QCOMPARE(memo->lineColour(1), QColor(255, 0, 0));
    QCOMPARE(memo->lineColour(2), QColor(0, 128, 0));
    QCOMPARE(memo->caretLine(), 0);

    QCOMPARE(run.find<QLabel>("DateLabel")->text(), QStringLiteral("24-12-2026, week 52"));
    QCOMPARE(run.form->windowTitle(), QStringLiteral("Kalvento, version 2.21c [KalventoE.dat]"));
    QVERIFY(run.session.isLoaded());
    QVERIFY(!run.find<QToolButton>("SpeedSave")->isEnabled());
    // A picture to look at, made only when asked for.
    if (const QString folder = qEnvironmentVariable("KALVENTO_SCREENSHOTS"); !folder.isEmpty())
        QVERIFY(run.form->grab().save(folder + "/kalvento-mainform.png"));
}

void TestMainForm::toolbar_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("hints");

    QTest::newRow("English") << int(Language::English)
                             << QStringList {"Read Data", "Edit Data", "Change word order", "Save Data", "Backup",
                                    "Options", "Update Kalvento", "Information", "Exit Kalvento"};
    QTest::newRow("Dutch") << int(Language::Dutch)
                           << QStringList {"Lees Gegevens", "Wijzig Gegevens", "Wijzig woordvolgorde",
                                  "Bewaar Gegevens", "Backup", "Voorkeuren", "Update Kalvento", "Informatie",
                                  "Verlaat Kalvento"};
}

void TestMainForm::toolbar()
{
    QFETCH(int, language);
    QFETCH(QStringList, hints);

    Run run(static_cast<Language>(language));
    run.writeAlerts({{0, "ED", 0, "daily"}});
    run.start();
    QCOMPARE(run.form->windowTitle(),
        language == int(Language::Dutch) ? QStringLiteral("Kalvento - versie 2.21c")
                                         : QStringLiteral("Kalvento - version 2.21c"));
    QVERIFY(run.show());

    const char* names[] = {"SpeedRead", "SpeedEdit", "SpeedTrans", "SpeedSave", "SpeedBackup", "SpeedOptions",
        "SpeedUpdate", "SpeedInfo", "SpeedExit"};
    int previousX = -1;
    for (int i = 0; i < 9; ++i) {
        auto* button = run.find<QToolButton>(names[i]);
        QVERIFY2(button, names[i]);
        QCOMPARE(button->toolTip(), hints[i]);
        QVERIFY(button->isVisible());
        QVERIFY(!button->icon().isNull());
        QVERIFY(button->x() > previousX);
        previousX = button->x();
    }
    // Only reading and leaving work until their windows exist; saving waits for changes.
    QVERIFY(run.find<QToolButton>("SpeedRead")->isEnabled());
    QVERIFY(run.find<QToolButton>("SpeedExit")->isEnabled());
    for (const char* name :
        {"SpeedEdit", "SpeedTrans", "SpeedSave", "SpeedBackup", "SpeedOptions", "SpeedUpdate", "SpeedInfo"})
        QVERIFY2(!run.find<QToolButton>(name)->isEnabled(), name);
    run.form->setWindowAvailable(TMainForm::Window::Edit, true);
    QVERIFY(run.find<QToolButton>("SpeedEdit")->isEnabled());
    QCOMPARE(run.find<QPushButton>("PauzeBtn")->text(), QStringLiteral("Pauze"));
}

void TestMainForm::nothingDue_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("ends");

    QTest::newRow("plain start") << QStringList {} << false;
    QTest::newRow("started at login") << QStringList {"x", "y", "a"} << true;
    QTest::newRow("upper-case A") << QStringList {"A"} << false;
    QTest::newRow("a as fourth parameter") << QStringList {"x", "y", "z", "a"} << false;
}

void TestMainForm::nothingDue()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, ends);

    Run run;
    run.writeAlerts({{40, "O", 3, "far away"}});
    run.start(arguments);
    QSignalSpy ended(run.form.get(), &TMainForm::endRequested);
    QVERIFY(run.show());
    QCOMPARE(ended.count(), ends ? 1 : 0);
    QCOMPARE(run.form->isAutoStart(), ends);
    AlertMemo* memo = run.find<AlertMemo>("AlertMemo");
    QCOMPARE(memo->alertLineCount(), 1);
    QCOMPARE(memo->lineText(0), QStringLiteral("No Alerts"));
    if (ends) {
        QVERIFY(!run.form->isVisible());
        // Ended without the closing steps.
        QCOMPARE(run.help.closed, 0);
    }
}

void TestMainForm::fanfare_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("soundOn");
    QTest::addColumn<bool>("plays");

    QTest::newRow("due today") << 0 << true << true;
    QTest::newRow("due today, sound off") << 0 << false << false;
    QTest::newRow("due tomorrow") << 1 << true << false;
}

void TestMainForm::fanfare()
{
    QFETCH(int, offset);
    QFETCH(bool, soundOn);
    QFETCH(bool, plays);

    Run run;
    run.settings.soundOn = soundOn;
    run.writeAlerts({{offset, "O", 5, "event"}});
    run.start();
    QVERIFY(run.show());
    // The fanfare follows the painted alerts.
    QCoreApplication::processEvents();
    QTRY_COMPARE(run.sound.played().size(), plays ? 1 : 0);
    if (plays) {
        QVERIFY(run.sound.played().first().endsWith("fanfare.wav") || run.sound.played().first().isEmpty());
        // Every later computation of the run plays it again.
        run.form->session().computeDue();
        QTRY_COMPARE(run.sound.played().size(), 2);
    }
}

void TestMainForm::shutOffTimerClosesAfterItsTicks()
{
    Run run;
    run.settings.timerOn = true;
    run.settings.duration = 10;
    run.writeAlerts({{1, "O", 5, "tomorrow"}});
    run.start();
    QVERIFY(run.show());
    QVERIFY(run.form->isShutOffRunning());
    auto* gauge = run.find<QProgressBar>("Gauge");
    QCOMPARE(gauge->maximum(), 90);
    QVERIFY(run.find<QWidget>("GaugePanel")->isVisible());

    run.form->stopShutOff(); // the test drives the ticks itself
    for (int i = 0; i < 90; ++i)
        run.form->TimerTimer();
    QCOMPARE(gauge->value(), 90);
    QVERIFY(run.form->isVisible());
    run.form->TimerTimer();
    QVERIFY(!run.form->isVisible());
    // Closing stored the settings.
    QVERIFY(run.store.values().contains(QStringLiteral("Top")));
}

void TestMainForm::pauseStopsAndResumes_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("paused");
    QTest::addColumn<QString>("resumed");
    QTest::newRow("English") << int(Language::English) << "Continue"
                             << "Pause";
    QTest::newRow("Dutch") << int(Language::Dutch) << "Ga door"
                           << "Pauze";
}

void TestMainForm::pauseStopsAndResumes()
{
    QFETCH(int, language);
    QFETCH(QString, paused);
    QFETCH(QString, resumed);

    Run run(static_cast<Language>(language));
    run.settings.timerOn = true;
    run.writeAlerts({{1, "O", 5, "tomorrow"}});
    run.start();
    QVERIFY(run.show());
    run.form->stopShutOff();
    for (int i = 0; i < 30; ++i)
        run.form->TimerTimer();
    run.form->startShutOff();

    auto* pause = run.find<QPushButton>("PauzeBtn");
    QTest::mouseClick(pause, Qt::LeftButton);
    QCOMPARE(pause->text(), paused);
    QVERIFY(!run.form->isShutOffRunning());
    QVERIFY(run.form->isPaused());
    // While paused a computation does not start the timer.
    run.form->session().computeDue();
    QVERIFY(!run.form->isShutOffRunning());

    QTest::mouseClick(pause, Qt::LeftButton);
    QCOMPARE(pause->text(), resumed);
    QVERIFY(run.form->isShutOffRunning());
    QVERIFY(!run.form->isPaused());
    QCOMPARE(int(run.form->tickCount()), 30);
}

void TestMainForm::timerOffHidesTheGauge()
{
    Run run;
    run.settings.timerOn = false;
    run.writeAlerts({{1, "O", 5, "tomorrow"}});
    run.start();
    QVERIFY(run.show());
    QVERIFY(!run.find<QWidget>("GaugePanel")->isVisible());
    QVERIFY(!run.form->isShutOffRunning());
    auto* memo = run.find<AlertMemo>("AlertMemo");
    auto* status = run.find<QWidget>("StatusPanel");
    QCOMPARE(memo->geometry().bottom() + 1, status->y());
}

void TestMainForm::rightClickShowsHelpTopics()
{
    Run run;
    run.settings.timerOn = true;
    run.writeAlerts({{1, "O", 5, "tomorrow"}});
    run.start();
    QVERIFY(run.show());

    QVERIFY(run.form->isShutOffRunning());
    QTest::mouseClick(run.find<QToolButton>("SpeedSave"), Qt::RightButton);
    QVERIFY(!run.form->isShutOffRunning());
    QVERIFY(run.help.topics.isEmpty());

    const QList<QPair<const char*, int>> topics {{"SpeedRead", 32020}, {"SpeedEdit", 32030}, {"SpeedTrans", 32040},
        {"SpeedOptions", 32070}, {"SpeedInfo", 32080}, {"SpeedExit", 32090}};
    for (const auto& [name, topic] : topics) {
        run.form->startShutOff();
        QTest::mouseClick(run.find<QToolButton>(name), Qt::RightButton);
        QCOMPARE(run.help.topics.last(), topic);
        QVERIFY(!run.form->isShutOffRunning());
    }
    QCOMPARE(run.help.files.last(), run.programFolder + "Kalvento_e.chm");
    // A right click does not click.
    QVERIFY(run.form->isVisible());
}

void TestMainForm::f1ShowsTheTopicOfTheFocus()
{
    Run run(Language::Dutch);
    run.writeAlerts({{1, "O", 5, "morgen"}});
    run.start();
    QVERIFY(run.show());
    run.form->activateWindow();
    run.find<AlertMemo>("AlertMemo")->setFocus();
    QTest::keyClick(run.find<AlertMemo>("AlertMemo"), Qt::Key_F1);
    QCOMPARE(run.help.topics.value(0), 33000);
    QCOMPARE(run.help.files.value(0), run.programFolder + "Kalvento_n.chm");
    run.form->HelpClick();
    QCOMPARE(run.help.topics.last(), 1000);
}

void TestMainForm::closingSavesUnsavedChanges()
{
    Run run;
    // A one-time alert long past is dropped on load, which leaves a change to save.
    run.writeAlerts({{-60, "O", 1, "expired"}, {1, "O", 5, "tomorrow"}});
    const QByteArray before = readFile(run.dataFile());
    run.start();
    QVERIFY(run.show());
    QVERIFY(run.session.hasUnsavedChanges());
    QVERIFY(run.find<QToolButton>("SpeedSave")->isEnabled());

    QTest::mouseClick(run.find<QToolButton>("SpeedExit"), Qt::LeftButton);
    QVERIFY(!run.form->isVisible());
    QCOMPARE(readFile(run.dataFolder + "KalventoE!.dat"), before);
    QCOMPARE(readFile(run.dataFile()).size(), 369);
    QVERIFY(QFileInfo::exists(run.dataFolder + "KalventoE.csv"));
    QCOMPARE(run.help.closed, 1);
    QCOMPARE(run.store.value(QStringLiteral("FileName")).toString(), QStringLiteral("KalventoE.dat"));
}

// The session manager's request before a logout: what closing saves, while the window runs on.
void TestMainForm::savingForTheSessionEndKeepsTheWindow()
{
    Run run;
    run.writeAlerts({{-60, "O", 1, "expired"}, {1, "O", 5, "tomorrow"}});
    const QByteArray before = readFile(run.dataFile());
    run.start();
    QVERIFY(run.show());
    QVERIFY(run.session.hasUnsavedChanges());

    QVERIFY(run.form->saveForEnd());
    QVERIFY(run.form->isVisible());
    QVERIFY(!run.session.hasUnsavedChanges());
    QVERIFY(!run.find<QToolButton>("SpeedSave")->isEnabled());
    QCOMPARE(readFile(run.dataFolder + "KalventoE!.dat"), before);
    QCOMPARE(readFile(run.dataFile()).size(), 369);
    QCOMPARE(run.store.value(QStringLiteral("FileName")).toString(), QStringLiteral("KalventoE.dat"));
    QCOMPARE(run.help.closed, 0);
}

void TestMainForm::secondWindowOnTheFolderEnds()
{
    Run run;
    run.writeAlerts({{-60, "O", 1, "expired"}, {1, "O", 5, "tomorrow"}});
    const QByteArray before = readFile(run.dataFile());
    // Another Kalvento, with a runtime folder of its own, has the data folder.
    FolderLock other;
    QVERIFY(other.acquire(run.dataFolder, FolderLock::Role::Window, 0));
    MessageBox::setNextAnswer(QMessageBox::Ok);
    run.start();
    QSignalSpy ended(run.form.get(), &TMainForm::endRequested);
    QVERIFY(run.show());
    QCOMPARE(ended.size(), 1);
    QCOMPARE(MessageBox::lastText(),
        QStringLiteral("The data folder %1 is in use by another Kalvento.").arg(run.dataFolder));
    QVERIFY(!run.session.isLoaded());
    QCOMPARE(readFile(run.dataFile()), before);
    QCOMPARE(QDir(run.dataFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        (QStringList {".Kalvento.lock", "KalventoE.dat"}));
}

void TestMainForm::closingAsksBeforeSavingOverAChangedFile_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("theirsKept");
    QTest::newRow("read again") << int(QMessageBox::Open) << true << true;
    QTest::newRow("save over it") << int(QMessageBox::Save) << true << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << true;
}

void TestMainForm::closingAsksBeforeSavingOverAChangedFile()
{
    QFETCH(int, answer);
    Run run;
    run.writeAlerts({{-60, "O", 1, "expired"}, {1, "O", 5, "tomorrow"}});
    run.start();
    QVERIFY(run.show());
    QVERIFY(run.session.hasUnsavedChanges());
    // Another program changes the file while the window shows it.
    run.writeAlerts({{1, "O", 5, "tomorrow"}, {2, "O", 5, "theirs"}});
    const QByteArray theirs = readFile(run.dataFile());

    MessageBox::setNextAnswer(QMessageBox::StandardButton(answer));
    run.form->close();
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QVERIFY(MessageBox::lastText().contains(QStringLiteral("was changed by another program")));
    QTEST(!run.form->isVisible(), "closed");
    QTEST(readFile(run.dataFile()) == theirs, "theirsKept");
    if (answer == QMessageBox::Save)
        QCOMPARE(readFile(run.dataFolder + "KalventoE!.dat"), theirs);
    MessageBox::clearNextAnswers();
}

void TestMainForm::readOpensTheChosenFile()
{
    Run run;
    run.writeAlerts({{1, "O", 5, "first file"}});
    const QString other = run.dir.filePath("elsewhere/Other.dat");
    QDir().mkpath(QFileInfo(other).path());
    run.writeAlerts({{2, "O", 5, "second file"}}, other);
    run.start();
    QVERIFY(run.show());

    // A backup file is read under its .dat name.
    FileDialog::setNextFileName(run.dir.filePath("elsewhere/Other.bak"));
    QTest::mouseClick(run.find<QToolButton>("SpeedRead"), Qt::LeftButton);
    AlertMemo* memo = run.find<AlertMemo>("AlertMemo");
    QCOMPARE(memo->alertLineCount(), 1);
    QVERIFY(memo->lineText(0).contains("second file"));
    QCOMPARE(run.session.dataFileName(), QStringLiteral("Other.dat"));
    QCOMPARE(run.store.value(QStringLiteral("FileName")).toString(), QStringLiteral("Other.dat"));
    QCOMPARE(run.form->windowTitle(), QStringLiteral("Kalvento, version 2.21c [Other.dat]"));
    QCOMPARE(FileDialog::lastFilter(), QStringLiteral("Kalvento Files (*.dat);;Bachup Files (*.bak)"));

    // Cancelled: nothing changes.
    FileDialog::setNextFileName(QString());
    QTest::mouseClick(run.find<QToolButton>("SpeedRead"), Qt::LeftButton);
    QVERIFY(memo->lineText(0).contains("second file"));
}

void TestMainForm::readAfterAFailedSaveKeepsTheList()
{
    Run run;
    run.writeAlerts({{1, "O", 5, "unsaved"}});
    run.start();
    QVERIFY(run.show());
    run.session.markChanged();
    run.form->UpdateButtons();
    // A folder under the name of the older copy: the save cannot go through.
    QVERIFY(QDir().mkpath(run.dataFolder + "KalventoE!.dat"));
    MessageBox::clearNextAnswers();
    MessageBox::setNextAnswer(QMessageBox::Ok);
    FileDialog::clearNextFileNames();
    FileDialog::setNextFileName(run.dataFile());
    QTest::mouseClick(run.find<QToolButton>("SpeedRead"), Qt::LeftButton);
    QVERIFY(MessageBox::lastText().contains(QStringLiteral("KalventoE!.dat")));
    // No file was asked for, and the changes are still there to be saved.
    QCOMPARE(FileDialog::pendingFileNames(), 1);
    QVERIFY(run.session.hasUnsavedChanges());
    QVERIFY(run.find<QToolButton>("SpeedSave")->isEnabled());
    FileDialog::clearNextFileNames();
}

void TestMainForm::missingDataFileAsksForOne()
{
    Run run;
    const QString chosen = run.dataFolder + "Found.dat";
    run.writeAlerts({{1, "O", 5, "found it"}}, chosen);
    // First a name that does not exist either, so the dialog comes again.
    FileDialog::setNextFileNames({run.dataFolder + "Nothing.dat", chosen});
    run.start();
    QVERIFY(run.show());
    QVERIFY(run.find<AlertMemo>("AlertMemo")->lineText(0).contains("found it"));
    QCOMPARE(run.session.dataFileName(), QStringLiteral("Found.dat"));
}

// A save killed where the file system has no hard links left the data file only as its "!" copy.
void TestMainForm::dataFileLeftAsItsCopyIsPutBack()
{
    Run run;
    run.writeAlerts({{1, "O", 5, "tomorrow"}}, run.dataFolder + "KalventoE!.dat");
    QVERIFY(writeFile(run.dataFolder + ".KalventoE.dat.new-1f2e", "cut"));
    const QByteArray copy = readFile(run.dataFolder + "KalventoE!.dat");
    run.start();
    QVERIFY(run.show());
    QCOMPARE(readFile(run.dataFile()), copy);
    QCOMPARE(readFile(run.dataFolder + "KalventoE!.dat"), copy);
    QVERIFY(run.messages->isVisible());
    QCOMPARE(run.messages->messageMemo()->toPlainText().trimmed(),
        QStringLiteral("The file KalventoE.dat was missing after an interrupted save; it was restored from "
                       "KalventoE!.dat."));
    QVERIFY(run.find<AlertMemo>("AlertMemo")->isVisible());
}

void TestMainForm::missingHelpFileIsReported()
{
    Run run;
    QFile::remove(run.programFolder + "Kalvento_e.chm");
    MessageBox::setNextAnswer(QMessageBox::Ok);
    run.start();
    QCOMPARE(MessageBox::lastText(), "Help file not found\r" + run.programFolder + "Kalvento_e.chm");
}

void TestMainForm::layoutRules()
{
    Run run;
    run.settings.timerOn = true;
    run.writeAlerts({{1, "O", 5, "tomorrow"}});
    run.start();
    QVERIFY(run.show());
    run.form->resize(100, 100);
    QTRY_COMPARE(run.form->size(), QSize(370, 200));

    run.form->resize(600, 400);
    QTRY_COMPARE(run.form->width(), 600);
    auto* label = run.find<QLabel>("DateLabel");
    QCOMPARE(label->mapTo(run.form.get(), QPoint(label->width(), 0)).x(), 600 - 10);
    auto* status = run.find<QWidget>("StatusPanel");
    QCOMPARE(status->width(), 600);
    QCOMPARE(status->geometry().bottom(), 399);
    const QFontMetrics metrics(run.form->font());
    QCOMPARE(status->height(), qRound(1.5 * metrics.boundingRect("AaBbCcDdGg").height()));
    auto* memo = run.find<AlertMemo>("AlertMemo");
    auto* panel = run.find<QWidget>("GaugePanel");
    QCOMPARE(memo->x(), 0);
    QCOMPARE(panel->y(), memo->geometry().bottom() + 1);
    QCOMPARE(panel->geometry().bottom() + 1, status->y());
    auto* gauge = run.find<QProgressBar>("Gauge");
    auto* pause = run.find<QPushButton>("PauzeBtn");
    QCOMPARE(gauge->x(), panel->width() * 5 / 100);
    QCOMPARE(pause->x(), gauge->geometry().right() + 1 + 10);
}

void TestMainForm::dateLabelFollowsTheDayAndStaysReadable()
{
    Run run;
    run.clock.set(at(2026, 12, 7, 23, 59));
    run.writeAlerts({{1, "O", 5, "tomorrow"}});
    run.start();
    QVERIFY(run.show());
    auto* label = run.find<QLabel>("DateLabel");
    QCOMPARE(label->text(), QStringLiteral("7-12-2026, week 50"));

    // After midnight the next due run (as after Edit, Cancel) shows the new day.
    run.clock.set(at(2026, 12, 8, 0, 1));
    run.session.computeDue();
    QCOMPARE(label->text(), QStringLiteral("8-12-2026, week 50"));

    // At the smallest size the whole text shows, clear of the buttons.
    for (const QSize size : {QSize(370, 200), QSize(600, 400)}) {
        run.form->resize(size);
        QTRY_COMPARE(run.form->size(), size);
        const QRect shown = QRect(label->mapTo(run.form.get(), QPoint(0, 0)), label->size());
        QVERIFY(shown.width() >= label->fontMetrics().horizontalAdvance(label->text()));
        QVERIFY(shown.right() < size.width());
        auto* exit = run.find<QToolButton>("SpeedExit");
        const QRect buttons(QPoint(0, exit->geometry().top()), exit->geometry().bottomRight());
        QVERIFY2(!shown.intersects(buttons), qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        auto* memo = run.find<AlertMemo>("AlertMemo");
        QVERIFY(memo->y() >= shown.bottom());
    }
}

void TestMainForm::wordOrderSamplesTakeTheListsColourFlag_data()
{
    QTest::addColumn<bool>("custom");
    QTest::newRow("colours of the day") << false;
    QTest::newRow("the alerts' own colours") << true;
}

void TestMainForm::wordOrderSamplesTakeTheListsColourFlag()
{
    QFETCH(bool, custom);
    Run run;
    run.writeAlerts({{1, "O", 5, "tomorrow"}});
    run.start();
    QVERIFY(run.show());
    run.list.setCustomColour(custom);
    SentenceBuilder builder(run.phrases, run.dates);
    TTranslateForm translate(run.language, run.phrases, run.help, QStringLiteral("help.chm"));
    TWordOrderForm words(
        run.language, run.phrases, builder, run.clock, run.help, QStringLiteral("help.chm"), translate);
    run.form->setWordOrderForm(&words);
    QList<QColor> colours;
    QTimer::singleShot(0, &words, [&] {
        QTRY_VERIFY(words.isVisible());
        // "Voorbeeld:", an empty line, then the nine samples from three days ago to five days ahead.
        for (int line = 2; line < 11; ++line)
            colours << words.memo()->lineColour(line);
        words.reject();
    });
    run.find<QToolButton>("SpeedTrans")->click();
    QCOMPARE(colours.size(), 9);
    for (int i = 0; i < 9; ++i) {
        const QColor day = i < 3 ? QColor(Qt::blue) : i == 3 ? QColor(Qt::red) : QColor(0, 128, 0);
        QCOMPARE(colours[i], custom ? QColor(Qt::black) : day);
    }
}

void TestMainForm::newDataFolderIsSeeded()
{
    Run run;
    AlertList rows;
    QVERIFY(writeFile(run.programFolder + "KalventoE.trn", readFile(KALVENTO_SOURCE_DIR "/resources/KalventoE.trn")));
    run.writeAlerts({{0, "ED", 0, "seeded welcome"}}, run.programFolder + "KalventoE.dat");
    run.start();
    QVERIFY(run.show());
    QVERIFY(QFileInfo::exists(run.dataFolder + "KalventoE.dat"));
    QVERIFY(QFileInfo::exists(run.dataFolder + "KalventoE.trn"));
    QVERIFY(run.find<AlertMemo>("AlertMemo")->lineText(0).contains("seeded welcome"));
}

void TestMainForm::optionsChangeTheRun()
{
    Run run;
    run.settings.timerOn = true;
    run.settings.duration = 10;
    run.writeAlerts({{1, "O", 5, "tomorrow"}});
    StoreSettings(run.store, run.settings);
    TMainForm& form = run.start();
    TOptionsForm::Context context {run.settings, run.store, run.list, run.session, run.language, run.dates, run.clock,
        run.help, form.helpFile(), nullptr,
        DesktopPaths {run.programFolder, run.dir.filePath("autostart/"), run.programFolder + "kalvento"},
        [] { return QString(); }, [&form] { form.stopShutOff(); }, [&form] { form.refreshDateLabel(); }, {}};
    TOptionsForm options(context, &form);
    form.setOptionsForm(&options);
    QVERIFY(run.show());
    QVERIFY(run.find<QToolButton>("SpeedOptions")->isEnabled());
    QVERIFY(form.isShutOffRunning());

    bool stoppedWhileOpen = false;
    QTimer::singleShot(0, &options, [&] {
        stoppedWhileOpen = !form.isShutOffRunning();
        options.findChild<QSpinBox*>("DurationSpin")->setValue(20);
        options.findChild<QWidget*>("BtnOk")->setFocus();
        QTest::mouseClick(options.findChild<QWidget*>("BtnOk"), Qt::LeftButton);
    });
    QTest::mouseClick(run.find<QToolButton>("SpeedOptions"), Qt::LeftButton);
    QVERIFY(stoppedWhileOpen);
    QCOMPARE(run.settings.duration, 20);
    QCOMPARE(run.find<QProgressBar>("Gauge")->maximum(), 180);
    // Closing the dialog recomputed the alerts, which started the countdown again.
    QVERIFY(form.isShutOffRunning());
    QCOMPARE(run.store.value("Duration").toString(), QStringLiteral("20"));
    QVERIFY(run.find<QToolButton>("SpeedSave")->isEnabled());
    form.setOptionsForm(nullptr);
}

void TestMainForm::editedAlertsAreShownAndSaved()
{
    Run run;
    run.writeAlerts({{1, "O", 5, "tomorrow"}, {2, "O", 5, "delete me"}});
    TMainForm& form = run.start();
    const DateText& dateText = run.session.dateText();
    TCalendarDlg calendar(run.language, run.dates, run.clock, &form);
    TPropForm prop(run.language, run.session, run.settings, calendar, &form);
    TPrintForm print(run.language, run.list, run.settings, run.dates, run.clock, &form);
    TEditForm edit(
        run.language, run.list, run.settings, run.session, dateText, prop, print, run.help, form.helpFile(), &form);
    edit.setClock(run.clock);
    form.setEditForm(&edit);
    QVERIFY(run.show());
    QVERIFY(run.find<QToolButton>("SpeedEdit")->isEnabled());

    whenShown(edit, [&] {
        // The rows are sorted by month and day: "delete me" is the second.
        edit.setCurrentRow(2);
        QCOMPARE(run.list.cell(AlertList::Message, 2), QStringLiteral("delete me"));
        edit.findChild<QToolButton*>("SpeedDelete")->click();
        whenShown(prop, [&] {
            prop.setDateText(QStringLiteral("  24-12-2026"));
            prop.selectWhenCode(QStringLiteral("EY"));
            prop.setMessage(QStringLiteral("party"));
            prop.findChild<QPushButton*>("OKBtn")->click();
        });
        edit.findChild<QToolButton*>("SpeedAdd")->click();
        edit.findChild<QPushButton*>("OKBtn")->click();
    });
    QTest::mouseClick(run.find<QToolButton>("SpeedEdit"), Qt::LeftButton);

    AlertMemo* memo = run.find<AlertMemo>("AlertMemo");
    QCOMPARE(memo->alertLineCount(), 2);
    QCOMPARE(memo->lineText(0).trimmed(), QStringLiteral("Today ( 24-12-2026 ) party"));
    QVERIFY(memo->lineText(1).contains("tomorrow"));
    QTRY_COMPARE(run.sound.played().size(), 1);
    QVERIFY(run.find<QToolButton>("SpeedSave")->isEnabled());

    QTest::mouseClick(run.find<QToolButton>("SpeedSave"), Qt::LeftButton);
    QVERIFY(!run.find<QToolButton>("SpeedSave")->isEnabled());
    AlertList reread(run.language);
    QFile file(run.dataFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    DataFile::LoadOptions options;
    options.defaultDaysAhead = 30;
    options.now = run.clock.nowValue();
    DataFile::read(file, reread, dateText, options);
    QCOMPARE(reread.gridRowCount(), 3);
    QStringList messages {reread.cell(AlertList::Message, 1), reread.cell(AlertList::Message, 2)};
    messages.sort();
    QCOMPARE(messages, (QStringList {"party", "tomorrow"}));
    form.setEditForm(nullptr);
}

void TestMainForm::updateTimerRunsTheSilentCheckOnce_data()
{
    QTest::addColumn<bool>("autoUpdate");
    QTest::newRow("AutoUpdate on") << true;
    QTest::newRow("AutoUpdate off") << false;
}

void TestMainForm::updateTimerRunsTheSilentCheckOnce()
{
    QFETCH(bool, autoUpdate);
    Run run;
    run.settings.autoUpdate = autoUpdate;
    run.writeAlerts({{1, "O", 5, "tomorrow"}});
    TMainForm& form = run.start();
    int silent = 0, interactive = 0;
    bool waitCursor = false;
    QRect asked;
    form.provideUpdateCheck(
        [&](int top, int left, int width, int height) {
            ++interactive;
            asked = QRect(left, top, width, height);
        },
        [&] {
            ++silent;
            const QCursor* cursor = QGuiApplication::overrideCursor();
            waitCursor = cursor && cursor->shape() == Qt::WaitCursor;
        });
    QVERIFY(run.show());
    auto* timer = form.findChild<QTimer*>(QStringLiteral("UpdateTimer"));
    QCOMPARE(timer->isActive(), autoUpdate);
    QCOMPARE(timer->interval(), 10000);
    if (autoUpdate) {
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        QCOMPARE(silent, 1);
        QVERIFY(waitCursor);
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!timer->isActive());
    }
    // The update button asks over the main window's frame; the shut-off timer is left alone.
    QTest::mouseClick(run.find<QToolButton>("SpeedUpdate"), Qt::LeftButton);
    QCOMPARE(interactive, 1);
    QCOMPARE(asked, form.frameGeometry());
    form.provideUpdateCheck({}, {});
    QVERIFY(!run.find<QToolButton>("SpeedUpdate")->isEnabled());
}

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"

void TestMainForm::missedAlertsAtStart_data()
{
    QTest::addColumn<QString>("lastShown");
    QTest::addColumn<bool>("showMissed");
    QTest::addColumn<bool>("shown");
    QTest::newRow("two weeks away") << "2026-12-10" << true << true;
    QTest::newRow("two weeks away, option off") << "2026-12-10" << false << false;
    QTest::newRow("first start") << "" << true << false;
    QTest::newRow("not a date") << "10-12-2026" << true << false;
    QTest::newRow("shown yesterday") << "2026-12-23" << true << false;
}

void TestMainForm::missedAlertsAtStart()
{
    QFETCH(QString, lastShown);
    QFETCH(bool, showMissed);
    QFETCH(bool, shown);
    Run run; // 24 December 2026, days after 3
    run.settings.lastShown = lastShown;
    run.settings.showMissed = showMissed;
    // The appointment expired with its days ahead: the load leaves it out, but it fell on a missed day.
    run.writeAlerts({{-10, "EY", 5, "anniversary"}, {-2, "O", 5, "recent"}, {-10, "O", 2, "appointment"},
        {-16, "O", 2, "before the last shown day"}});
    run.start();
    QVERIFY(run.show());
    AlertMemo* memo = run.find<AlertMemo>("AlertMemo");
    const int lines = shown ? 3 : 1;
    QCOMPARE(memo->alertLineCount(), lines);
    if (shown) {
        QCOMPARE(memo->lineText(0), QStringLiteral("10 days ago ( 14-12-2026 ) anniversary "));
        QCOMPARE(memo->lineColour(0), QColor(0, 0, 255));
        QCOMPARE(memo->lineText(1), QStringLiteral("10 days ago ( 14-12-2026 ) appointment "));
    }
    QVERIFY(memo->lineText(lines - 1).contains("recent"));
    // Recorded at once; the next start reaches back no further than the days after.
    QCOMPARE(run.store.value(QStringLiteral("Last Shown")).toString(), QStringLiteral("2026-12-24"));
    run.session.computeDue();
    QCOMPARE(memo->alertLineCount(), lines);
    // The expired appointments are not kept: the save leaves them out, as ever.
    QVERIFY(run.find<QToolButton>("SpeedSave")->isEnabled());
    run.form->close();
    QCOMPARE(readFile(run.dataFile()).size(), 2 * DataFile::kRecordSize);
}

void TestMainForm::newDayWhileOpen()
{
    Run run;
    run.clock.set(at(2026, 12, 27, 23, 59, 50));
    run.settings.timerOn = true;
    run.writeAlerts({{1, "O", 5, "new year party"}, {0, "O", 5, "sunday"}, {2, "O", 5, "dentist"}});
    run.start();
    QVERIFY(run.show());
    auto* label = run.find<QLabel>("DateLabel");
    AlertMemo* memo = run.find<AlertMemo>("AlertMemo");
    QCOMPARE(label->text(), QStringLiteral("27-12-2026, week 52"));
    QCOMPARE(memo->lineText(1), QStringLiteral("Tomorrow ( 28-12-2026 ) new year party "));
    QTRY_COMPARE(run.sound.played().size(), 1);
    // The next check comes a little after midnight.
    auto* midnight = run.find<QTimer>("MidnightTimer");
    QVERIFY(midnight->isActive());
    QVERIFY(midnight->remainingTime() > 9000 && midnight->remainingTime() <= 10500);
    QVERIFY(run.find<QTimer>("DayCheckTimer")->isActive());

    run.form->stopShutOff();
    for (int i = 0; i < 5; ++i)
        run.form->TimerTimer();
    run.clock.set(at(2026, 12, 28, 0, 0, 10));
    run.form->checkNewDay();
    QCOMPARE(label->text(), QStringLiteral("28-12-2026, week 53"));
    QCOMPARE(memo->alertLineCount(), 3);
    QCOMPARE(memo->lineText(0), QStringLiteral("Yesterday ( 27-12-2026 ) sunday "));
    QCOMPARE(memo->lineText(1), QStringLiteral("Today ( 28-12-2026 ) new year party "));
    QCOMPARE(memo->lineColour(1), QColor(255, 0, 0));
    QTRY_COMPARE(run.sound.played().size(), 2);
    // The countdown is not started again, nor its ticks reset.
    QVERIFY(!run.form->isShutOffRunning());
    QCOMPARE(run.form->tickCount(), quint16(5));
    QCOMPARE(run.store.value(QStringLiteral("Last Shown")).toString(), QStringLiteral("2026-12-28"));
    QVERIFY(midnight->remainingTime() > 86000000);

    // Later checks of the same day change nothing.
    run.clock.set(at(2026, 12, 28, 0, 1, 10));
    run.form->checkNewDay();
    QCoreApplication::processEvents();
    QCOMPARE(run.sound.played().size(), 2);

    // A resume five days later: nothing due today, so no fanfare; the days missed in between are shown.
    run.clock.set(at(2027, 1, 2, 8, 0));
    run.form->checkNewDay();
    QCOMPARE(label->text(), QStringLiteral("2-1-2027, week 53"));
    QCOMPARE(memo->alertLineCount(), 1);
    QCOMPARE(memo->lineText(0), QStringLiteral("Four days ago ( 29-12-2026 ) dentist "));
    QCoreApplication::processEvents();
    QCOMPARE(run.sound.played().size(), 2);
}
