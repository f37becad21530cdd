// The whole program in one process: its windows are made on first use, once, and open from the main window.
#include "app/AlertMemo.h"
#include "app/Application.h"
#include "app/MainForm.h"
#include "app/MessageForm.h"
#include "edit/EditForm.h"
#include "engine/WordOrderForm.h"
#include "settings/OptionsForm.h"
#include "support/BrowseForm.h"
#include "support/DialogDriver.h"
#include "support/FileDialog.h"
#include "support/MessageBox.h"
#include "support/Records.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <csignal>

using namespace TestSupport;

namespace {

bool processRuns(qint64 pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0;
}

// The day the program runs on.
const QDate kToday(2026, 12, 7);

// One alert for tomorrow, last written at `modified` when that is valid.
void writeAlertFile(const QString& path, const QString& message, const QDateTime& modified = {})
{
    const LocaleDates dates = LocaleDates::system();
    AlertList alerts(Language::English);
    alerts.setGridRowCount(2);
    alerts.setCell(AlertList::FirstDate, 1, dates.formatShort(kToday.addDays(1)));
    alerts.setCell(AlertList::When, 1, QStringLiteral("O"));
    alerts.setCell(AlertList::Ahead, 1, QStringLiteral("5"));
    alerts.setCell(AlertList::Message, 1, message);
    QVERIFY(writeDataFile(path, alerts, dates));
    if (modified.isValid()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
}

QString timedNoticeText()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TMessageForm*>(w))
            return form->messageMemo()->toPlainText();
    return {};
}

void writeSettings(const QString& home, const QByteArray& fileName)
{
    QVERIFY(writeFile(home + "/config/Kalvento/Kalvento.ini",
        "[Defaults]\nAutoUpdate=0\nSound%20On=0\nTimer%20On=0\nFileName=" + fileName
            + "\n"
              // Nothing listens there: the check ends at once, without the network.
              "Update%20Address=http://127.0.0.1:9/\nBackup%20Path="
            + home.toUtf8() + "/backup/\n"));
}

// Every file of a folder with its bytes.
QMap<QString, QByteArray> folderFiles(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, readFile(folder + QLatin1Char('/') + name));
    return files;
}

// In the open word order window: slot 1 gets the token, Translate gives "today" the word, and the window
// closes by its button.
void changeWordOrder(QWidget& window, const QString& today, const char* closeButton)
{
    auto& form = static_cast<TWordOrderForm&>(window);
    form.LabelClick(1);
    auto* combo = form.findChild<QComboBox*>(QStringLiteral("ComboBox"));
    combo->hidePopup();
    form.ComboBoxChange(combo->findText(QStringLiteral("#Message ")));
    whenShown(QStringLiteral("TranslateForm"), [today](QWidget& translate) {
        translate.findChild<QLineEdit*>(QStringLiteral("VandaagEdit"))->setText(today);
        translate.findChild<QAbstractButton*>(QStringLiteral("OKBtn"))->click();
    });
    form.findChild<QAbstractButton*>(QStringLiteral("TranslateBtn"))->click();
    form.findChild<QAbstractButton*>(QLatin1String(closeButton))->click();
}

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowsAreMadeOnFirstUseOnce_data();
    void windowsAreMadeOnFirstUseOnce();
    void optionsOpenTheBrowseWindow();
    void restoredAlertsShowAtOnce();
    void relocationGoesOnWithTheNewFolder_data();
    void relocationGoesOnWithTheNewFolder();
    void relocationCopyFailureKeepsTheFolder();
    void wordOrderBeforeAnyDataFileWritesNothing();
    void translationKeepsTheOrderUntilItIsAccepted();
    void aboutOpensFromTheInformationMenu();
    void updateCheckOpensFromToolbarAndOptions();
    void helpShowsTheTopicPage_data();
    void helpShowsTheTopicPage();

private:
    void start(Language language);
    // Options: the data folder and Copy Files, then Ok, with the message boxes answered in this order.
    void relocate(const QString& folder, bool copy, const QList<QMessageBox::StandardButton>& answers);
    QString dataFolder() const { return m_home->filePath("data/Kalvento/"); }
    QString storedDataFolder() const;
    QString shownAlert();

    std::unique_ptr<QTemporaryDir> m_home;
    FixedClock m_clock {QDateTime(kToday, QTime(9, 0))};
    std::unique_ptr<Application> m_app;
};

void TestApplication::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    const QString config = m_home->filePath("config/Kalvento/");
    const QString data = m_home->filePath("data/Kalvento/");
    QVERIFY(QDir().mkpath(config));
    QVERIFY(QDir().mkpath(data));
    qputenv("XDG_CONFIG_HOME", m_home->filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_home->filePath("data").toLocal8Bit());
    QVERIFY(writeFile(config + "Kalvento.ini",
        "[Defaults]\nAutoUpdate=0\nSound%20On=0\nTimer%20On=0\nFileName=KalventoE.dat\n"
        // Nothing listens there: the check ends at once, without the network.
        "Update%20Address=http://127.0.0.1:9/\nBackup%20Path="
            + m_home->filePath("backup/").toUtf8() + "\n"));
    writeAlertFile(data + "KalventoE.dat", QStringLiteral("call home"), at(2026, 12, 1, 12));
    // A backup with another alert.
    QVERIFY(QDir().mkpath(m_home->filePath("backup")));
    writeAlertFile(m_home->filePath("backup/KalventoE.dat"), QStringLiteral("restored alert"));

    start(Language::English);
}

void TestApplication::start(Language language)
{
    m_app.reset();
    // The build puts the help files beside this test, as beside the program.
    MessageBox::clearNextAnswers();
    const QString lastBox = MessageBox::lastText();
    Application::Options options;
    options.clock = &m_clock;
    m_app = std::make_unique<Application>(options, language);
    QCOMPARE(MessageBox::lastText(), lastBox);
    QSignalSpy finished(&m_app->mainForm(), &TMainForm::startupFinished);
    m_app->show();
    QVERIFY(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 5000));
}

void TestApplication::cleanup()
{
    m_app.reset();
    m_home.reset();
}

void TestApplication::windowsAreMadeOnFirstUseOnce_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("closeButton");
    QTest::newRow("edit") << "SpeedEdit"
                          << "EditForm" << QString();
    QTest::newRow("word order") << "SpeedTrans"
                                << "WordOrderForm"
                                << "CancelBtn";
    QTest::newRow("options") << "SpeedOptions"
                             << "OptionsForm"
                             << "BtnCancel";
}

void TestApplication::windowsAreMadeOnFirstUseOnce()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    QFETCH(QString, closeButton);
    TMainForm& main = m_app->mainForm();
    QVERIFY(main.findChild<TOptionsForm*>());
    QVERIFY(!main.findChild<TEditForm*>());
    QVERIFY(!main.findChild<TWordOrderForm*>());
    QVERIFY(!main.findChild<TBrowseForm*>());

    auto* speed = main.findChild<QToolButton*>(button);
    QVERIFY(speed && speed->isEnabled());
    QList<QWidget*> opened;
    for (int i = 0; i < 2; ++i) {
        whenShown(window, [&](QWidget& w) {
            opened << &w;
            if (closeButton.isEmpty())
                static_cast<QDialog&>(w).reject();
            else
                w.findChild<QAbstractButton*>(closeButton)->click();
        });
        QTest::mouseClick(speed, Qt::LeftButton);
        QCOMPARE(opened.size(), i + 1);
    }
    QCOMPARE(opened[0], opened[1]);
    QCOMPARE(main.findChildren<QDialog*>(window).size(), 1);
}

void TestApplication::optionsOpenTheBrowseWindow()
{
    TMainForm& main = m_app->mainForm();
    QString heading;
    whenShown(QStringLiteral("OptionsForm"), [&](QWidget& options) {
        whenShown(QStringLiteral("BrowseForm"), [&](QWidget& browse) {
            heading = static_cast<TBrowseForm&>(browse).HeadingText();
            browse.findChild<QAbstractButton*>(QStringLiteral("BtnCancel"))->click();
        });
        options.findChild<QAbstractButton*>(QStringLiteral("BtnBrowse"))->click();
        options.findChild<QAbstractButton*>(QStringLiteral("BtnCancel"))->click();
    });
    QTest::mouseClick(main.findChild<QToolButton*>(QStringLiteral("SpeedOptions")), Qt::LeftButton);
    QVERIFY(heading.startsWith(QStringLiteral("Select")));
    QVERIFY(main.findChild<TBrowseForm*>());
}

void TestApplication::relocate(const QString& folder, bool copy, const QList<QMessageBox::StandardButton>& answers)
{
    TMainForm& main = m_app->mainForm();
    bool done = false;
    whenShown(QStringLiteral("OptionsForm"), [&](QWidget& options) {
        options.findChild<QLineEdit*>(QStringLiteral("PathEdit"))->setText(folder);
        options.findChild<QCheckBox*>(QStringLiteral("CopyCheck"))->setChecked(copy);
        for (QMessageBox::StandardButton answer : answers)
            MessageBox::setNextAnswer(answer);
        options.findChild<QAbstractButton*>(QStringLiteral("BtnOk"))->click();
        done = true;
    });
    QTest::mouseClick(main.findChild<QToolButton*>(QStringLiteral("SpeedOptions")), Qt::LeftButton);
    QVERIFY(done);
    QCOMPARE(MessageBox::pendingAnswers(), 0);
}

QString TestApplication::storedDataFolder() const
{
    const QSettings ini(m_home->filePath("config/Kalvento/Kalvento.ini"), QSettings::IniFormat);
    return ini.value(QStringLiteral("Defaults/Path for files")).toString();
}

QString TestApplication::shownAlert()
{
    return m_app->mainForm().findChild<AlertMemo*>(QStringLiteral("AlertMemo"))->lineText(0);
}

void TestApplication::restoredAlertsShowAtOnce()
{
    TMainForm& main = m_app->mainForm();
    QVERIFY(main.findChild<QToolButton*>(QStringLiteral("SpeedBackup"))->isEnabled());
    QVERIFY(shownAlert().contains(QStringLiteral("call home")));
    // Ok in the options leaves the list changed, to be saved at the end.
    whenShown(QStringLiteral("OptionsForm"),
        [](QWidget& options) { options.findChild<QAbstractButton*>(QStringLiteral("BtnOk"))->click(); });
    QTest::mouseClick(main.findChild<QToolButton*>(QStringLiteral("SpeedOptions")), Qt::LeftButton);
    QVERIFY(main.session().hasUnsavedChanges());

    whenShown(QStringLiteral("BrowseForm"), [](QWidget& browse) {
        QListWidget* files = static_cast<TBrowseForm&>(browse).FileListBox();
        const QList<QListWidgetItem*> dat = files->findItems(QStringLiteral("KalventoE.dat"), Qt::MatchExactly);
        QCOMPARE(dat.size(), 1);
        dat.first()->setSelected(true);
        browse.findChild<QAbstractButton*>(QStringLiteral("BtnOk"))->click();
    });
    main.findChild<QAction*>(QStringLiteral("LeesBackup"))->trigger();
    auto* restore = main.findChild<QDialog*>(QStringLiteral("LeesBackupForm"));
    QVERIFY(restore && restore->isVisible());
    // The changes are dropped: the restored file takes their place.
    MessageBox::setNextAnswer(QMessageBox::No);
    restore->findChild<QAbstractButton*>(QStringLiteral("BtnOK"))->click();
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QCOMPARE(MessageBox::lastTitle(), QStringLiteral("Kalvento - Restore from Backup"));

    // The restored alerts show at once, and the notice says so.
    QVERIFY(shownAlert().contains(QStringLiteral("restored alert")));
    QVERIFY2(timedNoticeText().endsWith(QStringLiteral("KalventoE.dat,\nThe alerts have been read again.")),
        qPrintable(timedNoticeText()));
    QVERIFY(!main.session().hasUnsavedChanges());

    // Closing saves nothing over the restored file.
    const QByteArray restored = readFile(m_home->filePath("backup/KalventoE.dat"));
    QCOMPARE(readFile(dataFolder() + "KalventoE.dat"), restored);
    QVERIFY(main.close());
    QCOMPARE(readFile(dataFolder() + "KalventoE.dat"), restored);
}

void TestApplication::relocationGoesOnWithTheNewFolder_data()
{
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("newerFile"); // the new folder holds a newer data file, else nothing
    QTest::addColumn<QString>("shown");

    QTest::newRow("newer data file, copy") << true << true << "newer alert";
    QTest::newRow("newer data file, no copy") << false << true << "newer alert";
    QTest::newRow("empty folder, copy") << true << false << "call home";
    QTest::newRow("empty folder, no copy") << false << false << "call home";
}

void TestApplication::relocationGoesOnWithTheNewFolder()
{
    QFETCH(bool, copy);
    QFETCH(bool, newerFile);
    QFETCH(QString, shown);
    const QString moved = m_home->filePath("moved/");
    QVERIFY(QDir().mkpath(moved));
    if (newerFile)
        writeAlertFile(moved + "KalventoE.dat", QStringLiteral("newer alert"), at(2026, 12, 6, 12));
    const QByteArray before = readFile(moved + "KalventoE.dat");

    relocate(moved, copy, {QMessageBox::Yes});
    QCOMPARE(storedDataFolder(), moved);
    QVERIFY2(shownAlert().contains(shown), qPrintable(shownAlert()));
    QVERIFY(readFile(moved + "KalventoE.dat").contains(shown.toLatin1()));
    if (newerFile)
        QCOMPARE(readFile(moved + "KalventoE.dat"), before);

    // Closing, and the next start, go on with the new folder's alerts.
    const QByteArray after = readFile(moved + "KalventoE.dat");
    QVERIFY(m_app->mainForm().close());
    QCOMPARE(readFile(moved + "KalventoE.dat"), after);
    start(Language::English);
    QVERIFY(shownAlert().contains(shown));
    QCOMPARE(readFile(moved + "KalventoE.dat"), after);
}

void TestApplication::relocationCopyFailureKeepsTheFolder()
{
    // The phrase table cannot arrive: a folder has its name.
    const QString moved = m_home->filePath("moved/");
    QVERIFY(QDir().mkpath(moved + "KalventoE.trn"));

    relocate(moved, true, {QMessageBox::Yes, QMessageBox::Ok});
    QCOMPARE(MessageBox::lastIcon(), QMessageBox::Warning);
    const QString text = MessageBox::lastText();
    QVERIFY2(text.startsWith("Next files have not been copied to the folder " + moved + ":\n- " + dataFolder()
                 + "KalventoE.trn Not copied (error "),
        qPrintable(text));
    QVERIFY2(text.endsWith("\nThe folder for your Data stays " + dataFolder() + "."), qPrintable(text));
    QCOMPARE(storedDataFolder(), dataFolder());
    QVERIFY(shownAlert().contains(QStringLiteral("call home")));

    // The next start reads the alerts of the folder that stayed.
    QVERIFY(m_app->mainForm().close());
    start(Language::English);
    QVERIFY(shownAlert().contains(QStringLiteral("call home")));
}

// The configured data file is missing and the open dialog is cancelled: the word order and the words of
// the windows are no one's, and the user's files stay as they are.
void TestApplication::wordOrderBeforeAnyDataFileWritesNothing()
{
    // The running program stores its settings when it ends.
    m_app.reset();
    const QString data = m_home->filePath("data/Kalvento");
    QVERIFY(writeFile(data + "/KalventoE.trn", "[Order]\r\nText1=#Period \r\n[Translation]\r\nToday=heden\r\n"));
    writeSettings(m_home->path(), "missing.dat");
    FileDialog::setNextFileName(QString());
    start(Language::English);
    TMainForm& main = m_app->mainForm();
    QVERIFY(!main.findChild<QToolButton*>(QStringLiteral("SpeedEdit"))->isEnabled());
    const QMap<QString, QByteArray> before = folderFiles(data);

    bool shown = false;
    const QString lastBox = MessageBox::lastText();
    whenShown(QStringLiteral("WordOrderForm"), [&](QWidget& w) {
        shown = true;
        changeWordOrder(w, QStringLiteral("vandaag"), "OKBtn");
    });
    QTest::mouseClick(main.findChild<QToolButton*>(QStringLiteral("SpeedTrans")), Qt::LeftButton);
    QVERIFY(shown);
    // No box was shown.
    QCOMPARE(MessageBox::lastText(), lastBox);
    QCOMPARE(folderFiles(data), before);
}

// Translate's OK saves while the word order window is still open: with the order on disk, not the one
// that the window's Cancel then throws away.
void TestApplication::translationKeepsTheOrderUntilItIsAccepted()
{
    const QString trn = m_home->filePath("data/Kalvento/KalventoE.trn");
    QVERIFY(readFile(trn).startsWith("[Order]\r\nText1=#Period \r\n"));
    TMainForm& main = m_app->mainForm();
    auto* speedTrans = main.findChild<QToolButton*>(QStringLiteral("SpeedTrans"));
    whenShown(
        QStringLiteral("WordOrderForm"), [](QWidget& w) { changeWordOrder(w, QStringLiteral("heden"), "CancelBtn"); });
    QTest::mouseClick(speedTrans, Qt::LeftButton);
    QByteArray written = readFile(trn);
    QVERIFY(written.startsWith("[Order]\r\nText1=#Period \r\n"));
    QVERIFY(written.contains("\r\nToday=heden\r\n"));
    AlertMemo* memo = main.findChild<AlertMemo*>(QStringLiteral("AlertMemo"));
    QVERIFY(memo->lineText(0).startsWith(QStringLiteral("Tomorrow")));

    whenShown(
        QStringLiteral("WordOrderForm"), [](QWidget& w) { changeWordOrder(w, QStringLiteral("heden"), "OKBtn"); });
    QTest::mouseClick(speedTrans, Qt::LeftButton);
    written = readFile(trn);
    QVERIFY(written.startsWith("[Order]\r\nText1=#Message \r\n"));
    QVERIFY(memo->lineText(0).startsWith(QStringLiteral("Call home")));
}

void TestApplication::aboutOpensFromTheInformationMenu()
{
    TMainForm& main = m_app->mainForm();
    QVERIFY(main.findChild<QToolButton*>(QStringLiteral("SpeedInfo"))->isEnabled());
    auto* about = main.findChild<QAction*>(QStringLiteral("About"));
    QVERIFY(about->isEnabled());
    QString caption;
    whenShown(QStringLiteral("AboutForm"), [&](QWidget& form) {
        caption = form.windowTitle();
        form.findChild<QAbstractButton*>(QStringLiteral("OKBtn"))->click();
    });
    about->trigger();
    QCOMPARE(caption, QStringLiteral("Kalvento - About"));
}

void TestApplication::updateCheckOpensFromToolbarAndOptions()
{
    TMainForm& main = m_app->mainForm();
    QStringList captions;
    auto answer = [&](QWidget& form) {
        captions << form.windowTitle();
        form.findChild<QAbstractButton*>(QStringLiteral("BtnExit"))->click();
    };
    whenShown(QStringLiteral("VersionsForm"), answer);
    QTest::mouseClick(main.findChild<QToolButton*>(QStringLiteral("SpeedUpdate")), Qt::LeftButton);
    QTRY_COMPARE(captions.size(), 1);

    whenShown(QStringLiteral("OptionsForm"), [&](QWidget& options) {
        whenShown(QStringLiteral("VersionsForm"), answer);
        options.findChild<QAbstractButton*>(QStringLiteral("BtnCheck"))->click();
        options.findChild<QAbstractButton*>(QStringLiteral("BtnCancel"))->click();
    });
    QTest::mouseClick(main.findChild<QToolButton*>(QStringLiteral("SpeedOptions")), Qt::LeftButton);
    QCOMPARE(captions, QStringList({QStringLiteral("Kalvento - Update"), QStringLiteral("Kalvento - Update")}));
}

void TestApplication::helpShowsTheTopicPage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("helpFile");
    QTest::newRow("English") << Language::English << "Kalvento_e.chm";
    QTest::newRow("Dutch") << Language::Dutch << "Kalvento_n.chm";
}

void TestApplication::helpShowsTheTopicPage()
{
    QFETCH(Language, language);
    QFETCH(QString, helpFile);
    start(language);
    TMainForm& main = m_app->mainForm();
    QVERIFY(main.helpFile().endsWith(QLatin1Char('/') + helpFile));
    // The viewer kept with the program, in a process of its own.
    QVERIFY(m_app->help().program().endsWith(QStringLiteral("/lib/kalvento/kalvento-help")));
    QSignalSpy answers(&m_app->help(), &HelpProcess::answered);

    main.findChild<QAction*>(QStringLiteral("Help"))->trigger();
    QVERIFY(answers.wait(10000));
    QCOMPARE(answers.takeFirst(), QVariantList({main.helpFile(), 1000, true}));
    const qint64 viewer = m_app->help().processId();
    QVERIFY(viewer > 0);
    // F1 asks the same viewer.
    main.activateWindow();
    auto* alertBox = main.findChild<AlertMemo*>(QStringLiteral("AlertMemo"));
    alertBox->setFocus();
    QTest::keyClick(alertBox, Qt::Key_F1);
    QVERIFY(answers.wait(10000));
    QCOMPARE(answers.takeFirst(), QVariantList({main.helpFile(), 33000, true}));

    // A help button in a dialog: the options dialog's, asked while that dialog waits.
    whenShown(QStringLiteral("OptionsForm"), [&answers](QWidget& options) {
        options.findChild<QAbstractButton*>(QStringLiteral("BtnHelp"))->click();
        QVERIFY(answers.wait(10000));
        options.findChild<QAbstractButton*>(QStringLiteral("BtnCancel"))->click();
    });
    QTest::mouseClick(main.findChild<QToolButton*>(QStringLiteral("SpeedOptions")), Qt::LeftButton);
    QCOMPARE(answers.value(0), QVariantList({main.helpFile(), 32070, true}));
    QCOMPARE(m_app->help().processId(), viewer);

    // Closing the window closes the help; the program's end ends the viewer.
    QTest::mouseClick(main.findChild<QToolButton*>(QStringLiteral("SpeedExit")), Qt::LeftButton);
    QVERIFY(!main.isVisible());
    m_app.reset();
    QVERIFY(!processRuns(viewer));
}

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
