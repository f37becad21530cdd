// The options dialog: controls and texts, load and store, OK and Cancel, the data folder move and browsing.
#include "model/AlertList.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "product/Product.h"
#include "session/AlertSession.h"
#include "settings/OptionsForm.h"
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

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <functional>
#include <memory>

using TestSupport::whenShown;

namespace {

using TestSupport::RecordingHelp;

// One run's objects around the dialog; the dialog is made by create() and goes first.
struct Fixture
{
    explicit Fixture(Language l = Language::English)
        : language(l)
        , list(l)
        , dates(l == Language::Dutch ? TestSupport::dutchDates() : TestSupport::englishDates())
    {
        desktop.programFolder = folder(QStringLiteral("prog"));
        desktop.autostartFolder = folder(QStringLiteral("autostart"));
    }

    QString folder(const QString& name) const { return tmp.path() + QLatin1Char('/') + name + QLatin1Char('/'); }

    TOptionsForm& create(TOptionsForm::Controls controls = TOptionsForm::Controls::Now)
    {
        TOptionsForm::Context c {settings, store, list, session, language, dates, clock, help,
            QStringLiteral("help.chm"), browse ? std::function<TBrowseForm*()>([b = browse] { return b; }) : nullptr,
            desktop, [this] { return folder(QStringLiteral("default")); }, [this] { ++stopCalls; },
            [this] { ++dateLabelCalls; }, updateCheck};
        form = std::make_unique<TOptionsForm>(c, nullptr, controls);
        return *form;
    }

    template <typename T> T* control(const char* name) const
    {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qWarning("no control %s", name);
        return w;
    }
    QSpinBox* spin(const char* name) const { return control<QSpinBox>(name); }
    QCheckBox* check(const char* name) const { return control<QCheckBox>(name); }
    QLineEdit* pathEdit() const { return control<QLineEdit>("PathEdit"); }
    void click(const char* name) const { control<QAbstractButton>(name)->click(); }
    QString stored(const char* name) const { return store.value(QString::fromLatin1(name)).toString(); }

    QTemporaryDir tmp;
    Language language;
    MemorySettingsStore store;
    Settings settings;
    AlertList list;
    PhraseTable phrases;
    LocaleDates dates;
    FixedClock clock {TestSupport::at(2026, 12, 7, 9, 30)};
    TestSupport::RecordingMemo memo;
    AlertSession session {{list, phrases, settings, store, clock, dates, language, memo}};
    TestSupport::SessionRecorder ui {session};
    RecordingHelp help;
    TBrowseForm* browse = nullptr;
    DesktopPaths desktop;
    std::function<void(int, int, int, int)> updateCheck;
    int stopCalls = 0;
    int dateLabelCalls = 0;
    std::unique_ptr<TOptionsForm> form;
};

using TestSupport::visible;

QString captionOf(QWidget* w)
{
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return visible(g->title());
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return visible(b->text());
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    return w->windowTitle();
}

bool writeFileAt(const QString& path, const QByteArray& bytes, const QDateTime& modified)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    if (!f.open(QIODevice::ReadWrite))
        return false;
    return f.setFileTime(modified, QFileDevice::FileModificationTime);
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

const QDateTime kOld = TestSupport::at(2024, 1, 10, 12);
const QDateTime kMid = TestSupport::at(2025, 1, 1, 12);
const QDateTime kNew = TestSupport::at(2025, 6, 1, 12);

// A data file of one yearly alert, due tomorrow.
QByteArray alertFile(const QByteArray& message)
{
    return TestSupport::record("EY", QDate(2026, 12, 8), message);
}

bool showsAlert(const TestSupport::RecordingMemo& memo, const QString& message)
{
    return memo.texts().join(QLatin1Char('\n')).contains(message);
}

} // namespace

class TestOptionsForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void captions_data();
    void captions();
    void mnemonicsOnButtonsAndGroups();
    void dateCaptionsAndColours_data();
    void dateCaptionsAndColours();
    void firstStartGivesDefaults_data();
    void firstStartGivesDefaults();
    void loadBringsValuesIntoRange_data();
    void loadBringsValuesIntoRange();
    void controlsOnFirstShowChangeNothing_data();
    void controlsOnFirstShowChangeNothing();
    void okStoresEveryValue();
    void cancelRestoresStore_data();
    void cancelRestoresStore();
    void defaultDaysAheadOverTheList();
    void clearingTimerStopsCountdownAtOnce();
    void relocationCopiesNewerDataFiles();
    void relocationWithoutCopy();
    void relocationGoesOnWithTheNewFolder_data();
    void relocationGoesOnWithTheNewFolder();
    void relocationFailureKeepsTheFolder_data();
    void relocationFailureKeepsTheFolder();
    void confirmation_data();
    void confirmation();
    void unusableFolderRejected_data();
    void unusableFolderRejected();
    void startWithDesktopError();
    void startSwitchedOffInTheDesktopStaysOff_data();
    void startSwitchedOffInTheDesktopStaysOff();
    void helpAndUpdateCheck();
    void endingWhileOpenStoresNoUnconfirmedChange();
    void sizeAndPosition();
    void browse_data();
    void browse();
};

void TestOptionsForm::init()
{
    MessageBox::clearNextAnswers();
}

void TestOptionsForm::captions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dutch");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("dutchHint");
    QTest::addColumn<QString>("englishHint");
    auto row = [](const char* name, const char* nl, const char* en, const char* nlHint = "", const char* enHint = "") {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(nl) << QString::fromUtf8(en)
                            << QString::fromUtf8(nlHint) << QString::fromUtf8(enHint);
    };
    row("OptionsForm", "Kalvento - Instellingen", "Kalvento - Options");
    row("Opstarten", " Opstarten ", " Starting up ");
    row("CheckStart", "Kalvento start bij het opstarten van de computer", "Kalvento starts at startup of the computer");
    row("PathGroupBox", " Pad voor Bestanden ", " Path for Data Files ");
    row("BtnBrowse", " Bladeren ", "Browse", "Blader door de mappen", "Blader the folders");
    row("CopyCheck", "Kopieer bestanden", "Copy Files");
    row("DagenGroupBox", " Dagen achteraf / vooraf ", " Days after / ahead ");
    row("DaysAfterLabel", " Aantal dagen achteraf ", " Number of Days after");
    row("DaysLabel", " Aantal dagen vooraf (standaard)", " Number of Days ahead (default)");
    row("GroupBox1", " Datum-formaat ", " Date format ");
    row("TimerGroupBox", " Timer ", " Timer ");
    row("TimerOnCheck", "Afsluit-timer Aan", "\"Shut-off Timer\" On");
    row("Label1", "Afsluit-vertraging in sec.", "\"Shut-off Delay\" in sec.");
    row("UpdateGroupBox", "Update", "Update");
    row("UpdateCheck", "Check voor Update bij Start", " Check for Update at Start ");
    row("BtnCheck", "Check nu", "Check Now");
    row("SoundBox", " Geluid ", " Sound ");
    row("SoundCheck", "Geluid Aan", "Sound On");
    row("NotifyBox", " Meldingen ", " Notifications ");
    row("NotifyCheck", "Meldingen Aan", "Notifications On");
    row("MissedCheck", "Gemiste waarschuwingen tonen", "Show missed alerts");
    row("BtnOk", "Ok", "Ok", "Accepteer de wijzigingen", "Accept the changes");
    row("BtnCancel", "Annuleren", "Cancel", "Negeer de wijzigingen", "Innore the changes");
    row("BtnHelp", "Help", "Help", "Raadpleeg de helppagina's", "Read the Help pages");
}

void TestOptionsForm::captions()
{
    QFETCH(QString, name);
    QFETCH(QString, dutch);
    QFETCH(QString, english);
    QFETCH(QString, dutchHint);
    QFETCH(QString, englishHint);
    for (const Language l : {Language::Dutch, Language::English}) {
        Fixture f(l);
        TOptionsForm& form = f.create();
        QWidget* w = name == form.objectName() ? &form : form.findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(captionOf(w), l == Language::Dutch ? dutch : english);
        QCOMPARE(w->toolTip(), l == Language::Dutch ? dutchHint : englishHint);
    }
}

// Every button and group box can be reached with Alt and a letter of its own.
void TestOptionsForm::mnemonicsOnButtonsAndGroups()
{
    for (const Language l : {Language::Dutch, Language::English}) {
        Fixture f(l);
        TOptionsForm& form = f.create();
        QStringList texts;
        for (const QGroupBox* g : form.findChildren<QGroupBox*>())
            texts << g->title();
        for (const TClrBtn* b : form.findChildren<TClrBtn*>())
            texts << b->text();
        QCOMPARE(texts.size(), 13);
        QSet<QChar> letters;
        for (const QString& text : std::as_const(texts)) {
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            QVERIFY2(at >= 0 && at + 1 < text.size() && text.count(QLatin1Char('&')) == 1, qPrintable(text));
            const QChar letter = text.at(at + 1).toLower();
            QVERIFY2(!letters.contains(letter), qPrintable(text));
            letters.insert(letter);
        }
    }
}

void TestOptionsForm::dateCaptionsAndColours_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("shortText");
    QTest::addColumn<QString>("longText");
    QTest::newRow("Dutch") << Language::Dutch << QStringLiteral("7-12-2026") << QStringLiteral("ma 7 dec 2026");
    QTest::newRow("English") << Language::English << QStringLiteral("7-12-2026") << QStringLiteral("Mon 7 Dec 2026");
}

void TestOptionsForm::dateCaptionsAndColours()
{
    QFETCH(Language, language);
    QFETCH(QString, shortText);
    QFETCH(QString, longText);
    Fixture f(language);
    TOptionsForm& form = f.create();
    QCOMPARE(f.control<QRadioButton>("RadioShort")->text(), shortText);
    QCOMPARE(f.control<QRadioButton>("RadioLong")->text(), longText);

    QCOMPARE(form.palette().color(QPalette::Window), windowColour());
    const QList<TClrBtn*> buttons = form.findChildren<TClrBtn*>();
    QCOMPARE(buttons.size(), 5);
    for (TClrBtn* b : buttons) {
        QCOMPARE(b->BackColor(), windowColour());
        QCOMPARE(b->HoverColor(), hoverColour());
    }
}

void TestOptionsForm::firstStartGivesDefaults_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("Dutch") << Language::Dutch << QStringLiteral("KalventoN.dat");
    QTest::newRow("English") << Language::English << QStringLiteral("KalventoE.dat");
}

void TestOptionsForm::firstStartGivesDefaults()
{
    QFETCH(Language, language);
    QFETCH(QString, fileName);
    Fixture f(language);
    f.create();
    QCOMPARE(f.spin("DaysAfterSpin")->value(), 3);
    QCOMPARE(f.spin("DaysAheadSpin")->value(), 30);
    QCOMPARE(f.spin("DurationSpin")->value(), 60);
    QVERIFY(!f.check("TimerOnCheck")->isChecked());
    QVERIFY(!f.spin("DurationSpin")->isEnabled());
    QVERIFY(f.check("SoundCheck")->isChecked());
    QVERIFY(f.check("NotifyCheck")->isChecked());
    QVERIFY(f.check("MissedCheck")->isChecked());
    QVERIFY(f.control<QRadioButton>("RadioShort")->isChecked());
    QVERIFY(!f.control<QRadioButton>("RadioLong")->isChecked());
    QCOMPARE(f.check("UpdateCheck")->isChecked(), Product::kSelfUpdate);
    QVERIFY(!f.check("CheckStart")->isChecked());
    QVERIFY(!f.check("CopyCheck")->isChecked());
    QCOMPARE(f.pathEdit()->text(), f.folder(QStringLiteral("default")));

    const Settings& s = f.settings;
    QCOMPARE(s.dataFolder, f.folder(QStringLiteral("default")));
    QCOMPARE(s.folderAtLoad, s.dataFolder);
    QCOMPARE(s.fileName, fileName);
    QCOMPARE(s.daysAfter, 3);
    QCOMPARE(s.daysAhead, 30);
    QCOMPARE(s.previousDaysAhead, 30);
    QCOMPARE(s.duration, 60);
    QVERIFY(!s.timerOn && s.soundOn && s.shortDate && !s.startupOn && !s.copyOn);
    QCOMPARE(s.autoUpdate, Product::kSelfUpdate);
    // Nothing was written by the creation; nothing was moved or started.
    QVERIFY(f.store.values().isEmpty());
    QVERIFY(filesIn(f.desktop.autostartFolder).isEmpty());
    QVERIFY(!f.session.hasUnsavedChanges());
    QCOMPARE(f.dateLabelCalls, 0);
}

void TestOptionsForm::loadBringsValuesIntoRange_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("spinName");
    QTest::addColumn<int>("expected");
    QTest::newRow("days ahead 45 -> 31") << "Number of Days" << QVariant("45") << "DaysAheadSpin" << 31;
    QTest::newRow("duration 5 -> 10") << "Duration" << QVariant("5") << "DurationSpin" << 10;
    QTest::newRow("duration abc -> 60") << "Duration" << QVariant("abc") << "DurationSpin" << 60;
    QTest::newRow("days after -4 -> 0") << "Number of Days After" << QVariant("-4") << "DaysAfterSpin" << 0;
    QTest::newRow("days after 12 -> 10") << "Number of Days After" << QVariant("12") << "DaysAfterSpin" << 10;
    // An integer "Top" makes the whole load take integer values too.
    QTest::newRow("integer value under an integer Top") << "Duration" << QVariant(qint64(45)) << "DurationSpin" << 45;
}

void TestOptionsForm::loadBringsValuesIntoRange()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QString, spinName);
    QFETCH(int, expected);
    Fixture f;
    if (value.typeId() == QMetaType::QString) {
        f.store.setText(key, value.toString());
    } else {
        f.store.setInteger(QStringLiteral("Top"), 120);
        f.store.setInteger(key, value.toLongLong());
    }
    f.create();
    QCOMPARE(f.spin(spinName.toLatin1().constData())->value(), expected);
    const Settings& s = f.settings;
    const int setting = spinName == QLatin1String("DaysAheadSpin") ? s.daysAhead
        : spinName == QLatin1String("DurationSpin")                ? s.duration
                                                                   : s.daysAfter;
    QCOMPARE(setting, expected);
}

void TestOptionsForm::controlsOnFirstShowChangeNothing_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("first start") << QStringList();
    QTest::newRow("values of the user's own") << QStringList {"Number of Days After=4", "Number of Days=12",
        "Short Date=0", "Timer On=1", "Duration=45", "Startup On=1", "Copy On=1", "Sound On=0", "AutoUpdate=0",
        "Notifications On=0", "Show missed alerts=0", "OptionsTop=55", "OptionsLeft=66"};
    QTest::newRow("values out of range") << QStringList {"Number of Days=45", "Duration=5", "Number of Days After=-4"};
}

// The program's own dialog makes its controls when it is first shown; what it applies and stores at start, and what
// it then shows, is what a dialog with its controls from the start applies, stores and shows.
void TestOptionsForm::controlsOnFirstShowChangeNothing()
{
    QFETCH(QStringList, stored);
    // Each fixture has a folder of its own: the values are compared with it left out.
    const auto own = [](const Fixture& f, const QHash<QString, QVariant>& values) {
        QHash<QString, QVariant> out;
        for (auto v = values.begin(); v != values.end(); ++v)
            out.insert(v.key(), v.value().toString().replace(f.tmp.path(), QStringLiteral("<tmp>")));
        return out;
    };
    const auto values = [&own](const Fixture& f) {
        MemorySettingsStore written;
        StoreSettings(written, f.settings);
        return own(f, written.values());
    };
    Fixture now;
    Fixture later;
    Fixture laterUnshown;
    for (Fixture* f : {&now, &later, &laterUnshown}) {
        for (const QString& value : stored)
            f->store.setText(value.section(QLatin1Char('='), 0, 0), value.section(QLatin1Char('='), 1));
    }
    now.create();
    later.create(TOptionsForm::Controls::OnFirstShow);
    laterUnshown.create(TOptionsForm::Controls::OnFirstShow);
    QVERIFY(!later.form->findChild<QSpinBox*>());
    QCOMPARE(values(later), values(now));
    QCOMPARE(values(laterUnshown), values(now));

    // Ended without ever showing it: the same values stored.
    laterUnshown.form.reset();
    {
        Fixture reference;
        for (const QString& value : stored)
            reference.store.setText(value.section(QLatin1Char('='), 0, 0), value.section(QLatin1Char('='), 1));
        reference.create();
        reference.form.reset();
        QCOMPARE(own(laterUnshown, laterUnshown.store.values()), own(reference, reference.store.values()));
    }

    now.form->show();
    later.form->show();
    for (const char* name : {"DaysAfterSpin", "DaysAheadSpin", "DurationSpin"})
        QCOMPARE(later.spin(name)->value(), now.spin(name)->value());
    for (const char* name :
        {"CheckStart", "CopyCheck", "SoundCheck", "TimerOnCheck", "UpdateCheck", "NotifyCheck", "MissedCheck"})
        QCOMPARE(later.check(name)->isChecked(), now.check(name)->isChecked());
    QCOMPARE(later.spin("DurationSpin")->isEnabled(), now.spin("DurationSpin")->isEnabled());
    QCOMPARE(
        later.control<QRadioButton>("RadioShort")->isChecked(), now.control<QRadioButton>("RadioShort")->isChecked());
    QCOMPARE(later.pathEdit()->text().replace(later.tmp.path(), QStringLiteral("<tmp>")),
        now.pathEdit()->text().replace(now.tmp.path(), QStringLiteral("<tmp>")));
    QCOMPARE(later.form->pos(), now.form->pos());
    QCOMPARE(later.form->size(), now.form->size());
    QCOMPARE(values(later), values(now));
    later.form->hide();
    now.form->hide();
}

void TestOptionsForm::okStoresEveryValue()
{
    Fixture f;
    f.create();
    const QString moved = f.folder(QStringLiteral("moved"));
    f.pathEdit()->setText(moved.chopped(1)); // typed without the slash
    f.check("CheckStart")->setChecked(true);
    f.check("CopyCheck")->setChecked(true);
    f.check("SoundCheck")->setChecked(false);
    f.spin("DaysAfterSpin")->setValue(7);
    f.spin("DaysAheadSpin")->setValue(14);
    f.control<QRadioButton>("RadioLong")->setChecked(true);
    f.check("TimerOnCheck")->setChecked(true);
    f.spin("DurationSpin")->setValue(45);
    f.check("UpdateCheck")->setChecked(false);
    f.check("NotifyCheck")->setChecked(false);
    f.check("MissedCheck")->setChecked(false);
    f.settings.top = 11;
    f.settings.left = 22;
    f.settings.height = 333;
    f.settings.width = 444;
    f.form->move(120, 30);

    MessageBox::setNextAnswer(QMessageBox::Yes);
    f.click("BtnOk");
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QCOMPARE(f.form->result(), int(QDialog::Accepted));

    const QList<std::pair<const char*, QString>> expected {{"Top", "11"}, {"Left", "22"}, {"Height", "333"},
        {"Width", "444"}, {"EditTop", "100"}, {"EditLeft", "200"}, {"EditCol0Width", "118"}, {"EditCol4Width", "60"},
        {"OptionsTop", "30"}, {"OptionsLeft", "120"}, {"Path for files", moved}, {"FileName", "KalventoE.dat"},
        {"Startup On", "1"}, {"Copy On", "1"}, {"Sound On", "0"}, {"Number of Days After", "7"},
        {"Number of Days", "14"}, {"Short Date", "0"}, {"Timer On", "1"}, {"Duration", "45"}, {"AutoUpdate", "0"},
        {"Notifications On", "0"}, {"Show missed alerts", "0"}};
    for (const auto& [name, text] : expected) {
        QCOMPARE(f.store.kind(QString::fromLatin1(name)), SettingsStore::Kind::Text);
        QCOMPARE(f.stored(name), text);
    }

    const Settings& s = f.settings;
    QCOMPARE(s.dataFolder, moved);
    QCOMPARE(s.folderAtLoad, moved);
    QVERIFY(s.startupOn && s.copyOn && !s.soundOn && !s.shortDate && s.timerOn && !s.autoUpdate);
    QVERIFY(!s.notificationsOn && !s.showMissed);
    QCOMPARE(s.daysAfter, 7);
    QCOMPARE(s.daysAhead, 14);
    QCOMPARE(s.previousDaysAhead, 14);
    QCOMPARE(s.duration, 45);
    // Start with the desktop: the program's entry was made.
    QCOMPARE(filesIn(f.desktop.autostartFolder), QStringList {QStringLiteral("Kalvento.desktop")});
}

void TestOptionsForm::cancelRestoresStore_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("BtnCancel") << QStringLiteral("button");
    QTest::newRow("Escape") << QStringLiteral("escape");
    QTest::newRow("window close") << QStringLiteral("close");
}

void TestOptionsForm::cancelRestoresStore()
{
    QFETCH(QString, way);
    Fixture f;
    const QString stored = f.folder(QStringLiteral("stored"));
    f.store.setText(QStringLiteral("Path for files"), stored);
    f.store.setText(QStringLiteral("Number of Days After"), QStringLiteral("2"));
    f.store.setText(QStringLiteral("Number of Days"), QStringLiteral("25"));
    f.store.setText(QStringLiteral("Duration"), QStringLiteral("30"));
    f.store.setText(QStringLiteral("Timer On"), QStringLiteral("1"));
    TOptionsForm& form = f.create();
    const auto before = f.store.values();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // The spins take effect at once.
    f.spin("DaysAfterSpin")->setValue(9);
    f.spin("DaysAheadSpin")->setValue(12);
    f.spin("DurationSpin")->setValue(80);
    QCOMPARE(f.settings.daysAfter, 9);
    QCOMPARE(f.settings.daysAhead, 12);
    QCOMPARE(f.settings.duration, 80);
    f.pathEdit()->setText(f.folder(QStringLiteral("elsewhere")));
    f.check("SoundCheck")->setChecked(false);
    f.check("MissedCheck")->setChecked(false);
    // The main window moved meanwhile; it must not jump back.
    f.settings.top = 321;
    f.settings.width = 654;

    MessageBox::setNextAnswer(QMessageBox::Yes);
    if (way == QLatin1String("button"))
        f.click("BtnCancel");
    else if (way == QLatin1String("escape"))
        QTest::keyClick(&form, Qt::Key_Escape);
    else
        form.close();

    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QCOMPARE(MessageBox::pendingAnswers(), 1); // no question asked
    QCOMPARE(f.spin("DaysAfterSpin")->value(), 2);
    QCOMPARE(f.spin("DaysAheadSpin")->value(), 25);
    QCOMPARE(f.spin("DurationSpin")->value(), 30);
    QVERIFY(f.check("SoundCheck")->isChecked());
    QVERIFY(f.check("MissedCheck")->isChecked());
    QCOMPARE(f.pathEdit()->text(), stored);
    const Settings& s = f.settings;
    QCOMPARE(s.daysAfter, 2);
    QCOMPARE(s.daysAhead, 25);
    QCOMPARE(s.duration, 30);
    QCOMPARE(s.dataFolder, stored);
    QVERIFY(s.soundOn);
    QCOMPARE(s.top, 321);
    QCOMPARE(s.width, 654);
    QCOMPARE(f.store.values(), before);
    QVERIFY(!QFileInfo::exists(f.folder(QStringLiteral("elsewhere"))));
}

void TestOptionsForm::defaultDaysAheadOverTheList()
{
    Fixture f;
    std::vector<AlertList::Row> rows;
    for (const char* ahead : {"30", "31", "30", "abc", "0"})
        rows.push_back({QStringLiteral("1-1-2026"), QStringLiteral("EY"), QString::fromLatin1(ahead),
            QStringLiteral("message"), QString(), QStringLiteral("  FF00")});
    // A loaded list: the empty data file's row makes way for the rows of the test.
    f.settings.dataFolder = f.folder(QStringLiteral("data"));
    QDir().mkpath(f.settings.dataFolder);
    QVERIFY(TestSupport::writeFile(f.settings.dataFolder + QStringLiteral("KalventoE.dat"), QByteArray()));
    f.session.load(f.settings.dataFolder, QStringLiteral("KalventoE.dat"));
    QVERIFY(f.session.isLoaded());
    f.list.setRows(std::move(rows));
    TOptionsForm& form = f.create();
    auto aheadColumn = [&f] {
        QStringList cells;
        for (int row = 1; row < f.list.gridRowCount(); ++row)
            cells << f.list.cell(AlertList::Ahead, row);
        return cells;
    };
    const QStringList original = aheadColumn();
    QCOMPARE(original, (QStringList {"30", "31", "30", "abc", "0"}));
    // Even the creation's apply marks the list changed, row change or not.
    QVERIFY(f.session.hasUnsavedChanges());
    QCOMPARE(f.dateLabelCalls, 1);

    f.spin("DaysAheadSpin")->setValue(20);
    form.BtnCancelClick();
    QCOMPARE(aheadColumn(), original);

    f.session.setUnsavedChanges(false);
    f.spin("DaysAheadSpin")->setValue(14);
    form.BtnOkClick();
    QCOMPARE(aheadColumn(), (QStringList {"14", "31", "14", "abc", "0"}));
    QVERIFY(f.session.hasUnsavedChanges());
    QCOMPARE(f.dateLabelCalls, 3);
    QCOMPARE(f.settings.previousDaysAhead, 14);
    QCOMPARE(f.stored("Number of Days"), QStringLiteral("14"));
}

void TestOptionsForm::clearingTimerStopsCountdownAtOnce()
{
    Fixture f;
    f.store.setText(QStringLiteral("Timer On"), QStringLiteral("1"));
    f.create();
    QCOMPARE(f.stopCalls, 0);
    QVERIFY(f.spin("DurationSpin")->isEnabled());

    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QCheckBox* timer = f.check("TimerOnCheck");
    QTest::mouseClick(timer, Qt::LeftButton, {}, QPoint(5, timer->height() / 2));
    QVERIFY(!timer->isChecked());
    QCOMPARE(f.stopCalls, 1);
    QVERIFY(!f.spin("DurationSpin")->isEnabled());

    timer->click();
    QCOMPARE(f.stopCalls, 1);
    QVERIFY(f.spin("DurationSpin")->isEnabled());
}

void TestOptionsForm::relocationCopiesNewerDataFiles()
{
    Fixture f;
    const QString a = f.folder(QStringLiteral("a"));
    const QString b = f.folder(QStringLiteral("b"));
    const QString c = f.folder(QStringLiteral("deeper/c"));
    QVERIFY(writeFileAt(a + "KalventoE.dat", alertFile("alert in a"), kOld));
    QVERIFY(writeFileAt(a + "KalventoE.trn", TestSupport::phraseTableFile("a"), kNew));
    QVERIFY(writeFileAt(a + "KalventoE!.dat", alertFile("older alert in a"), kOld));
    QVERIFY(writeFileAt(a + "Backup.lst", "list", kNew));
    QVERIFY(writeFileAt(a + "KalventoE.csv", "csv", kNew));
    QVERIFY(writeFileAt(b + "KalventoE.dat", alertFile("alert in b"), kNew));
    QVERIFY(writeFileAt(b + "KalventoE.trn", TestSupport::phraseTableFile("b"), kOld));
    f.store.setText(QStringLiteral("Path for files"), a);
    f.store.setText(QStringLiteral("Copy On"), QStringLiteral("1"));
    TOptionsForm& form = f.create();
    QCOMPARE(f.settings.folderAtLoad, a);
    f.session.load(a, QStringLiteral("KalventoE.dat"));
    QVERIFY(showsAlert(f.memo, QStringLiteral("alert in a")));

    f.pathEdit()->setText(b);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    form.BtnOkClick();
    QCOMPARE(MessageBox::lastText(),
        QStringLiteral("Do you really want to change the default location for your Data and copy the Data to the new "
                       "Folder?"));
    QCOMPARE(filesIn(b), (QStringList {"KalventoE!.dat", "KalventoE.dat", "KalventoE.trn"}));
    QCOMPARE(TestSupport::readFile(b + "KalventoE.dat"), alertFile("alert in b"));
    QCOMPARE(TestSupport::readFile(b + "KalventoE.trn"), TestSupport::phraseTableFile("a"));
    QCOMPARE(TestSupport::readFile(b + "KalventoE!.dat"), alertFile("older alert in a"));
    QCOMPARE(f.settings.dataFolder, b);
    QCOMPARE(f.settings.folderAtLoad, b);
    QCOMPARE(f.stored("Path for files"), b);
    QCOMPARE(filesIn(a).size(), 5); // the old folder keeps its files, and nothing was saved there
    // The run goes on with what the new folder holds.
    QVERIFY(showsAlert(f.memo, QStringLiteral("alert in b")));
    QVERIFY(!f.session.hasUnsavedChanges());

    // A second move in the same run copies from the folder in use, not from the first one.
    QVERIFY(writeFileAt(a + "OnlyInA.dat", "a", kNew));
    QVERIFY(writeFileAt(b + "OnlyInB.dat", "b", kNew));
    f.pathEdit()->setText(c);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    form.BtnOkClick();
    QCOMPARE(filesIn(c), (QStringList {"KalventoE!.dat", "KalventoE.dat", "KalventoE.trn", "OnlyInB.dat"}));
    QCOMPARE(TestSupport::readFile(c + "KalventoE.dat"), alertFile("alert in b"));
    QCOMPARE(TestSupport::readFile(b + "KalventoE.dat"), alertFile("alert in b"));

    // Applying again without a change copies nothing.
    QVERIFY(QFile::remove(c + "OnlyInB.dat"));
    form.BtnOkClick();
    QVERIFY(!QFileInfo::exists(c + "OnlyInB.dat"));
    QVERIFY(f.ui.errors.isEmpty());
}

void TestOptionsForm::relocationWithoutCopy()
{
    Fixture f;
    const QString a = f.folder(QStringLiteral("a"));
    const QString b = f.folder(QStringLiteral("b"));
    QVERIFY(writeFileAt(a + "KalventoE.dat", "data", kOld));
    f.store.setText(QStringLiteral("Path for files"), a);
    f.create();
    f.pathEdit()->setText(b);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    f.click("BtnOk");
    QCOMPARE(
        MessageBox::lastText(), QStringLiteral("Do you really want to change the default location for your Data?"));
    QVERIFY(!QFileInfo::exists(b));
    QCOMPARE(f.settings.dataFolder, b);
    QCOMPARE(f.stored("Path for files"), b);
}

void TestOptionsForm::relocationGoesOnWithTheNewFolder_data()
{
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QString>("inB"); // the data file the new folder holds: newer, older or none
    QTest::addColumn<QString>("shown"); // the alert shown afterwards
    QTest::addColumn<bool>("bKept"); // the new folder's data file is left as it was

    QTest::newRow("newer file, copy") << true << "newer"
                                      << "alert in b" << true;
    QTest::newRow("newer file, no copy") << false << "newer"
                                         << "alert in b" << true;
    QTest::newRow("older file, copy") << true << "older"
                                      << "changed alert" << false;
    QTest::newRow("older file, no copy") << false << "older"
                                         << "alert in b" << true;
    QTest::newRow("no file, copy") << true << "none"
                                   << "changed alert" << false;
    QTest::newRow("no file, no copy") << false << "none"
                                      << "changed alert" << false;
}

void TestOptionsForm::relocationGoesOnWithTheNewFolder()
{
    QFETCH(bool, copy);
    QFETCH(QString, inB);
    QFETCH(QString, shown);
    QFETCH(bool, bKept);
    Fixture f;
    const QString a = f.folder(QStringLiteral("a"));
    const QString b = f.folder(QStringLiteral("b"));
    QVERIFY(writeFileAt(a + "KalventoE.dat", alertFile("alert in a"), kMid));
    QVERIFY(writeFileAt(a + "KalventoE.trn", TestSupport::phraseTableFile("a"), kMid));
    if (inB != QLatin1String("none"))
        QVERIFY(writeFileAt(b + "KalventoE.dat", alertFile("alert in b"), inB == QLatin1String("newer") ? kNew : kOld));
    else
        QVERIFY(QDir().mkpath(b));
    const QByteArray before = TestSupport::readFile(b + "KalventoE.dat");
    f.store.setText(QStringLiteral("Path for files"), a);
    TOptionsForm& form = f.create();
    f.session.load(a, QStringLiteral("KalventoE.dat"));
    f.list.setCell(AlertList::Message, 1, QStringLiteral("changed alert"));
    f.session.markChanged();

    f.check("CopyCheck")->setChecked(copy);
    f.pathEdit()->setText(b);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    form.BtnOkClick();
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QVERIFY(f.ui.errors.isEmpty());
    QCOMPARE(f.settings.dataFolder, b);
    QCOMPARE(f.stored("Path for files"), b);
    // The changes went into the folder they were made in, before the new one was taken up.
    QVERIFY(TestSupport::readFile(a + "KalventoE.dat").contains("changed alert"));
    QVERIFY2(showsAlert(f.memo, shown), qPrintable(f.memo.texts().join(QLatin1Char('|'))));
    QVERIFY(!f.session.hasUnsavedChanges());
    if (bKept)
        QCOMPARE(TestSupport::readFile(b + "KalventoE.dat"), before);
    else
        QVERIFY(TestSupport::readFile(b + "KalventoE.dat").contains("changed alert"));
}

void TestOptionsForm::relocationFailureKeepsTheFolder_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("text"); // <a>, <b>: the folders

    const QString error = QString::number(EISDIR) + QStringLiteral(": Is a directory");
    QTest::newRow("a file fails to copy")
        << Language::English << "copy"
        << "Next files have not been copied to the folder <b>:\n- <a>KalventoE.trn Not copied (error " + error
            + "),\nThe folder for your Data stays <a>.";
    QTest::newRow("a file fails to copy, Dutch")
        << Language::Dutch << "copy"
        << "De volgende bestanden zijn niet gekopieerd naar de map <b>:\n- <a>KalventoN.trn Not copied (error " + error
            + "),\nDe map voor uw gegevens blijft <a>.";
    // The save has told why.
    QTest::newRow("the new folder cannot be written")
        << Language::English << "write" << QStringLiteral("The folder for your Data stays <a>.");
    QTest::newRow("its data file cannot be read")
        << Language::English << "read"
        << "The file <b>KalventoE.dat cannot be read.\nThe folder for your Data stays <a>.";
}

void TestOptionsForm::relocationFailureKeepsTheFolder()
{
    QFETCH(Language, language);
    QFETCH(QString, failure);
    QFETCH(QString, text);
    Fixture f(language);
    const QString base = language == Language::Dutch ? QStringLiteral("KalventoN") : QStringLiteral("KalventoE");
    const QString a = f.folder(QStringLiteral("a"));
    QString b = f.folder(QStringLiteral("b"));
    QVERIFY(writeFileAt(a + base + ".dat", alertFile("alert in a"), kNew));
    QVERIFY(writeFileAt(a + base + ".trn", TestSupport::phraseTableFile("a"), kNew));
    if (failure == QLatin1String("copy")) {
        // The data file arrives, the phrase table does not.
        QVERIFY(QDir().mkpath(b + base + ".trn"));
    } else if (failure == QLatin1String("write")) {
        // The folder takes files, but a folder stands where the save keeps the previous version.
        QVERIFY(QDir().mkpath(b + base + "!.dat/in the way"));
    } else {
        QVERIFY(QDir().mkpath(b + base + ".dat"));
    }
    text.replace(QStringLiteral("<a>"), a).replace(QStringLiteral("<b>"), b);
    f.store.setText(QStringLiteral("Path for files"), a);
    TOptionsForm& form = f.create();
    f.session.load(a, base + ".dat");

    f.check("CopyCheck")->setChecked(failure == QLatin1String("copy"));
    f.pathEdit()->setText(b);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    MessageBox::setNextAnswer(QMessageBox::Ok);
    form.BtnOkClick();
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QCOMPARE(MessageBox::lastIcon(), QMessageBox::Warning);
    QCOMPARE(MessageBox::lastTitle(),
        language == Language::Dutch ? QStringLiteral("Kalvento - Plaats voor Gegevens wijzigen")
                                    : QStringLiteral("Kalvento - Change Location of Data"));
    QCOMPARE(MessageBox::lastText(), text);
    QCOMPARE(f.ui.errors.size(), failure == QLatin1String("write") ? 1 : 0);

    // The old folder stays in force, for this run and the next.
    QVERIFY(!form.isVisible());
    QCOMPARE(f.settings.dataFolder, a);
    QCOMPARE(f.settings.folderAtLoad, a);
    QCOMPARE(f.pathEdit()->text(), a);
    QCOMPARE(f.stored("Path for files"), a);
    QVERIFY(showsAlert(f.memo, QStringLiteral("alert in a")));
    QCOMPARE(TestSupport::readFile(a + base + ".dat"), alertFile("alert in a"));
}

void TestOptionsForm::confirmation_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString nlTitle = QStringLiteral("Kalvento - Plaats voor Gegevens wijzigen");
    const QString enTitle = QStringLiteral("Kalvento - Change Location of Data");
    QTest::newRow("Dutch, copy, yes")
        << Language::Dutch << true << int(QMessageBox::Yes) << nlTitle
        << QStringLiteral(
               "Wilt u de standaardmap voor uw gegevens wijzigen en de gegevens naar de nieuwe map kopiëren?");
    QTest::newRow("Dutch, no copy, no") << Language::Dutch << false << int(QMessageBox::No) << nlTitle
                                        << QStringLiteral("Wilt u de standaardmap voor uw gegevens wijzigen?");
    QTest::newRow("English, no copy, cancel")
        << Language::English << false << int(QMessageBox::Cancel) << enTitle
        << QStringLiteral("Do you really want to change the default location for your Data?");
    QTest::newRow("English, copy, box closed")
        << Language::English << true << int(QMessageBox::NoButton) << enTitle
        << QStringLiteral(
               "Do you really want to change the default location for your Data and copy the Data to the new Folder?");
}

void TestOptionsForm::confirmation()
{
    QFETCH(Language, language);
    QFETCH(bool, copy);
    QFETCH(int, answer);
    QFETCH(QString, title);
    QFETCH(QString, text);
    Fixture f(language);
    const QString a = f.folder(QStringLiteral("a"));
    const QString b = f.folder(QStringLiteral("b"));
    QVERIFY(writeFileAt(a + "KalventoE.dat", "data", kOld));
    f.store.setText(QStringLiteral("Path for files"), a);
    TOptionsForm& form = f.create();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    f.check("CopyCheck")->setChecked(copy);
    f.spin("DaysAfterSpin")->setValue(6);
    f.pathEdit()->setText(b);

    MessageBox::setNextAnswer(QMessageBox::StandardButton(answer));
    f.click("BtnOk");
    QCOMPARE(MessageBox::lastTitle(), title);
    QCOMPARE(MessageBox::lastText(), text);
    QCOMPARE(MessageBox::lastIcon(), QMessageBox::Question);

    if (answer == QMessageBox::Yes) {
        QVERIFY(!form.isVisible());
        QCOMPARE(f.settings.dataFolder, b);
        QCOMPARE(f.stored("Path for files"), b);
        QCOMPARE(f.stored("Number of Days After"), QStringLiteral("6"));
        QCOMPARE(QFileInfo::exists(b + "KalventoE.dat"), copy);
    } else if (answer == QMessageBox::No) {
        // The folder stays; the other changes are applied.
        QVERIFY(!form.isVisible());
        QCOMPARE(f.pathEdit()->text(), a);
        QCOMPARE(f.settings.dataFolder, a);
        QCOMPARE(f.stored("Path for files"), a);
        QCOMPARE(f.stored("Number of Days After"), QStringLiteral("6"));
        QVERIFY(!QFileInfo::exists(b));
    } else {
        // Back in the dialog, nothing applied or stored.
        QVERIFY(form.isVisible());
        QCOMPARE(f.pathEdit()->text(), b);
        QCOMPARE(f.settings.dataFolder, a);
        QCOMPARE(f.settings.folderAtLoad, a);
        QVERIFY(f.store.kind(QStringLiteral("Path for files")) == SettingsStore::Kind::Text);
        QCOMPARE(f.stored("Path for files"), a);
        QCOMPARE(f.store.kind(QStringLiteral("Number of Days After")), SettingsStore::Kind::Missing);
        QVERIFY(!QFileInfo::exists(b));
        form.BtnCancelClick();
    }

    // The same folder, with or without its slash, asks nothing.
    MessageBox::setNextAnswer(QMessageBox::Cancel);
    f.pathEdit()->setText(f.settings.dataFolder.chopped(1));
    form.BtnOkClick();
    QCOMPARE(MessageBox::pendingAnswers(), 1);
}

void TestOptionsForm::unusableFolderRejected_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("relative") << QStringLiteral("data/kalvento") << QStringLiteral("is not a full path.");
    QTest::newRow("home shorthand") << QStringLiteral("~/kalvento") << QStringLiteral("is not a full path.");
    QTest::newRow("leading blank") << QStringLiteral(" /tmp/kalvento") << QStringLiteral("is not a full path.");
    QTest::newRow("a file") << QStringLiteral("<tmp>/KalventoE.dat") << QStringLiteral("is a file, not a folder.");
    QTest::newRow("cannot be made") << QStringLiteral("/proc/kalvento/data") << QStringLiteral("cannot be written to.");
    QTest::newRow("a file in the way") << QStringLiteral("<tmp>/KalventoE.dat/b")
                                       << QStringLiteral("cannot be written to.");
    QTest::newRow("cannot be written") << QStringLiteral("/proc/self") << QStringLiteral("cannot be written to.");
}

void TestOptionsForm::unusableFolderRejected()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Fixture f;
    typed.replace(QStringLiteral("<tmp>"), f.tmp.path());
    QVERIFY(TestSupport::writeFile(f.tmp.path() + "/KalventoE.dat", "data"));
    TOptionsForm& form = f.create();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString before = f.settings.dataFolder;
    f.spin("DaysAfterSpin")->setValue(6);
    f.pathEdit()->setText(typed);
    MessageBox::setNextAnswer(QMessageBox::Ok);
    f.click("BtnOk");
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QCOMPARE(MessageBox::lastIcon(), QMessageBox::Warning);
    QCOMPARE(MessageBox::lastTitle(), QStringLiteral("Kalvento - Options"));
    QVERIFY2(MessageBox::lastText().startsWith(QLatin1Char('"') + typed + QStringLiteral("\" ") + message),
        qPrintable(MessageBox::lastText()));
    QVERIFY(form.isVisible());
    QCOMPARE(f.settings.dataFolder, before);
    QVERIFY(f.store.values().isEmpty());
    form.BtnCancelClick();
}

void TestOptionsForm::startSwitchedOffInTheDesktopStaysOff_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("on");
    QTest::newRow("hidden by the desktop") << QByteArray("Hidden=true") << false;
    QTest::newRow("disabled by GNOME") << QByteArray("X-GNOME-Autostart-enabled=false") << false;
    QTest::newRow("enabled") << QByteArray("X-GNOME-Autostart-enabled=true") << true;
}

// The desktop's autostart settings write a switch into the program's entry; the next start keeps it.
void TestOptionsForm::startSwitchedOffInTheDesktopStaysOff()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, on);
    Fixture f;
    // Stored on for a switched-off entry, off for one switched on again in the desktop's settings.
    f.store.setText(QStringLiteral("Startup On"), QString::fromLatin1(on ? "0" : "1"));
    QVERIFY(QDir().mkpath(f.desktop.autostartFolder));
    const QString entry = f.desktop.autostartFolder + QStringLiteral("Kalvento.desktop");
    QVERIFY(TestSupport::writeFile(
        entry, "[Desktop Entry]\nType=Application\nName=Kalvento\nExec=kalvento a\n" + line + "\n"));
    f.create();
    QCOMPARE(f.check("CheckStart")->isChecked(), on);
    QCOMPARE(f.settings.startupOn, on);
    // Switched off, it is left alone rather than made anew.
    QCOMPARE(TestSupport::readFile(entry).contains("Exec=kalvento a\n"), !on);
    f.click("BtnOk");
    QCOMPARE(f.stored("Startup On"), QString::fromLatin1(on ? "1" : "0"));
}

void TestOptionsForm::startWithDesktopError()
{
    Fixture f;
    // The autostart folder cannot be made: a file stands where its parent should be.
    QVERIFY(TestSupport::writeFile(f.tmp.path() + "/blocked", "file"));
    f.desktop.autostartFolder = f.tmp.path() + "/blocked/autostart/";
    MessageBox::setNextAnswer(QMessageBox::Ok);
    f.create();
    QCOMPARE(MessageBox::pendingAnswers(), 1); // removing entries that are not there is no error
    MessageBox::clearNextAnswers();

    f.check("CheckStart")->setChecked(true);
    MessageBox::setNextAnswer(QMessageBox::Ok);
    f.click("BtnOk");
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QCOMPARE(MessageBox::lastIcon(), QMessageBox::Warning);
    QVERIFY(!MessageBox::lastText().isEmpty());
    QVERIFY(f.settings.startupOn);
    QCOMPARE(f.stored("Startup On"), QStringLiteral("1"));
}

// The installer ends the program from the open dialog: what the user has not confirmed is not stored.
void TestOptionsForm::endingWhileOpenStoresNoUnconfirmedChange()
{
    Fixture f;
    TOptionsForm& form = f.create();
    f.click("BtnOk");
    const QString daysAfter = f.stored("Number of Days After");
    const QString duration = f.stored("Duration");
    const QString sound = f.stored("Sound On");
    QVERIFY(!daysAfter.isEmpty() && !sound.isEmpty());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    f.spin("DaysAfterSpin")->setValue(9);
    f.spin("DurationSpin")->setValue(77);
    f.check("SoundCheck")->setChecked(!f.check("SoundCheck")->isChecked());
    f.form.reset();
    QCOMPARE(f.stored("Number of Days After"), daysAfter);
    QCOMPARE(f.stored("Duration"), duration);
    QCOMPARE(f.stored("Sound On"), sound);
    QCOMPARE(f.settings.daysAfter, daysAfter.toInt());
}

void TestOptionsForm::helpAndUpdateCheck()
{
    Fixture f;
    f.create();
    QVERIFY(!f.control<TClrBtn>("BtnCheck")->isEnabled());
    f.form.reset();

    QList<QRect> checks;
    f.updateCheck
        = [&checks](int top, int left, int width, int height) { checks.append(QRect(left, top, width, height)); };
    TOptionsForm& form = f.create();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(f.control<TClrBtn>("BtnCheck")->isEnabled());
    f.click("BtnCheck");
    QCOMPARE(checks, QList<QRect> {form.frameGeometry()});

    f.click("BtnHelp");
    f.spin("DaysAheadSpin")->setFocus();
    QTest::keyClick(f.spin("DaysAheadSpin"), Qt::Key_F1);
    QCOMPARE(f.help.topics, (QList<int> {32070, 45000}));
    QCOMPARE(f.help.lastFile(), QStringLiteral("help.chm"));
    QVERIFY(form.isVisible());
}

void TestOptionsForm::sizeAndPosition()
{
    Fixture f;
    f.store.setText(QStringLiteral("OptionsTop"), QStringLiteral("40"));
    f.store.setText(QStringLiteral("OptionsLeft"), QStringLiteral("60"));
    TOptionsForm& form = f.create();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* opstarten = f.control<QGroupBox>("Opstarten");
    auto* ok = f.control<TClrBtn>("BtnOk");
    QCOMPARE(form.width(), opstarten->width() + 2 * opstarten->x());
    QCOMPARE(form.height(), ok->geometry().bottom() + 1 + 2 * opstarten->y());
    const QRect screen = form.screen()->geometry();
    const int top = std::min(40, screen.height() - form.frameGeometry().height());
    QCOMPARE(form.pos(), QPoint(60, std::max(0, top)));
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (w->parentWidget() == &form)
            QVERIFY2(form.rect().contains(w->geometry()), qPrintable(w->objectName()));
    }

    // A stored position below the screen comes up to its bottom edge.
    Fixture low;
    low.store.setText(QStringLiteral("OptionsTop"), QString::number(screen.height() - 50));
    TOptionsForm& lowForm = low.create();
    lowForm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lowForm));
    QCOMPARE(lowForm.frameGeometry().bottom() + 1, std::max(screen.height(), lowForm.frameGeometry().height()));

    // Where the user left the dialog is stored.
    form.move(90, 20);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    f.click("BtnOk");
    QCOMPARE(f.stored("OptionsTop"), QStringLiteral("20"));
    QCOMPARE(f.stored("OptionsLeft"), QStringLiteral("90"));
}

void TestOptionsForm::browse_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("heading");
    QTest::newRow("English, chosen") << Language::English << true << QStringLiteral("Kalvento - Path for Files")
                                     << QStringLiteral("Select the Path for The Files\r\nand click OK.");
    QTest::newRow("Dutch, cancelled") << Language::Dutch << false << QStringLiteral("Kalvento - Pad voor bestanden")
                                      << QStringLiteral("Selecteer het pad voor de bestanden\r\nen klik op OK.");
}

void TestOptionsForm::browse()
{
    QFETCH(Language, language);
    QFETCH(bool, choose);
    QFETCH(QString, caption);
    QFETCH(QString, heading);
    Fixture f(language);
    const QString a = f.folder(QStringLiteral("a"));
    const QString b = f.folder(QStringLiteral("b"));
    QVERIFY(QDir().mkpath(a) && QDir().mkpath(b));
    f.store.setText(QStringLiteral("Path for files"), a);
    MemorySettingsStore browseStore;
    TBrowseForm browseForm(language, browseStore);
    browseForm.setFileMode(true);
    browseForm.setMultiSelection(true);
    browseForm.setPrepared(true);
    f.browse = &browseForm;
    TOptionsForm& form = f.create();

    QString shownPath;
    whenShown(browseForm, [&] {
        shownPath = browseForm.Boom1()->Directory();
        if (choose) {
            browseForm.Boom1()->GoToDirectory(b);
            browseForm.findChild<QAbstractButton*>(QStringLiteral("BtnOk"))->click();
        } else {
            browseForm.findChild<QAbstractButton*>(QStringLiteral("BtnCancel"))->click();
        }
    });
    form.BrowseBtnClick();
    QCOMPARE(shownPath, a);
    QCOMPARE(browseForm.windowTitle(), caption);
    QCOMPARE(browseForm.HeadingText(), heading);
    QCOMPARE(browseForm.FileMask(), QStringLiteral("*.dat"));
    QVERIFY(!browseForm.FileMode());
    QCOMPARE(f.pathEdit()->text(), choose ? b : a);
    // Browsing alone moves nothing.
    QCOMPARE(f.settings.dataFolder, a);
}

QTEST_MAIN(TestOptionsForm)
#include "tst_optionsform.moc"
