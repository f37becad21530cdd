// Large print on a small screen: at one and a half times the font every window fits a 1280x800 screen.
// From the review window on, each also gives every shown button and group box an Alt-letter of its own.
#include "app/AlertMemo.h"
#include "app/MainForm.h"
#include "backup/LeesBackupForm.h"
#include "backup/SchrijfBackupForm.h"
#include "edit/CalendarDlg.h"
#include "edit/EditForm.h"
#include "edit/PrintForm.h"
#include "edit/PropForm.h"
#include "engine/TranslateForm.h"
#include "engine/WordOrderForm.h"
#include "model/DateText.h"
#include "platform/Shell.h"
#include "settings/OptionsForm.h"
#include "support/AboutForm.h"
#include "support/AskDlg.h"
#include "support/BrowseForm.h"
#include "support/Fakes.h"
#include "support/ProgramFont.h"
#include "support/Records.h"
#include "support/TestSupport.h"
#include "update/VersionsForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace TestSupport;

namespace {

// Room left for a title bar and frame, which the offscreen screen does not draw.
constexpr int kFrame = 40;

class NoShell final : public ShellService
{
public:
    bool openUrl(const QUrl&) override { return false; }
    std::optional<QString> mailtoHandler() const override { return QString(); }
};

struct Windows
{
    explicit Windows(Language language)
        : language(language)
        , dates(language == Language::Dutch ? dutchDates() : englishDates())
        , list(language)
    {
        programFolder = dir.filePath("program/");
        QDir().mkpath(programFolder);
        writeFile(programFolder + "Kalvento_e.chm", "help");
        writeFile(programFolder + "Kalvento_n.chm", "help");
        settings.dataFolder = dir.filePath("data/");
        settings.fileName = Settings::defaultDataFileName(language);
        settings.autoUpdate = false;
        QDir().mkpath(settings.dataFolder);
        AlertList rows(language);
        rows.setGridRowCount(3);
        rows.setCell(AlertList::FirstDate, 1, dates.formatShort(clock.now().date()));
        rows.setCell(AlertList::When, 1, QStringLiteral("EY"));
        rows.setCell(AlertList::Ahead, 1, QStringLiteral("5"));
        rows.setCell(AlertList::Message, 1, QStringLiteral("Anna's birthday"));
        rows.setCell(AlertList::FirstDate, 2, dates.formatShort(clock.now().date().addDays(3)));
        rows.setCell(AlertList::When, 2, QStringLiteral("O"));
        rows.setCell(AlertList::Ahead, 2, QStringLiteral("7"));
        rows.setCell(AlertList::Message, 2, QStringLiteral("Car to the garage"));
        written = writeDataFile(settings.dataFolder + settings.fileName, rows, dates, language);
    }

    QTemporaryDir dir;
    Language language;
    LocaleDates dates;
    AlertList list;
    PhraseTable phrases;
    Settings settings;
    MemorySettingsStore store;
    FixedClock clock {at(2026, 12, 24, 9, 0)};
    RecordingMemo memo;
    AlertSession session {{list, phrases, settings, store, clock, dates, language, memo}};
    RecordingHelp help;
    FakeSoundPlayer sound;
    NoShell shell;
    FakePing ping;
    FakeProcessList processes;
    QList<Notice> notices;
    QString programFolder;
    bool written = false;
};

} // namespace

class TestLargePrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyWindowFits_data();
    void everyWindowFits();
};

void TestLargePrint::initTestCase()
{
    setProgramFontScale(1.5);
    QCOMPARE(programFont().pixelSize(), 21);
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1280, 800));
}

void TestLargePrint::everyWindowFits_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(Language::English);
    QTest::newRow("Dutch") << int(Language::Dutch);
}

void TestLargePrint::everyWindowFits()
{
    QFETCH(int, language);
    Windows w(static_cast<Language>(language));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QString shots = qEnvironmentVariable("KALVENTO_SCREENSHOTS");
    QVERIFY(w.written);

    const auto fits = [&](QWidget& window, const char* name) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QSize needed = window.size().expandedTo(window.minimumSizeHint());
        QVERIFY2(needed.width() <= area.width() && needed.height() + kFrame <= area.height(),
            qPrintable(QStringLiteral("%1: %2x%3").arg(QLatin1String(name)).arg(needed.width()).arg(needed.height())));
        QVERIFY2(area.contains(window.geometry()), name);
        // Nothing is cut off: the window is as large as its contents.
        const QSize least = window.minimumSizeHint();
        QVERIFY2(!least.isValid() || (window.width() >= least.width() && window.height() >= least.height()),
            qPrintable(QStringLiteral("%1: %2x%3 is less than %4x%5")
                           .arg(QLatin1String(name))
                           .arg(window.width())
                           .arg(window.height())
                           .arg(least.width())
                           .arg(least.height())));
        if (!shots.isEmpty()) {
            QVERIFY(window.grab().save(
                QStringLiteral("%1/%2-%3.png")
                    .arg(shots, QLatin1String(name), language == int(Language::Dutch) ? "nl" : "en")));
        }
        window.hide();
    };

    // Every shown push button and group box can be reached with Alt and a letter of its own.
    const auto mnemonics = [](const QWidget& window, const char* name) {
        QStringList texts;
        for (const QGroupBox* g : window.findChildren<QGroupBox*>())
            if (g->isVisibleTo(&window))
                texts << g->title();
        for (const QPushButton* b : window.findChildren<QPushButton*>())
            if (b->isVisibleTo(&window))
                texts << b->text();
        QVERIFY2(!texts.isEmpty(), name);
        QSet<QChar> letters;
        for (const QString& text : std::as_const(texts)) {
            const QString where = QStringLiteral("%1: %2").arg(QLatin1String(name), text);
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            QVERIFY2(at >= 0 && at + 1 < text.size() && text.count(QLatin1Char('&')) == 1, qPrintable(where));
            const QChar letter = text.at(at + 1).toLower();
            QVERIFY2(letter.isLetter() && !letters.contains(letter), qPrintable(where));
            letters.insert(letter);
        }
    };

    AlertMemo* alertBox = new AlertMemo;
    AlertSession mainSession {{w.list, w.phrases, w.settings, w.store, w.clock, w.dates, w.language, *alertBox}};
    TMainForm::Core core {mainSession, *alertBox, w.settings, w.store, w.clock, w.dates, w.language, w.help, w.sound,
        w.programFolder, {}};
    TMainForm main(core);
    QSignalSpy started(&main, &TMainForm::startupFinished);
    main.show();
    QVERIFY(started.wait(5000));
    fits(main, "main");

    TOptionsForm::Context options {w.settings, w.store, w.list, w.session, w.language, w.dates, w.clock, w.help,
        QStringLiteral("help.chm"), nullptr, DesktopPaths {w.programFolder, w.dir.filePath("autostart/"), QString()},
        [] { return QString(); }, [] {}, [] {}, {}};
    TOptionsForm optionsForm(options);
    fits(optionsForm, "options");

    TCalendarDlg calendar(w.language, w.dates, w.clock);
    fits(calendar, "calendar");
    TPropForm prop(w.language, w.session, w.settings, calendar);
    fits(prop, "properties");
    TPrintForm print(w.language, w.list, w.settings, w.dates, w.clock);
    fits(print, "print");
    mnemonics(print, "print");
    TEditForm edit(w.language, w.list, w.settings, w.session, w.session.dateText(), prop, print, w.help,
        QStringLiteral("help.chm"));
    fits(edit, "edit");

    TTranslateForm translate(w.language, w.phrases, w.help, QStringLiteral("help.chm"));
    fits(translate, "translate");
    mnemonics(translate, "translate");
    TWordOrderForm words(
        w.language, w.phrases, w.session.builder(), w.clock, w.help, QStringLiteral("help.chm"), translate);
    fits(words, "wordorder");
    mnemonics(words, "wordorder");

    TAboutForm about(w.language, QStringLiteral("version 2.21c"), w.store, w.shell, {});
    fits(about, "about");
    mnemonics(about, "about");
    TAskDlg ask(w.language);
    fits(ask, "ask");
    mnemonics(ask, "ask");
    TBrowseForm browse(w.language, w.store);
    fits(browse, "browse");
    mnemonics(browse, "browse");

    const BackupContext backupContext {w.language, w.store, w.settings, w.clock, [&browse] { return &browse; },
        recordNotices(w.notices), nullptr, &w.help, QStringLiteral("help.chm")};
    TSchrijfBackupForm backup(backupContext, &main);
    fits(backup, "backup");
    mnemonics(backup, "backup");
    TLeesBackupForm restore(backupContext, &main);
    fits(restore, "restore");
    mnemonics(restore, "restore");
    QVERIFY(w.notices.isEmpty());

    const bool nl = w.language == Language::Dutch;
    TVersionsForm update(TVersionsForm::Context {w.store, w.ping, w.processes, w.language,
        nl ? QStringLiteral("versie 2.21c") : QStringLiteral("version 2.21c"), w.programFolder,
        w.dir.filePath("downloads/"), [] {}, &w.help, QStringLiteral("help.chm"), true});
    fits(update, "update");
    mnemonics(update, "update");
}

int main(int argc, char** argv)
{
    // A screen of 1280x800 without frames.
    QTemporaryDir config;
    const QString screen = config.filePath(QStringLiteral("screen.json"));
    QFile file(screen);
    if (!config.isValid() || !file.open(QIODevice::WriteOnly)
        || file.write(R"({"windowFrameMargins": false, "screens": [{"name": "small", "x": 0, "y": 0, "width": 1280,
            "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
            < 0)
        return 1;
    file.close();
    qputenv("QT_QPA_PLATFORM", QFile::encodeName(QStringLiteral("offscreen:configfile=") + screen));
    QApplication app(argc, argv);
    TestLargePrint test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_largeprint.moc"
