// The update window: what each check shows, the download with its progress, and the start of the installer; in a
// distribution package only the version check, with a note instead of the download.
#include "HttpTestServer.h"
#include "UpdateFixtures.h"
#include "platform/SettingsStore.h"
#include "support/ClrBtn.h"
#include "support/DialogDriver.h"
#include "support/Fakes.h"
#include "support/Maker.h"
#include "support/TestSupport.h"
#include "update/VersionsForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <memory>
#include <optional>

using namespace UpdateFixtures;

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the step in the shown window, and closes the window afterwards should a failed check have left it open.
void whenShown(QWidget& window, std::function<void()> step)
{
    TestSupport::whenShown(window, [&window, step = std::move(step)] {
        step();
        if (window.isVisible())
            window.close();
    });
}

} // namespace

using TestSupport::visible;

class TestVersionsForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void looksAsAtStart();
    void interactiveAdvised_data();
    void interactiveAdvised();
    void interactiveOtherCodes_data();
    void interactiveOtherCodes();
    void silentCheckShowsOnlyAnUpdate();
    void downloadAndInstall_data();
    void downloadAndInstall();
    void failedDownloadChangesNothing();
    void checkShowsItIsBusy();
    void stalledDownloadSaysItFailed_data();
    void stalledDownloadSaysItFailed();
    void f1ShowsTheUpdatePage();
    void closingStopsTheDownload();
    void closeAfterOtherCheckDoesNotInstall();
    void packagedProgramOnlyReportsTheUpdate_data();
    void packagedProgramOnlyReportsTheUpdate();

private:
    TVersionsForm& makeForm(Language language = Language::English, bool selfUpdate = true);
    QString programFolder() const { return m_dir->path() + QStringLiteral("/program/"); }
    QString downloadsFolder() const { return m_dir->path() + QStringLiteral("/Downloads/"); }
    QString argsFile() const { return m_dir->filePath(QStringLiteral("args.txt")); }
    // Serves a list with kalvento230a.exe and the stand-in installer; `digest` empty: the installer's own.
    void serveUpdate(const QByteArray& digest = QByteArray());
    TClrBtn* button(const char* name) { return m_form->findChild<TClrBtn*>(QString::fromLatin1(name)); }
    QProgressBar* gauge() { return m_form->findChild<QProgressBar*>(QStringLiteral("Gauge1")); }
    void save(const QString& name) { m_form->grab().save(m_dir->filePath(name)); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<HttpTestServer> m_server;
    std::unique_ptr<TVersionsForm> m_form;
    MemorySettingsStore m_store;
    FakePing m_ping;
    FakeProcessList m_processes;
    int m_ended = 0;
    TestSupport::RecordingHelp m_help;
};

void TestVersionsForm::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(programFolder()));
    m_server = std::make_unique<HttpTestServer>();
    QVERIFY(m_server->start());
    m_store = MemorySettingsStore();
    m_store.setText(QString::fromLatin1(Maker::kAddressSetting), m_server->address());
    m_ping = FakePing(3);
    m_processes = FakeProcessList();
    m_processes.add(42, programFolder() + QStringLiteral("kalvento_sched"));
    m_processes.add(43, programFolder() + QStringLiteral("kalvento"));
    m_ended = 0;
    m_help = TestSupport::RecordingHelp();
}

void TestVersionsForm::cleanup()
{
    m_form.reset();
    m_server.reset();
    m_dir.reset();
}

TVersionsForm& TestVersionsForm::makeForm(Language language, bool selfUpdate)
{
    const bool nl = language == Language::Dutch;
    m_form = std::make_unique<TVersionsForm>(TVersionsForm::Context {m_store, m_ping, m_processes, language,
        nl ? QStringLiteral("versie 2.21c") : QStringLiteral("version 2.21c"), programFolder(), downloadsFolder(),
        [this] { ++m_ended; }, &m_help, QStringLiteral("Kalvento_e.chm"), selfUpdate});
    m_form->check().setReceiveTimeout(5000);
    return *m_form;
}

void TestVersionsForm::serveUpdate(const QByteArray& digest)
{
    const QByteArray installer = standInInstaller(argsFile());
    m_server->serve("versions.dat",
        listWith(programLine("kalvento230a.exe", "a", 3, digest.isEmpty() ? sha256Hex(installer) : digest)));
    m_server->serve("kalvento230a.exe", installer);
}

void TestVersionsForm::looksAsAtStart()
{
    TVersionsForm& form = makeForm();
    QCOMPARE(form.windowTitle(), QStringLiteral("Kalvento - Update"));
    QVERIFY(form.findChild<QTextEdit*>(QStringLiteral("Memo1"))->isReadOnly());
    QVERIFY(gauge()->isHidden());
    QCOMPARE(visible(button("BtnDownload")->text()), QStringLiteral("Download nu"));
    QCOMPARE(visible(button("BtnExit")->text()), QStringLiteral("Download later"));
    QCOMPARE(form.palette().color(QPalette::Window), QColor(255, 255, 227));
    for (const char* name : {"BtnDownload", "BtnExit"}) {
        QCOMPARE(button(name)->BackColor(), QColor(255, 255, 227));
        QCOMPARE(button(name)->HoverColor(), QColor(255, 255, 136));
    }
}

void TestVersionsForm::interactiveAdvised_data()
{
    QTest::addColumn<bool>("dutch");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("download");
    QTest::newRow("english") << false
                             << QStringList {"", "Update is advised", "", "Your current version is version 2.21c",
                                    "The latest version is 2.30a", "The Download Name is kalvento230a.exe"}
                             << "Start Downloading";
    QTest::newRow("dutch") << true
                           << QStringList {"", "Een Update wordt aanbevolen", "", "Uw huidige versie is versie 2.21c",
                                  "De nieuwste versie is 2.30a", "De Downloadnaam is kalvento230a.exe"}
                           << "Start Downloaden";
}

void TestVersionsForm::interactiveAdvised()
{
    QFETCH(bool, dutch);
    QFETCH(QStringList, lines);
    QFETCH(QString, download);
    serveUpdate();
    TVersionsForm& form = makeForm(dutch ? Language::Dutch : Language::English);

    bool checked = false;
    whenShown(form, [&] {
        QCOMPARE(form.memoLines(), lines);
        QCOMPARE(visible(button("BtnDownload")->text()), download);
        QVERIFY(button("BtnDownload")->isVisible());
        QCOMPARE(m_form->focusWidget(), button("BtnDownload"));
        QCOMPARE(visible(button("BtnExit")->text()), QStringLiteral("Download later"));
        QVERIFY(button("BtnExit")->isVisible());
        QVERIFY(!gauge()->isVisible());
        QCOMPARE(form.pos(), QPoint(200 + (800 - form.width()) / 2, 100 + (601 - form.height()) / 2));
        save(dutch ? QStringLiteral("advised-nl.png") : QStringLiteral("advised-en.png"));
        checked = true;
        QTest::mouseClick(button("BtnExit"), Qt::LeftButton);
    });
    form.InteractiveCheck(100, 200, 800, 601);
    QVERIFY(checked);
    QVERIFY(!form.isVisible());
    QCOMPARE(m_ended, 0);
    QCOMPARE(m_server->requests("kalvento230a.exe"), 0);
}

void TestVersionsForm::interactiveOtherCodes_data()
{
    QTest::addColumn<int>("ping");
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<bool>("dutch");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("exit");
    const QByteArray same = listWith(programLine("kalvento221.exe", "c", 3));
    QTest::newRow("0 en") << 3 << same << false
                          << QStringList {"", "No Update is needed,", "you are using the latest version.",
                                 "Your current version is version 2.21c."}
                          << "Close Window";
    QTest::newRow("0 nl") << 3 << same << true
                          << QStringList {"", "Een Update is niet nodig,", "u heeft de nieuwste versie.",
                                 "Uw huidige versie is versie 2.21c."}
                          << "Sluit Venster";
    QTest::newRow("2 en") << 3 << QByteArray("tiny") << false << QStringList {"", "File not downloaded correctly"}
                          << "Close Window";
    QTest::newRow("3 nl") << 3 << listWith("Other,o1.exe,a,1,0") << true
                          << QStringList {"", "Programma-naam niet gevonden"} << "Sluit Venster";
    QTest::newRow("5 en") << -2 << same << false << QStringList {"", "Ping to 127.0.0.1 gives Time-out"}
                          << "Close Window";
    QTest::newRow("5 nl") << 0 << same << true << QStringList {"", "Ping naar 127.0.0.1 geeft Time-out"}
                          << "Sluit Venster";
}

void TestVersionsForm::interactiveOtherCodes()
{
    QFETCH(int, ping);
    QFETCH(QByteArray, list);
    QFETCH(bool, dutch);
    QFETCH(QStringList, lines);
    QFETCH(QString, exit);
    m_ping.setReply(ping);
    m_server->serve("versions.dat", list);
    TVersionsForm& form = makeForm(dutch ? Language::Dutch : Language::English);

    bool checked = false;
    whenShown(form, [&] {
        QCOMPARE(form.memoLines(), lines);
        QCOMPARE(visible(button("BtnExit")->text()), exit);
        QVERIFY(button("BtnExit")->isVisible());
        QVERIFY(!button("BtnDownload")->isVisible());
        QCOMPARE(m_form->focusWidget(), button("BtnExit"));
        checked = true;
        QTest::keyClick(button("BtnExit"), Qt::Key_Space);
    });
    form.InteractiveCheck(0, 0, 1000, 800);
    QVERIFY(checked);
    QVERIFY(!form.isVisible());
}

void TestVersionsForm::silentCheckShowsOnlyAnUpdate()
{
    m_server->serve("versions.dat", listWith(programLine("kalvento221.exe", "c", 3)));
    TVersionsForm& form = makeForm();
    // An interactive check without an update hides the download button first.
    whenShown(form, [&] { form.close(); });
    form.InteractiveCheck(0, 0, 800, 600);
    QVERIFY(button("BtnDownload")->isHidden());

    form.SilentCheck();
    QVERIFY(!form.isVisible());
    QCOMPARE(form.memoLines(), QStringList {QString()});
    m_ping.setReply(-2);
    form.SilentCheck();
    QVERIFY(!form.isVisible());

    m_ping.setReply(3);
    serveUpdate();
    bool checked = false;
    whenShown(form, [&] {
        QCOMPARE(form.memoLines(),
            (QStringList {"", "Update is advised", "", "Your current version is version 2.21c",
                "The latest version is 2.30a", "The Download Name is kalvento230a.exe"}));
        QCOMPARE(visible(button("BtnDownload")->text()), QStringLiteral("Start Downloading"));
        QVERIFY(button("BtnDownload")->isVisible());
        QCOMPARE(visible(button("BtnExit")->text()), QStringLiteral("Download Later"));
        checked = true;
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    form.SilentCheck();
    QVERIFY(checked);
    QVERIFY(!form.isVisible());
    QVERIFY(!button("BtnDownload")->isHidden());
    QVERIFY(!button("BtnExit")->isHidden());
}

void TestVersionsForm::downloadAndInstall_data()
{
    QTest::addColumn<bool>("dutch");
    QTest::addColumn<bool>("rightDigest");
    QTest::newRow("english, right digest") << false << true;
    QTest::newRow("dutch, right digest") << true << true;
    QTest::newRow("english, wrong digest") << false << false;
    QTest::newRow("dutch, wrong digest") << true << false;
}

void TestVersionsForm::downloadAndInstall()
{
    QFETCH(bool, dutch);
    QFETCH(bool, rightDigest);
    serveUpdate(rightDigest ? QByteArray() : sha256Hex("another file"));
    TVersionsForm& form = makeForm(dutch ? Language::Dutch : Language::English);

    bool checked = false;
    whenShown(form, [&] {
        const QStringList before = form.memoLines();
        QTest::mouseClick(button("BtnDownload"), Qt::LeftButton);
        QCOMPARE(gauge()->maximum(), 3);
        QCOMPARE(gauge()->value(), 3);
        // A failed download takes its bar away.
        QCOMPARE(gauge()->isVisible(), rightDigest);
        if (!rightDigest) {
            // A file that does not match is not kept, and nothing is offered to install.
            const QStringList refused = before
                + QStringList {QString(),
                    dutch ? QStringLiteral("De download is mislukt.") : QStringLiteral("The download failed."),
                    dutch
                        ? QStringLiteral("Het gedownloade bestand komt niet overeen met de gepubliceerde controlesom.")
                        : QStringLiteral("The downloaded file does not match its published checksum.")};
            QCOMPARE(form.memoLines(), refused);
            QVERIFY(button("BtnDownload")->isVisible());
            QCOMPARE(visible(button("BtnExit")->text()), QStringLiteral("Download later"));
            save(QStringLiteral("refused.png"));
            checked = true;
            form.close();
            return;
        }
        const QStringList done = dutch ? QStringList {"", "kalvento230a.exe is met succes gedownload",
                                     "Klik \"Installeer\" om het progamma te installeren"}
                                       : QStringList {"", "kalvento230a.exe has been succesfully downloaded",
                                           "Click \"Install\" to install the progam"};
        QCOMPARE(form.memoLines(), done);
        QCOMPARE(visible(button("BtnExit")->text()), dutch ? QStringLiteral("Installeer") : QStringLiteral("Install"));
        QVERIFY(!button("BtnDownload")->isVisible());
        QCOMPARE(m_form->focusWidget(), button("BtnExit"));
        save(QStringLiteral("downloaded.png"));

        QTest::mouseClick(button("BtnExit"), Qt::LeftButton);
        QStringList expected = done;
        expected << QString()
                 << (dutch ? QStringLiteral("De installatie van Kalventoa wordt gestart.")
                           : QStringLiteral("The installation of Kalventoa is started."))
                 << (dutch ? QStringLiteral("De installatie van Kalventoa is gestart.")
                           : QStringLiteral("The installation of Kalventoa has started."));
        QCOMPARE(form.memoLines(), expected);
        QVERIFY(!form.isVisible());
        checked = true;
    });
    form.InteractiveCheck(0, 0, 800, 600);
    QVERIFY(checked);
    QCOMPARE(form.check().downloaded(), rightDigest);
    if (rightDigest) {
        QCOMPARE(m_ended, 1);
        QTRY_COMPARE(readFile(argsFile()), QByteArray("/SP-\n/silent\n/noicons\n"));
        QCOMPARE(m_processes.terminated(), QList<qint64> {42});
    } else {
        QCOMPARE(m_ended, 0);
        QTest::qWait(200);
        QVERIFY(!QFile::exists(argsFile()));
        QVERIFY(m_processes.terminated().isEmpty());
        QCOMPARE(QDir(downloadsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

void TestVersionsForm::failedDownloadChangesNothing()
{
    serveUpdate();
    m_server->serve("kalvento230a.exe", standInInstaller(argsFile()), {404});
    TVersionsForm& form = makeForm();
    bool checked = false;
    whenShown(form, [&] {
        const QStringList before = form.memoLines();
        QTest::mouseClick(button("BtnDownload"), Qt::LeftButton);
        QCOMPARE(m_server->requests("kalvento230a.exe"), 1);
        const QStringList failed = before
            + QStringList {QString(), QStringLiteral("The download failed."),
                QStringLiteral("The file was not downloaded correctly.")};
        QCOMPARE(form.memoLines(), failed);
        QCOMPARE(visible(button("BtnExit")->text()), QStringLiteral("Download later"));
        QVERIFY(button("BtnDownload")->isVisible());
        QVERIFY(!form.check().downloaded());
        checked = true;
        QTest::mouseClick(button("BtnExit"), Qt::LeftButton);
    });
    form.InteractiveCheck(0, 0, 800, 600);
    QVERIFY(checked);
    QVERIFY(!form.isVisible());
    QCOMPARE(m_ended, 0);
    QVERIFY(!QFile::exists(downloadsFolder() + QStringLiteral("kalvento230a.exe")));
}

void TestVersionsForm::checkShowsItIsBusy()
{
    m_server->serveStalling("versions.dat", "Kalvento");
    TVersionsForm& form = makeForm();
    form.check().setReceiveTimeout(400);
    // Looked at while the check waits for the server.
    std::optional<Qt::CursorShape> during;
    QTimer::singleShot(100, &form, [&] {
        if (!form.isVisible() && QApplication::overrideCursor())
            during = QApplication::overrideCursor()->shape();
    });
    bool shown = false;
    whenShown(form, [&] {
        shown = true;
        QVERIFY(!QApplication::overrideCursor());
    });
    form.InteractiveCheck(0, 0, 800, 600);
    QVERIFY(shown);
    QCOMPARE(during, std::optional<Qt::CursorShape>(Qt::WaitCursor));
    QVERIFY(!QApplication::overrideCursor());
}

void TestVersionsForm::stalledDownloadSaysItFailed_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("last");
    QTest::newRow("english") << Language::English
                             << QStringList {"", "The download failed.",
                                    "The server delivers too slowly; the download was stopped."};
    QTest::newRow("dutch") << Language::Dutch
                           << QStringList {
                                  "", "De download is mislukt.", "De server levert te traag; de download is gestopt."};
}

void TestVersionsForm::stalledDownloadSaysItFailed()
{
    QFETCH(Language, language);
    QFETCH(QStringList, last);
    serveUpdate();
    m_server->serveStalling("kalvento230a.exe", QByteArray(8 * 1024, 's'));
    TVersionsForm& form = makeForm(language);
    form.check().setStallTimeout(300);
    bool checked = false;
    whenShown(form, [&] {
        QTest::mouseClick(button("BtnDownload"), Qt::LeftButton);
        QVERIFY(!form.check().downloaded());
        const QStringList lines = form.memoLines();
        QCOMPARE(lines.mid(lines.size() - 3), last);
        // No bar that stands still, and the newest lines in view.
        QVERIFY(!gauge()->isVisible());
        auto* memo = form.findChild<QTextEdit*>(QStringLiteral("Memo1"));
        QCOMPARE(memo->verticalScrollBar()->value(), memo->verticalScrollBar()->maximum());
        QVERIFY(button("BtnDownload")->isEnabled());
        checked = true;
    });
    form.InteractiveCheck(0, 0, 800, 600);
    QVERIFY(checked);
    QCOMPARE(QDir(downloadsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestVersionsForm::f1ShowsTheUpdatePage()
{
    serveUpdate();
    TVersionsForm& form = makeForm();
    whenShown(form, [&] {
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(button("BtnDownload"), Qt::Key_F1);
    });
    form.InteractiveCheck(0, 0, 800, 600);
    QCOMPARE(m_help.topics, QList<int> {90000});
    QCOMPARE(m_help.files, QStringList {"Kalvento_e.chm"});
}

void TestVersionsForm::closingStopsTheDownload()
{
    serveUpdate();
    m_server->serveStalling("kalvento230a.exe", QByteArray(200 * 1024, 's'));
    TVersionsForm& form = makeForm();
    bool checked = false;
    whenShown(form, [&] {
        QTimer::singleShot(0, &form, [&] {
            QTRY_VERIFY(gauge()->isVisible() && gauge()->value() > 1);
            QVERIFY(!button("BtnDownload")->isEnabled());
            checked = true;
            QTest::mouseClick(button("BtnExit"), Qt::LeftButton);
        });
        QTest::mouseClick(button("BtnDownload"), Qt::LeftButton);
    });
    form.InteractiveCheck(0, 0, 800, 600);
    QVERIFY(checked);
    QVERIFY(!form.isVisible());
    QVERIFY(!form.check().downloaded());
    QVERIFY(!form.check().isDownloading());
    QCOMPARE(QDir(downloadsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestVersionsForm::closeAfterOtherCheckDoesNotInstall()
{
    serveUpdate();
    TVersionsForm& form = makeForm();
    whenShown(form, [&] {
        QTest::mouseClick(button("BtnDownload"), Qt::LeftButton);
        form.close();
    });
    form.InteractiveCheck(0, 0, 800, 600);
    QVERIFY(form.check().downloaded());

    // The next window offers no installation: its exit button only closes it.
    m_server->serve("versions.dat", listWith(programLine("kalvento221.exe", "c", 3)));
    bool checked = false;
    whenShown(form, [&] {
        QCOMPARE(visible(button("BtnExit")->text()), QStringLiteral("Close Window"));
        checked = true;
        QTest::mouseClick(button("BtnExit"), Qt::LeftButton);
    });
    form.InteractiveCheck(0, 0, 800, 600);
    QVERIFY(checked);
    QTest::qWait(200);
    QCOMPARE(m_ended, 0);
    QVERIFY(!QFile::exists(argsFile()));
}

void TestVersionsForm::packagedProgramOnlyReportsTheUpdate_data()
{
    QTest::addColumn<bool>("dutch");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("exit");
    const QStringList english {"", "Update is advised", "", "Your current version is version 2.21c",
        "The latest version is 2.30a", "", "Kalvento is updated through your system's package manager."};
    const QStringList dutch {"", "Een Update wordt aanbevolen", "", "Uw huidige versie is versie 2.21c",
        "De nieuwste versie is 2.30a", "", "Updates van Kalvento komen via de pakketbeheerder van uw systeem."};
    QTest::newRow("interactive, english") << false << false << english << "Close Window";
    QTest::newRow("interactive, dutch") << true << false << dutch << "Sluit Venster";
    QTest::newRow("at start, english") << false << true << english << "Close Window";
    QTest::newRow("at start, dutch") << true << true << dutch << "Sluit Venster";
}

void TestVersionsForm::packagedProgramOnlyReportsTheUpdate()
{
    QFETCH(bool, dutch);
    QFETCH(bool, silent);
    QFETCH(QStringList, lines);
    QFETCH(QString, exit);
    serveUpdate();
    TVersionsForm& form = makeForm(dutch ? Language::Dutch : Language::English, false);

    bool checked = false;
    whenShown(form, [&] {
        QCOMPARE(form.memoLines(), lines);
        QVERIFY(!button("BtnDownload")->isVisible());
        QCOMPARE(visible(button("BtnExit")->text()), exit);
        QCOMPARE(m_form->focusWidget(), button("BtnExit"));
        save(dutch ? QStringLiteral("packaged-nl.png") : QStringLiteral("packaged-en.png"));
        // Not even a direct call downloads or installs.
        form.BtnDownloadClick();
        form.Install();
        QCOMPARE(form.memoLines(), lines);
        checked = true;
        QTest::keyClick(button("BtnExit"), Qt::Key_Space);
    });
    if (silent)
        form.SilentCheck();
    else
        form.InteractiveCheck(0, 0, 800, 600);
    QVERIFY(checked);
    QVERIFY(!form.isVisible());
    QCOMPARE(m_server->requests("versions.dat"), 1);
    QCOMPARE(m_server->requests("kalvento230a.exe"), 0);
    QTest::qWait(200);
    QCOMPARE(m_ended, 0);
    QVERIFY(!QFile::exists(argsFile()));
    QVERIFY(m_processes.terminated().isEmpty());
}

QTEST_MAIN(TestVersionsForm)
#include "tst_versionsform.moc"
