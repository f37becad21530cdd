// The browse window: opening at a path, the file list, OK and Cancel, new folders and the stored geometry.
#include "support/AskDlg.h"
#include "support/Boom.h"
#include "support/BrowseForm.h"
#include "support/ClrBtn.h"
#include "support/Fakes.h"
#include "support/MessageBox.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

// A browse window over a small folder tree with its own settings.
class Fixture
{
public:
    explicit Fixture(Language language = Language::English)
        : form(language, store)
    {
        QDir d(dir.path());
        d.mkpath(QStringLiteral("Backups/Kalvento/2024-01-05"));
        d.mkpath(QStringLiteral("Backups/Kalvento/2024-02-11"));
        d.mkpath(QStringLiteral("Leeg"));
        for (const char* file : {"Backups/Kalvento/2024-01-05/Kalvento.dat", "Backups/Kalvento/2024-01-05/Oud.DAT",
                 "Backups/Kalvento/2024-01-05/Kalvento.trn", "Backups/Kalvento/2024-01-05/.verborgen.dat",
                 "Backups/Kalvento/2024-01-05/LEESMIJ", "Backups/Kalvento/2024-02-11/Nieuw.dat"}) {
            QFile f(d.filePath(QString::fromLatin1(file)));
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
        form.setTimedNotice(TestSupport::recordNotices(notices));
    }

    QString path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }

    // Sets the window up as a caller does and shows it; it prepares itself as it appears.
    bool open(const QString& entry, bool fileMode, const QString& mask = QStringLiteral("*.*"))
    {
        form.setWindowTitle(QStringLiteral("Kalvento - Lees backup"));
        form.setHeadingText(QStringLiteral("Select the right Files and click OK."));
        form.setFileMode(fileMode);
        form.setPath(entry);
        form.setFileMask(mask);
        form.setPrepared(false);
        form.show();
        return QTest::qWaitForWindowExposed(&form) && form.Prepared();
    }

    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < form.FileListBox()->count(); ++i)
            names.append(form.FileListBox()->item(i)->text());
        return names;
    }

    QString panelDirectory() const { return form.findChild<QLabel*>(QStringLiteral("PanelDirectory"))->text(); }
    QString labelCount() const { return form.findChild<QLabel*>(QStringLiteral("LabelCount"))->text(); }

    void clickInTree(QTreeWidgetItem* item)
    {
        TBoom* boom = form.Boom1();
        boom->scrollToItem(item);
        QTest::mouseClick(boom->viewport(), Qt::LeftButton, {}, boom->visualItemRect(item).center());
    }

    QTemporaryDir dir;
    MemorySettingsStore store;
    TBrowseForm form;
    QList<TestSupport::Notice> notices;
};

// Answers the input dialog once it is up.
void answerAsk(TAskDlg* dlg, const QString& answer, bool ok = true)
{
    auto* poll = new QTimer(dlg);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, dlg, [dlg, poll, answer, ok] {
        if (!dlg->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        dlg->AskEdit()->setText(answer);
        if (ok)
            dlg->BtnOK()->click();
        else
            dlg->BtnCancel()->click();
    });
    poll->start();
}

// Where a window stands at the moment it appears.
class ShownAt : public QObject
{
public:
    explicit ShownAt(QWidget* window) { window->installEventFilter(this); }
    QList<QPoint> positions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            positions.append(static_cast<QWidget*>(watched)->pos());
        return false;
    }
};

QStringList folderNames(const QString& path)
{
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

using TestSupport::visible;

class TestBrowseForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void controls_data();
    void controls();
    void opensAtPathWithFolderSelected();
    void wrongCaseStopsAtParent();
    void emptyPathOpensHome();
    void fileMask_data();
    void fileMask();
    void fileListFollowsTheFolder_data();
    void fileListFollowsTheFolder();
    void f1ShowsTheCallersTopic();
    void fileListClickShowsFile();
    void driveChange();
    void preparedClearedWhileShown();
    void cancelReturnsEntryPath_data();
    void cancelReturnsEntryPath();
    void okInFolderMode();
    void doubleClickIsOk();
    void okWithoutSelectionTakesFirst();
    void multiSelection();
    void emptyFileListGivesNotice_data();
    void emptyFileListGivesNotice();
    void labelCount_data();
    void labelCount();
    void newFolderCreatedAndSelected();
    void newFolderThatExists();
    void newFolderUnsafeName_data();
    void newFolderUnsafeName();
    void newFolderCancelled();
    void geometryPerMode_data();
    void geometryPerMode();
    void splitterRaisedTo200();
    void geometryStoredOnClose();
    void geometryKeptOnTheScreen_data();
    void geometryKeptOnTheScreen();
    void positionSteadyOverRuns();
    void modalRun();
};

void TestBrowseForm::init()
{
    MessageBox::clearNextAnswers();
}

void TestBrowseForm::controls_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("hint");
    QTest::newRow("Dutch") << Language::Dutch << "Annuleren"
                           << "Maak nieuwe Map aan";
    QTest::newRow("English") << Language::English << "Cancel"
                             << "Create new Folder";
}

void TestBrowseForm::controls()
{
    QFETCH(Language, language);
    QFETCH(QString, cancel);
    QFETCH(QString, hint);
    Fixture f(language);
    for (const char* name : {"PanelTop", "LabelHeading", "PanelBoom", "DriveComboBox", "SpeedNew", "Boom1", "Splitter1",
             "FileListBox", "PanelBottom", "PanelDirectory", "LabelCount", "BtnOk", "BtnCancel"})
        QVERIFY2(f.form.findChild<QWidget*>(QString::fromLatin1(name)), name);
    QCOMPARE(visible(f.form.findChild<TClrBtn*>(QStringLiteral("BtnCancel"))->text()), cancel);
    QCOMPARE(visible(f.form.findChild<TClrBtn*>(QStringLiteral("BtnOk"))->text()), QStringLiteral("OK"));
    QCOMPARE(f.form.findChild<TClrBtn*>(QStringLiteral("BtnOk"))->HoverColor(), hoverColour());
    QCOMPARE(f.form.findChild<QToolButton*>(QStringLiteral("SpeedNew"))->toolTip(), hint);
    QCOMPARE(f.form.palette().color(QPalette::Window), windowColour());
    QCOMPARE(f.form.findChild<QLabel*>(QStringLiteral("PanelDirectory"))->palette().color(QPalette::Window),
        QColor(255, 255, 160));

    QVERIFY(f.open(f.path(QStringLiteral("Backups")), true));
    QCOMPARE(f.form.Boom1()->palette().color(QPalette::Base), windowColour());
    QCOMPARE(f.form.findChild<QLabel*>(QStringLiteral("LabelHeading"))->text(),
        QStringLiteral("Select the right Files and click OK."));
    // The drive list holds the drive shown, labelled.
    auto* drives = f.form.findChild<QComboBox*>(QStringLiteral("DriveComboBox"));
    QVERIFY(drives->count() >= 1);
    QCOMPARE(drives->currentData().toString(), f.form.Boom1()->Drive());
    QVERIFY(drives->currentText().contains(QLatin1String(" [")));
}

void TestBrowseForm::opensAtPathWithFolderSelected()
{
    Fixture f;
    const QString folder = f.path(QStringLiteral("Backups/Kalvento/2024-01-05/"));
    QVERIFY(f.open(folder, true));
    QCOMPARE(f.form.Boom1()->Directory(), folder);
    QCOMPARE(f.form.Path(), folder);
    QCOMPARE(f.panelDirectory(), folder);
    QCOMPARE(f.form.Boom1()->currentItem()->text(0), QStringLiteral("2024-01-05"));
    QVERIFY(f.form.Boom1()->hasFocus());
    // Hidden and normal files, in alphabetical order whatever their case.
    QCOMPARE(f.listed(), (QStringList {".verborgen.dat", "Kalvento.dat", "Kalvento.trn", "LEESMIJ", "Oud.DAT"}));
}

void TestBrowseForm::wrongCaseStopsAtParent()
{
    Fixture f;
    QVERIFY(f.open(f.path(QStringLiteral("Backups/kalvento/2024-01-05/")), true));
    QCOMPARE(f.form.Boom1()->Directory(), f.path(QStringLiteral("Backups/")));
    QCOMPARE(f.form.Path(), f.path(QStringLiteral("Backups/")));
    QVERIFY(f.listed().isEmpty());
}

void TestBrowseForm::emptyPathOpensHome()
{
    Fixture f;
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(f.path(QStringLiteral("Leeg"))));
    const bool opened = f.open(QString(), false);
    qputenv("HOME", home);
    QVERIFY(opened);
    QCOMPARE(f.form.Boom1()->Directory(), f.path(QStringLiteral("Leeg/")));
    f.form.reject();
    QCOMPARE(f.form.Path(), f.path(QStringLiteral("Leeg/")));
}

void TestBrowseForm::fileMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("*.* lists every file")
        << "*.*" << QStringList {".verborgen.dat", "Kalvento.dat", "Kalvento.trn", "LEESMIJ", "Oud.DAT"};
    QTest::newRow("*.dat in any case") << "*.dat" << QStringList {".verborgen.dat", "Kalvento.dat", "Oud.DAT"};
    QTest::newRow("two patterns") << "*.trn;LEES*" << QStringList {"Kalvento.trn", "LEESMIJ"};
    QTest::newRow("nothing matches") << "*.csv" << QStringList {};
}

void TestBrowseForm::fileMask()
{
    QFETCH(QString, mask);
    QFETCH(QStringList, files);
    Fixture f;
    QVERIFY(f.open(f.path(QStringLiteral("Backups/Kalvento/2024-01-05")), true, mask));
    QCOMPARE(f.listed(), files);
}

void TestBrowseForm::fileListFollowsTheFolder_data()
{
    QTest::addColumn<QString>("way"); // "keys" or "current"
    QTest::newRow("arrow keys") << "keys";
    QTest::newRow("current item set") << "current";
}

void TestBrowseForm::fileListFollowsTheFolder()
{
    QFETCH(QString, way);
    Fixture f;
    QVERIFY(f.open(f.path(QStringLiteral("Backups/Kalvento/2024-01-05")), true));
    QCOMPARE(f.listed().size(), 5);

    TBoom* boom = f.form.Boom1();
    const QString second = f.path(QStringLiteral("Backups/Kalvento/2024-02-11/"));
    if (way == "keys")
        QTest::keyClick(boom, Qt::Key_Down);
    else
        boom->setCurrentItem(
            boom->findItems(QStringLiteral("2024-02-11"), Qt::MatchExactly | Qt::MatchRecursive).value(0));
    QCOMPARE(f.form.Path(), second);
    QCOMPARE(f.panelDirectory(), second);
    QCOMPARE(f.listed(), (QStringList {"Nieuw.dat"}));
    QCOMPARE(f.labelCount(), QStringLiteral("  1 bestanden"));

    // OK takes the file of the folder shown, never a name of the folder before.
    f.form.findChild<TClrBtn*>(QStringLiteral("BtnOk"))->click();
    QCOMPARE(f.form.Path(), second + QStringLiteral("Nieuw.dat"));
    QCOMPARE(f.form.selectedFileNames(), (QStringList {"Nieuw.dat"}));

    // Back up with the keys: the first folder's files again.
    QVERIFY(f.open(second, true));
    QTest::keyClick(boom, Qt::Key_Up);
    QCOMPARE(f.form.Path(), f.path(QStringLiteral("Backups/Kalvento/2024-01-05/")));
    QCOMPARE(f.listed().size(), 5);
    f.form.reject();
}

void TestBrowseForm::f1ShowsTheCallersTopic()
{
    Fixture f;
    TestSupport::RecordingHelp help;
    for (int topic : {80000, 45000}) {
        f.form.setHelp(&help, QStringLiteral("Kalvento_n.chm"), topic);
        QVERIFY(f.open(f.path(QStringLiteral("Backups")), topic == 80000));
        QApplication::setActiveWindow(&f.form);
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        QTest::keyClick(f.form.Boom1(), Qt::Key_F1);
        f.form.reject();
    }
    QCOMPARE(help.topics, (QList<int> {80000, 45000}));
    QCOMPARE(help.files, (QStringList {"Kalvento_n.chm", "Kalvento_n.chm"}));
}

void TestBrowseForm::fileListClickShowsFile()
{
    Fixture f;
    QVERIFY(f.open(f.path(QStringLiteral("Backups/Kalvento/2024-01-05")), true));
    QListWidget* list = f.form.FileListBox();
    const QListWidgetItem* item = list->item(1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QCOMPARE(f.panelDirectory(), f.path(QStringLiteral("Backups/Kalvento/2024-01-05/Kalvento.dat")));
    // Choosing a file does not change the folder.
    QCOMPARE(f.form.Path(), f.path(QStringLiteral("Backups/Kalvento/2024-01-05/")));
}

void TestBrowseForm::driveChange()
{
    Fixture f;
    const QString first = f.path(QStringLiteral("Backups/Kalvento/2024-01-05"));
    const QString second = f.path(QStringLiteral("Backups/Kalvento/2024-02-11"));
    f.form.setDriveRoots({QStringLiteral("/"), first, second});
    QVERIFY(f.open(first + QStringLiteral("/"), true));
    QComboBox* drives = f.form.DriveComboBox();
    QCOMPARE(drives->count(), 3);
    QCOMPARE(drives->currentData().toString(), first + QLatin1Char('/'));
    QCOMPARE(f.form.Boom1()->topLevelItem(0)->text(0), first + QLatin1Char('/'));
    QCOMPARE(f.labelCount(), QStringLiteral("  5 bestanden"));

    drives->setCurrentIndex(2);
    QCOMPARE(f.form.Boom1()->Drive(), second + QLatin1Char('/'));
    QCOMPARE(f.form.Path(), second + QLatin1Char('/'));
    QCOMPARE(drives->currentData().toString(), second + QLatin1Char('/'));
    // The file list and its count follow the drive, so OK never joins a file to another folder.
    QCOMPARE(f.listed(), QStringList {QStringLiteral("Nieuw.dat")});
    QCOMPARE(f.labelCount(), QStringLiteral("  1 bestanden"));
    f.form.findChild<TClrBtn*>(QStringLiteral("BtnOk"))->click();
    QCOMPARE(f.form.Path(), second + QStringLiteral("/Nieuw.dat"));
}

void TestBrowseForm::preparedClearedWhileShown()
{
    Fixture f;
    QVERIFY(f.open(f.path(QStringLiteral("Backups")), false));
    f.form.setPath(f.path(QStringLiteral("Leeg")));
    f.form.setPrepared(false);
    QTRY_VERIFY(f.form.Prepared());
    QCOMPARE(f.form.Boom1()->Directory(), f.path(QStringLiteral("Leeg/")));
    f.form.reject();
    QCOMPARE(f.form.Path(), f.path(QStringLiteral("Leeg")));
}

void TestBrowseForm::cancelReturnsEntryPath_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("window close") << "close";
}

void TestBrowseForm::cancelReturnsEntryPath()
{
    QFETCH(QString, how);
    Fixture f;
    const QString entry = f.path(QStringLiteral("Backups/Kalvento/2024-01-05/"));
    QVERIFY(f.open(entry, true));
    f.form.Boom1()->GoToDirectory(f.path(QStringLiteral("Leeg")));
    f.clickInTree(f.form.Boom1()->currentItem());
    QCOMPARE(f.form.Path(), f.path(QStringLiteral("Leeg/")));

    if (how == QLatin1String("cancel"))
        f.form.findChild<TClrBtn*>(QStringLiteral("BtnCancel"))->click();
    else if (how == QLatin1String("escape"))
        QTest::keyClick(f.form.Boom1(), Qt::Key_Escape);
    else
        f.form.close();
    QVERIFY(!f.form.isVisible());
    QCOMPARE(f.form.result(), int(QDialog::Rejected));
    QCOMPARE(f.form.Path(), entry);
}

void TestBrowseForm::okInFolderMode()
{
    Fixture f;
    QVERIFY(f.open(f.path(QStringLiteral("Backups/Kalvento")), false));
    QVERIFY(!f.form.FileListBox()->isVisible());
    QVERIFY(!f.form.findChild<QLabel*>(QStringLiteral("LabelCount"))->isVisible());
    f.form.findChild<TClrBtn*>(QStringLiteral("BtnOk"))->click();
    QCOMPARE(f.form.result(), int(QDialog::Accepted));
    QCOMPARE(f.form.Path(), f.path(QStringLiteral("Backups/Kalvento/")));
    QVERIFY(f.notices.isEmpty());
}

void TestBrowseForm::doubleClickIsOk()
{
    Fixture f;
    QVERIFY(f.open(f.path(QStringLiteral("Backups/Kalvento/2024-01-05")), true));
    QListWidget* list = f.form.FileListBox();
    const QPoint at = list->visualItemRect(list->item(4)).center();
    // A real double click starts with a press and a release.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(!f.form.isVisible());
    QCOMPARE(f.form.result(), int(QDialog::Accepted));
    QCOMPARE(f.form.Path(), f.path(QStringLiteral("Backups/Kalvento/2024-01-05/Oud.DAT")));
    QCOMPARE(f.form.selectedFileNames(), QStringList {QStringLiteral("Oud.DAT")});
}

void TestBrowseForm::okWithoutSelectionTakesFirst()
{
    Fixture f;
    QVERIFY(f.open(f.path(QStringLiteral("Backups/Kalvento/2024-01-05")), true));
    QVERIFY(f.form.FileListBox()->selectedItems().isEmpty());
    f.form.findChild<TClrBtn*>(QStringLiteral("BtnOk"))->click();
    QCOMPARE(f.form.result(), int(QDialog::Accepted));
    QCOMPARE(f.form.Path(), f.path(QStringLiteral("Backups/Kalvento/2024-01-05/.verborgen.dat")));
    QCOMPARE(f.form.selectedFileNames(), QStringList {QStringLiteral(".verborgen.dat")});
}

void TestBrowseForm::multiSelection()
{
    Fixture f;
    f.form.setMultiSelection(true);
    QVERIFY(f.open(f.path(QStringLiteral("Backups/Kalvento/2024-01-05")), true));
    QListWidget* list = f.form.FileListBox();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(4)).center());
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualItemRect(list->item(1)).center());
    QCOMPARE(f.form.selectedFileNames(), (QStringList {"Kalvento.dat", "Oud.DAT"}));
    f.form.findChild<TClrBtn*>(QStringLiteral("BtnOk"))->click();
    // The path names the current entry.
    QCOMPARE(f.form.Path(), f.path(QStringLiteral("Backups/Kalvento/2024-01-05/Kalvento.dat")));
    QCOMPARE(f.form.selectedFileNames(), (QStringList {"Kalvento.dat", "Oud.DAT"}));

    // The setting stays for the next caller until it is changed.
    QVERIFY(f.open(f.path(QStringLiteral("Backups/Kalvento/2024-01-05")), true));
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    f.form.setMultiSelection(false);
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    f.form.reject();
}

void TestBrowseForm::emptyFileListGivesNotice_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("Dutch") << Language::Dutch << "Er zijn geen bwestanden gevonden.";
    QTest::newRow("English") << Language::English << "No files found.";
}

void TestBrowseForm::emptyFileListGivesNotice()
{
    QFETCH(Language, language);
    QFETCH(QString, text);
    Fixture f(language);
    QVERIFY(f.open(f.path(QStringLiteral("Leeg")), true));
    const QRect frame = f.form.frameGeometry();
    f.form.findChild<TClrBtn*>(QStringLiteral("BtnOk"))->click();
    QCOMPARE(f.notices.size(), 1);
    QCOMPARE(f.notices[0].first, text);
    QCOMPARE(f.notices[0].second, QString());
    QCOMPARE(f.notices[0].milliseconds, 10000);
    QCOMPARE(f.notices[0].over, frame);
    QCOMPARE(f.form.result(), int(QDialog::Accepted));
    QCOMPARE(f.form.Path(), f.path(QStringLiteral("Leeg/")));
}

void TestBrowseForm::labelCount_data()
{
    QTest::addColumn<Language>("language");
    QTest::newRow("Dutch") << Language::Dutch;
    QTest::newRow("English") << Language::English;
}

void TestBrowseForm::labelCount()
{
    QFETCH(Language, language);
    Fixture f(language);
    QVERIFY(f.open(f.path(QStringLiteral("Backups/Kalvento/2024-01-05")), true, QStringLiteral("*.dat")));
    QCOMPARE(f.labelCount(), QStringLiteral("  3 bestanden"));
    QVERIFY(f.form.findChild<QLabel*>(QStringLiteral("LabelCount"))->isVisible());
    f.form.reject();
    QVERIFY(f.open(f.path(QStringLiteral("Leeg")), true));
    QCOMPARE(f.labelCount(), QStringLiteral("  0 bestanden"));
}

void TestBrowseForm::newFolderCreatedAndSelected()
{
    Fixture f;
    QVERIFY(f.open(f.path(QStringLiteral("Backups/Kalvento/2024-01-05")), true));
    const QString before = QDir::currentPath();
    answerAsk(f.form.AskDialog(), QStringLiteral("Nieuwe map"));
    f.form.findChild<QToolButton*>(QStringLiteral("SpeedNew"))->click();
    const QString created = f.path(QStringLiteral("Backups/Kalvento/2024-01-05/Nieuwe map/"));
    QVERIFY(QFileInfo(created).isDir());
    QCOMPARE(f.form.Boom1()->Directory(), created);
    QCOMPARE(f.form.Path(), created);
    QCOMPARE(f.panelDirectory(), created);
    // The list shows the new, empty folder, and the process stays where it was.
    QVERIFY(f.listed().isEmpty());
    QCOMPARE(f.labelCount(), QStringLiteral("  0 bestanden"));
    QCOMPARE(QDir::currentPath(), before);
    QCOMPARE(MessageBox::lastText(), QString());
}

void TestBrowseForm::newFolderThatExists()
{
    Fixture f;
    QVERIFY(f.open(f.path(QStringLiteral("Backups")), false));
    TBoom* boom = f.form.Boom1();
    const QString directory = boom->Directory();
    const int children = boom->currentItem()->childCount();
    const int top = boom->topLevelItemCount();
    MessageBox::setNextAnswer(QMessageBox::Ok);
    answerAsk(f.form.AskDialog(), QStringLiteral("Kalvento"));
    f.form.findChild<QToolButton*>(QStringLiteral("SpeedNew"))->click();
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QCOMPARE(MessageBox::lastTitle(), QStringLiteral("Open Error"));
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Folder already exists."));
    QCOMPARE(boom->Directory(), directory);
    QCOMPARE(boom->currentItem()->childCount(), children);
    QCOMPARE(boom->topLevelItemCount(), top);
    QCOMPARE(folderNames(f.path(QStringLiteral("Backups"))), QStringList {QStringLiteral("Kalvento")});
}

void TestBrowseForm::newFolderUnsafeName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("path") << "../../Ergens";
    QTest::newRow("two levels") << "a/b";
    QTest::newRow("absolute") << QDir::tempPath() + "/Ergens";
    QTest::newRow("parent") << "..";
    QTest::newRow("itself") << ".";
}

void TestBrowseForm::newFolderUnsafeName()
{
    QFETCH(QString, name);
    Fixture f(Language::Dutch);
    QVERIFY(f.open(f.path(QStringLiteral("Backups/Kalvento")), false));
    const QStringList before = folderNames(f.dir.path());
    MessageBox::setNextAnswer(QMessageBox::Ok);
    answerAsk(f.form.AskDialog(), name);
    f.form.findChild<QToolButton*>(QStringLiteral("SpeedNew"))->click();
    QCOMPARE(MessageBox::lastText(),
        QStringLiteral("Een mapnaam mag geen \"/\" bevatten en mag niet \".\" of \"..\" zijn."));
    QCOMPARE(folderNames(f.dir.path()), before);
    QCOMPARE(folderNames(f.path(QStringLiteral("Backups/Kalvento"))), (QStringList {"2024-01-05", "2024-02-11"}));
    QCOMPARE(f.form.Boom1()->Directory(), f.path(QStringLiteral("Backups/Kalvento/")));
}

void TestBrowseForm::newFolderCancelled()
{
    Fixture f(Language::Dutch);
    QVERIFY(f.open(f.path(QStringLiteral("Leeg")), false));
    QString prompt;
    auto* ask = f.form.AskDialog();
    auto* poll = new QTimer(ask);
    poll->setInterval(5);
    connect(poll, &QTimer::timeout, ask, [ask, poll, &prompt] {
        if (!ask->isVisible())
            return;
        poll->stop();
        prompt = ask->AskLabel()->text();
        ask->AskEdit()->setText(QStringLiteral("Nee"));
        ask->BtnCancel()->click();
    });
    poll->start();
    f.form.findChild<QToolButton*>(QStringLiteral("SpeedNew"))->click();
    QCOMPARE(prompt, QStringLiteral("Geef de naam van de nieuwe map:"));
    QVERIFY(folderNames(f.path(QStringLiteral("Leeg"))).isEmpty());
    QCOMPARE(f.form.Boom1()->Directory(), f.path(QStringLiteral("Leeg/")));
}

void TestBrowseForm::geometryPerMode_data()
{
    QTest::addColumn<bool>("fileMode");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QRect>("stored"); // left, top, width, height
    QTest::addColumn<QPoint>("position");
    QTest::newRow("folder mode, defaults") << false << "" << QRect() << QPoint(600, 200);
    QTest::newRow("file mode, defaults") << true << "" << QRect() << QPoint(500, 200);
    QTest::newRow("folder mode, below 0") << false << "Browse Small " << QRect(-40, -10, 380, 500) << QPoint(0, 0);
    QTest::newRow("file mode, below 0") << true << "Browse Large " << QRect(-3, 50, 600, 480) << QPoint(0, 50);
}

void TestBrowseForm::geometryPerMode()
{
    QFETCH(bool, fileMode);
    QFETCH(QString, prefix);
    QFETCH(QRect, stored);
    QFETCH(QPoint, position);
    Fixture f;
    if (!prefix.isEmpty()) {
        f.store.setText(prefix + QStringLiteral("Left"), QString::number(stored.left()));
        f.store.setText(prefix + QStringLiteral("Top"), QString::number(stored.top()));
        f.store.setInteger(prefix + QStringLiteral("Width"), stored.width());
        f.store.setText(prefix + QStringLiteral("Height"), QString::number(stored.height()));
    }
    QVERIFY(f.open(f.path(QStringLiteral("Backups")), fileMode));
    const QSize size = prefix.isEmpty() ? (fileMode ? QSize(550, 550) : QSize(350, 550)) : stored.size();
    // The defaults reach past the right edge of a small screen: the window stands at the edge instead.
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    const QSize frame = f.form.frameGeometry().size();
    position = QPoint(std::min(position.x(), area.right() + 1 - frame.width()),
        std::min(position.y(), area.bottom() + 1 - frame.height()));
    QCOMPARE(f.form.pos(), position);
    QCOMPARE(f.form.size(), size);
    auto* panel = f.form.findChild<QWidget*>(QStringLiteral("PanelBoom"));
    if (fileMode)
        QCOMPARE(panel->width(), 200);
    else
        QCOMPARE(panel->width(), f.form.width());
    // Buttons inside the window, OK left of Cancel.
    auto* ok = f.form.findChild<TClrBtn*>(QStringLiteral("BtnOk"));
    auto* cancel = f.form.findChild<TClrBtn*>(QStringLiteral("BtnCancel"));
    QVERIFY(ok->geometry().right() < cancel->geometry().left());
    QVERIFY(cancel->mapTo(&f.form, QPoint(cancel->width(), 0)).x() <= f.form.width());
    f.form.reject();
}

void TestBrowseForm::splitterRaisedTo200()
{
    Fixture f;
    f.store.setText(QStringLiteral("Browse Splitter"), QStringLiteral("150"));
    QVERIFY(f.open(f.path(QStringLiteral("Backups")), true));
    auto* panel = f.form.findChild<QWidget*>(QStringLiteral("PanelBoom"));
    QCOMPARE(panel->width(), 200);
    // The tree fills the panel below the drive list.
    QCOMPARE(f.form.Boom1()->width(), 200);
    QVERIFY(f.form.DriveComboBox()->geometry().bottom() < f.form.Boom1()->geometry().top());
    f.form.reject();

    f.store.setText(QStringLiteral("Browse Splitter"), QStringLiteral("260"));
    QVERIFY(f.open(f.path(QStringLiteral("Backups")), true));
    QCOMPARE(panel->width(), 260);
    // A wider window leaves the tree panel as it is.
    f.form.resize(700, f.form.height());
    QCOMPARE(panel->width(), 260);
    f.form.reject();
}

void TestBrowseForm::geometryKeptOnTheScreen_data()
{
    QTest::addColumn<bool>("fileMode");
    QTest::addColumn<QRect>("stored"); // left, top, width, height
    QTest::addColumn<bool>("sizeKept");
    QTest::newRow("file mode, past the bottom right") << true << QRect(5000, 4000, 420, 300) << true;
    QTest::newRow("folder mode, past the bottom") << false << QRect(20, 3000, 320, 300) << true;
    QTest::newRow("file mode, larger than the screen") << true << QRect(0, 0, 9000, 9000) << false;
}

void TestBrowseForm::geometryKeptOnTheScreen()
{
    QFETCH(bool, fileMode);
    QFETCH(QRect, stored);
    QFETCH(bool, sizeKept);
    Fixture f;
    const QString prefix = fileMode ? QStringLiteral("Browse Large ") : QStringLiteral("Browse Small ");
    f.store.setInteger(prefix + QStringLiteral("Left"), stored.left());
    f.store.setInteger(prefix + QStringLiteral("Top"), stored.top());
    f.store.setInteger(prefix + QStringLiteral("Width"), stored.width());
    f.store.setInteger(prefix + QStringLiteral("Height"), stored.height());
    QVERIFY(f.open(f.path(QStringLiteral("Backups")), fileMode));
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    QVERIFY(area.contains(f.form.frameGeometry()));
    if (sizeKept)
        QCOMPARE(f.form.size(), stored.size());
    else
        QVERIFY(f.form.width() < stored.width() && f.form.height() < stored.height());
    f.form.reject();
}

void TestBrowseForm::positionSteadyOverRuns()
{
    Fixture f;
    f.store.setInteger(QStringLiteral("Browse Large Left"), 80);
    f.store.setInteger(QStringLiteral("Browse Large Top"), 100);
    f.store.setInteger(QStringLiteral("Browse Large Width"), 400);
    f.store.setInteger(QStringLiteral("Browse Large Height"), 300);
    // Moved once it appears, a window manager that has not framed it yet puts its frame a title bar higher than
    // asked: the window has its place before it appears.
    const ShownAt shown(&f.form);
    // A folder choice comes between the file choices, as with a backup and a restore.
    for (int run = 0; run < 3; ++run) {
        QVERIFY(f.open(f.path(QStringLiteral("Backups")), false));
        f.form.reject();
        QVERIFY(f.open(f.path(QStringLiteral("Backups")), true));
        QCOMPARE(shown.positions.last(), QPoint(80, 100));
        QCOMPARE(f.form.frameGeometry().topLeft(), QPoint(80, 100));
        f.form.reject();
        QCOMPARE(f.store.value(QStringLiteral("Browse Large Left")).toString(), QStringLiteral("80"));
        QCOMPARE(f.store.value(QStringLiteral("Browse Large Top")).toString(), QStringLiteral("100"));
    }
}

void TestBrowseForm::geometryStoredOnClose()
{
    Fixture f;
    QVERIFY(f.open(f.path(QStringLiteral("Backups")), true));
    f.form.move(30, 40);
    f.form.resize(640, 500);
    f.form.findChild<QSplitter*>(QStringLiteral("Splitter1"))->setSizes({240, 400});
    f.form.reject();
    QCOMPARE(f.store.value(QStringLiteral("Browse Large Left")).toString(), QStringLiteral("30"));
    QCOMPARE(f.store.value(QStringLiteral("Browse Large Top")).toString(), QStringLiteral("40"));
    QCOMPARE(f.store.value(QStringLiteral("Browse Large Width")).toString(), QStringLiteral("640"));
    QCOMPARE(f.store.value(QStringLiteral("Browse Large Height")).toString(), QStringLiteral("500"));
    QCOMPARE(f.store.value(QStringLiteral("Browse Splitter")).toString(), QStringLiteral("240"));
    QCOMPARE(f.store.kind(QStringLiteral("Browse Small Top")), SettingsStore::Kind::Missing);

    // Folder mode keeps its own values and does not touch the splitter.
    QVERIFY(f.open(f.path(QStringLiteral("Backups")), false));
    f.form.move(10, 20);
    f.form.findChild<TClrBtn*>(QStringLiteral("BtnOk"))->click();
    QCOMPARE(f.store.value(QStringLiteral("Browse Small Left")).toString(), QStringLiteral("10"));
    QCOMPARE(f.store.value(QStringLiteral("Browse Small Top")).toString(), QStringLiteral("20"));
    QCOMPARE(f.store.value(QStringLiteral("Browse Large Left")).toString(), QStringLiteral("30"));
    QCOMPARE(f.store.value(QStringLiteral("Browse Splitter")).toString(), QStringLiteral("240"));

    // The next file-mode run opens where the last one closed.
    QVERIFY(f.open(f.path(QStringLiteral("Backups")), true));
    QCOMPARE(f.form.pos(), QPoint(30, 40));
    QCOMPARE(f.form.findChild<QWidget*>(QStringLiteral("PanelBoom"))->width(), 240);
    f.form.reject();
}

void TestBrowseForm::modalRun()
{
    Fixture f;
    f.form.setFileMode(true);
    f.form.setMultiSelection(true);
    f.form.setFileMask(QStringLiteral("*.*"));
    f.form.setPath(f.path(QStringLiteral("Backups/Kalvento/2024-02-11/")));
    f.form.setPrepared(false);
    QStringList seen;
    QTimer::singleShot(0, &f.form, [&f, &seen] {
        QTRY_VERIFY(f.form.Prepared());
        for (int i = 0; i < f.form.FileListBox()->count(); ++i)
            seen.append(f.form.FileListBox()->item(i)->text());
        f.form.findChild<TClrBtn*>(QStringLiteral("BtnOk"))->click();
    });
    QCOMPARE(f.form.exec(), int(QDialog::Accepted));
    QCOMPARE(seen, QStringList {QStringLiteral("Nieuw.dat")});
    QCOMPARE(f.form.Path(), f.path(QStringLiteral("Backups/Kalvento/2024-02-11/Nieuw.dat")));

    // Shown again without clearing Prepared, the window keeps what it had.
    f.form.setPath(f.path(QStringLiteral("Leeg")));
    QTimer::singleShot(0, &f.form, [&f] { f.form.reject(); });
    QCOMPARE(f.form.exec(), int(QDialog::Rejected));
    QCOMPARE(f.form.Boom1()->Directory(), f.path(QStringLiteral("Backups/Kalvento/2024-02-11/")));
}

QTEST_MAIN(TestBrowseForm)
#include "tst_browseform.moc"
