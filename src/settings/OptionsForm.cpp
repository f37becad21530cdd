#include "settings/OptionsForm.h"

#include "model/AlertList.h"
#include "platform/Autostart.h"
#include "platform/Clock.h"
#include "platform/FolderPath.h"
#include "platform/Help.h"
#include "platform/LocaleDates.h"
#include "platform/SettingsStore.h"
#include "product/Product.h"
#include "session/AlertSession.h"
#include "settings/ApplyOptions.h"
#include "settings/Settings.h"
#include "support/BrowseForm.h"
#include "support/ClrBtn.h"
#include "support/MessageBox.h"
#include "support/Placement.h"
#include "support/ProgramFont.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QTemporaryFile>
#include <algorithm>

namespace {

constexpr int kMargin = 8; // left and top of the first group
constexpr int kGroupGap = 6;
constexpr int kInnerLeft = 10;
constexpr int kRowGap = 6;
constexpr int kMinGroupWidth = 400;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 28;
constexpr int kSpinWidth = 56;

// Places rows of controls inside a group box, from the top down.
class GroupRows
{
public:
    GroupRows(QGroupBox* group, int top, int width, int rowHeight)
        : m_group(group)
        , m_width(width)
        , m_rowHeight(rowHeight)
        , m_y(QFontMetrics(group->font()).height() + 6)
    {
        m_group->move(kMargin, top);
    }

    // Returns the top of the new row.
    int nextRow()
    {
        const int y = m_y;
        m_y += m_rowHeight + kRowGap;
        return y;
    }

    void place(QWidget* w, int x, int y, int width)
    {
        w->setGeometry(x, y + (m_rowHeight - std::min(m_rowHeight, w->sizeHint().height())) / 2, width,
            std::min(m_rowHeight, std::max(w->sizeHint().height(), 1)));
    }
    void placeFull(QWidget* w, int x, int y, int width) { w->setGeometry(x, y, width, m_rowHeight); }

    // Closes the group; returns its bottom in the dialog.
    int finish()
    {
        m_group->resize(m_width, m_y - kRowGap + 8);
        return m_group->y() + m_group->height();
    }

private:
    QGroupBox* m_group;
    int m_width;
    int m_rowHeight;
    int m_y;
};

template <typename T> T* named(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

TOptionsForm::TOptionsForm(const Context& context, QWidget* parent, Controls controls)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_ctx(context)
{
    setObjectName(QStringLiteral("OptionsForm"));
    setFont(programFont());
    setModal(true);
    if (controls == Controls::Now)
        makeControls();
    LoadSettings();
    ApplySettings();
}

void TOptionsForm::makeControls()
{
    createControls();
    applyWindowColours(this);
    setTexts();
    setDateCaptions();
    layOut();
    m_controlsMade = true;
}

void TOptionsForm::setVisible(bool visible)
{
    if (visible && !m_controlsMade) {
        makeControls();
        showValues(m_unshown, true);
    }
    QDialog::setVisible(visible);
}

TOptionsForm::~TOptionsForm()
{
    if (!m_storesOnDestruction)
        return;
    // Ended while open (the installer ends the program): the unconfirmed changes go, as with Cancel.
    if (isVisible()) {
        LoadSettings();
        ApplySettings();
    }
    StoreSettings();
}

void TOptionsForm::createControls()
{
    m_startupGroup = named<QGroupBox>(this, "Opstarten");
    m_startupCheck = named<QCheckBox>(m_startupGroup, "CheckStart");

    m_folderGroup = named<QGroupBox>(this, "PathGroupBox");
    m_folderEdit = named<QLineEdit>(m_folderGroup, "PathEdit");
    m_btnBrowse = named<TClrBtn>(m_folderGroup, "BtnBrowse");
    m_copyCheck = named<QCheckBox>(m_folderGroup, "CopyCheck");

    m_daysGroup = named<QGroupBox>(this, "DagenGroupBox");
    m_daysAfterSpin = named<QSpinBox>(m_daysGroup, "DaysAfterSpin");
    m_daysAfterSpin->setRange(SettingKeys::DaysAfter.min, SettingKeys::DaysAfter.max);
    m_daysAfterLabel = named<QLabel>(m_daysGroup, "DaysAfterLabel");
    m_daysAfterLabel->setBuddy(m_daysAfterSpin);
    m_daysAheadSpin = named<QSpinBox>(m_daysGroup, "DaysAheadSpin");
    m_daysAheadSpin->setRange(SettingKeys::DaysAhead.min, SettingKeys::DaysAhead.max);
    m_daysAheadLabel = named<QLabel>(m_daysGroup, "DaysLabel");
    m_daysAheadLabel->setBuddy(m_daysAheadSpin);

    m_dateFormatGroup = named<QGroupBox>(this, "GroupBox1");
    m_shortDateRadio = named<QRadioButton>(m_dateFormatGroup, "RadioShort");
    m_longDateRadio = named<QRadioButton>(m_dateFormatGroup, "RadioLong");

    m_timerGroup = named<QGroupBox>(this, "TimerGroupBox");
    m_timerOnCheck = named<QCheckBox>(m_timerGroup, "TimerOnCheck");
    m_durationSpin = named<QSpinBox>(m_timerGroup, "DurationSpin");
    m_durationSpin->setRange(SettingKeys::Duration.min, SettingKeys::Duration.max);
    m_durationLabel = named<QLabel>(m_timerGroup, "Label1");
    m_durationLabel->setBuddy(m_durationSpin);

    m_updateGroup = named<QGroupBox>(this, "UpdateGroupBox");
    m_updateCheck = named<QCheckBox>(m_updateGroup, "UpdateCheck");
    m_btnCheck = named<TClrBtn>(m_updateGroup, "BtnCheck");
    m_btnCheck->setEnabled(bool(m_ctx.interactiveUpdateCheck));

    m_soundGroup = named<QGroupBox>(this, "SoundBox");
    m_soundCheck = named<QCheckBox>(m_soundGroup, "SoundCheck");

    m_notifyGroup = named<QGroupBox>(this, "NotifyBox");
    m_notifyCheck = named<QCheckBox>(m_notifyGroup, "NotifyCheck");
    m_missedCheck = named<QCheckBox>(m_notifyGroup, "MissedCheck");

    m_btnOk = named<TClrBtn>(this, "BtnOk");
    m_btnOk->setDefault(true);
    m_btnCancel = named<TClrBtn>(this, "BtnCancel");
    m_btnHelp = named<TClrBtn>(this, "BtnHelp");

    m_btnBrowse->setEnabled(bool(m_ctx.browse));

    const QList<QWidget*> order {m_startupCheck, m_folderEdit, m_btnBrowse, m_copyCheck, m_daysAfterSpin,
        m_daysAheadSpin, m_shortDateRadio, m_longDateRadio, m_timerOnCheck, m_durationSpin, m_updateCheck, m_btnCheck,
        m_soundCheck, m_notifyCheck, m_missedCheck, m_btnOk, m_btnCancel, m_btnHelp};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_btnBrowse, &QPushButton::clicked, this, &TOptionsForm::BrowseBtnClick);
    connect(m_btnCheck, &QPushButton::clicked, this, &TOptionsForm::BtnCheckClick);
    connect(m_btnOk, &QPushButton::clicked, this, &TOptionsForm::BtnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TOptionsForm::BtnCancelClick);
    connect(m_btnHelp, &QPushButton::clicked, this, &TOptionsForm::BtnHelpClick);
    connect(m_daysAfterSpin, &QSpinBox::valueChanged, this, &TOptionsForm::DaysAfterSpinChange);
    connect(m_daysAheadSpin, &QSpinBox::valueChanged, this, &TOptionsForm::DaysAheadSpinChange);
    connect(m_durationSpin, &QSpinBox::valueChanged, this, &TOptionsForm::DurationSpinChange);
    connect(m_timerOnCheck, &QCheckBox::toggled, this, &TOptionsForm::TimerOnCheckClick);
    // The sentence dates follow the radio buttons at once.
    connect(m_shortDateRadio, &QRadioButton::toggled, this, [this](bool on) { m_ctx.settings.shortDate = on; });

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { m_ctx.help.showTopic(m_ctx.helpFile, kHelpTopic); });
}

QString TOptionsForm::caption() const
{
    return Product::kName + (dutch() ? QStringLiteral(" - Instellingen") : QStringLiteral(" - Options"));
}

void TOptionsForm::setTexts()
{
    const Language l = m_ctx.language;
    setWindowTitle(caption());
    m_startupGroup->setTitle(pick(l, " Op&starten ", " &Starting up "));
    m_startupCheck->setText(
        pick(l, "Kalvento start bij het opstarten van de computer", "Kalvento starts at startup of the computer"));
    m_folderGroup->setTitle(pick(l, " &Pad voor Bestanden ", " &Path for Data Files "));
    m_btnBrowse->setText(pick(l, " &Bladeren ", "&Browse"));
    m_btnBrowse->setToolTip(pick(l, "Blader door de mappen", "Blader the folders"));
    m_copyCheck->setText(pick(l, "Kopieer bestanden", "Copy Files"));
    m_daysGroup->setTitle(pick(l, " &Dagen achteraf / vooraf ", " &Days after / ahead "));
    m_daysAfterLabel->setText(pick(l, " Aantal dagen achteraf ", " Number of Days after"));
    m_daysAheadLabel->setText(pick(l, " Aantal dagen vooraf (standaard)", " Number of Days ahead (default)"));
    m_dateFormatGroup->setTitle(pick(l, " Datum-&formaat ", " Date &format "));
    m_timerGroup->setTitle(QStringLiteral(" &Timer "));
    m_timerOnCheck->setText(pick(l, "Afsluit-timer Aan", "\"Shut-off Timer\" On"));
    m_durationLabel->setText(pick(l, "Afsluit-vertraging in sec.", "\"Shut-off Delay\" in sec."));
    m_updateGroup->setTitle(QStringLiteral("&Update"));
    m_updateCheck->setText(pick(l, "Check voor Update bij Start", " Check for Update at Start "));
    m_btnCheck->setText(pick(l, "Check &nu", "Chec&k Now"));
    m_soundGroup->setTitle(pick(l, " &Geluid ", " Sou&nd "));
    m_soundCheck->setText(pick(l, "Geluid Aan", "Sound On"));
    m_notifyGroup->setTitle(pick(l, " &Meldingen ", " Not&ifications "));
    m_notifyCheck->setText(pick(l, "Meldingen Aan", "Notifications On"));
    m_missedCheck->setText(pick(l, "Gemiste waarschuwingen tonen", "Show missed alerts"));
    m_btnOk->setText(QStringLiteral("&Ok"));
    m_btnOk->setToolTip(pick(l, "Accepteer de wijzigingen", "Accept the changes"));
    m_btnCancel->setText(pick(l, "&Annuleren", "&Cancel"));
    m_btnCancel->setToolTip(pick(l, "Negeer de wijzigingen", "Innore the changes"));
    m_btnHelp->setText(QStringLiteral("&Help"));
    m_btnHelp->setToolTip(pick(l, "Raadpleeg de helppagina's", "Read the Help pages"));
}

void TOptionsForm::setDateCaptions()
{
    const QDate today = m_ctx.clock.now().date();
    m_shortDateRadio->setText(m_ctx.dates.formatShort(today));
    m_longDateRadio->setText(m_ctx.dates.formatLong(today));
}

void TOptionsForm::layOut()
{
    const int rowHeight = std::max({m_daysAfterSpin->sizeHint().height(), m_folderEdit->sizeHint().height(),
        m_startupCheck->sizeHint().height(), m_btnBrowse->sizeHint().height(), 24});
    const int buttonWidth = std::max({kButtonWidth, m_btnBrowse->sizeHint().width(), m_btnCheck->sizeHint().width(),
        m_btnOk->sizeHint().width(), m_btnCancel->sizeHint().width(), m_btnHelp->sizeHint().width()});
    const int buttonHeight = std::max(kButtonHeight, m_btnOk->sizeHint().height());
    const int spinWidth = std::max(kSpinWidth, m_durationSpin->sizeHint().width());

    const int widest = std::max({m_startupCheck->sizeHint().width(), m_copyCheck->sizeHint().width(),
        spinWidth + kRowGap + m_daysAfterLabel->sizeHint().width(),
        spinWidth + kRowGap + m_daysAheadLabel->sizeHint().width(),
        spinWidth + kRowGap + m_durationLabel->sizeHint().width(), m_shortDateRadio->sizeHint().width(),
        m_longDateRadio->sizeHint().width(), m_timerOnCheck->sizeHint().width(),
        m_updateCheck->sizeHint().width() + kRowGap + buttonWidth, m_soundCheck->sizeHint().width(),
        m_notifyCheck->sizeHint().width(), m_missedCheck->sizeHint().width(), 220 + kRowGap + buttonWidth,
        3 * buttonWidth + 2 * kRowGap - 2 * kInnerLeft});
    const int width = std::max(kMinGroupWidth, widest + 2 * kInnerLeft);
    const int inner = width - 2 * kInnerLeft;

    int top = kMargin;
    {
        GroupRows g(m_startupGroup, top, width, rowHeight);
        g.place(m_startupCheck, kInnerLeft, g.nextRow(), inner);
        top = g.finish() + kGroupGap;
    }
    {
        GroupRows g(m_folderGroup, top, width, rowHeight);
        const int y = g.nextRow();
        g.place(m_folderEdit, kInnerLeft, y, inner - kRowGap - buttonWidth);
        g.placeFull(m_btnBrowse, width - kInnerLeft - buttonWidth, y, buttonWidth);
        g.place(m_copyCheck, kInnerLeft, g.nextRow(), inner);
        top = g.finish() + kGroupGap;
    }
    {
        GroupRows g(m_daysGroup, top, width, rowHeight);
        int y = g.nextRow();
        g.place(m_daysAfterSpin, kInnerLeft, y, spinWidth);
        g.place(m_daysAfterLabel, kInnerLeft + spinWidth + kRowGap, y, inner - spinWidth - kRowGap);
        y = g.nextRow();
        g.place(m_daysAheadSpin, kInnerLeft, y, spinWidth);
        g.place(m_daysAheadLabel, kInnerLeft + spinWidth + kRowGap, y, inner - spinWidth - kRowGap);
        top = g.finish() + kGroupGap;
    }
    {
        GroupRows g(m_dateFormatGroup, top, width, rowHeight);
        g.place(m_shortDateRadio, kInnerLeft, g.nextRow(), inner);
        g.place(m_longDateRadio, kInnerLeft, g.nextRow(), inner);
        top = g.finish() + kGroupGap;
    }
    {
        GroupRows g(m_timerGroup, top, width, rowHeight);
        g.place(m_timerOnCheck, kInnerLeft, g.nextRow(), inner);
        const int y = g.nextRow();
        g.place(m_durationSpin, kInnerLeft, y, spinWidth);
        g.place(m_durationLabel, kInnerLeft + spinWidth + kRowGap, y, inner - spinWidth - kRowGap);
        top = g.finish() + kGroupGap;
    }
    {
        GroupRows g(m_updateGroup, top, width, rowHeight);
        const int y = g.nextRow();
        g.place(m_updateCheck, kInnerLeft, y, inner - kRowGap - buttonWidth);
        g.placeFull(m_btnCheck, width - kInnerLeft - buttonWidth, y, buttonWidth);
        top = g.finish() + kGroupGap;
    }
    {
        GroupRows g(m_soundGroup, top, width, rowHeight);
        g.place(m_soundCheck, kInnerLeft, g.nextRow(), inner);
        top = g.finish() + kGroupGap;
    }
    {
        GroupRows g(m_notifyGroup, top, width, rowHeight);
        g.place(m_notifyCheck, kInnerLeft, g.nextRow(), inner);
        g.place(m_missedCheck, kInnerLeft, g.nextRow(), inner);
        top = g.finish() + kMargin;
    }

    int right = kMargin + width;
    // With large print the column can be taller than the screen: the last groups then go into a second column.
    const int frame = std::max(40, 2 * QFontMetrics(QApplication::font()).height());
    if (top + buttonHeight + kMargin + frame > screen()->availableGeometry().height()) {
        const int shift = m_timerGroup->y() - kMargin;
        for (QGroupBox* group : {m_timerGroup, m_updateGroup, m_soundGroup, m_notifyGroup})
            group->move(right + kMargin, group->y() - shift);
        top = std::max(m_dateFormatGroup->geometry().bottom(), m_notifyGroup->geometry().bottom()) + 1 + kMargin;
        right = m_notifyGroup->x() + width;
    }
    m_btnHelp->setGeometry(right - buttonWidth, top, buttonWidth, buttonHeight);
    m_btnCancel->setGeometry(m_btnHelp->x() - kRowGap - buttonWidth, top, buttonWidth, buttonHeight);
    m_btnOk->setGeometry(m_btnCancel->x() - kRowGap - buttonWidth, top, buttonWidth, buttonHeight);

    setFixedSize(clientSizeRule());
}

QSize TOptionsForm::clientSizeRule() const
{
    return {m_btnHelp->x() + m_btnHelp->width() + m_startupGroup->x(),
        m_btnOk->y() + m_btnOk->height() + 2 * m_startupGroup->y()};
}

void TOptionsForm::keepOnScreen()
{
    Placement::keepOnScreen(this);
}

void TOptionsForm::setStartupCheck(bool on)
{
    for (int i = 0; i < kReadBackTries; ++i) {
        m_startupCheck->setChecked(on);
        if (m_startupCheck->isChecked() == on)
            return;
        QCoreApplication::processEvents();
    }
}

bool TOptionsForm::startupCheckReading()
{
    bool reading = m_startupCheck->isChecked();
    for (int i = 0; i < kReadBackTries; ++i) {
        const bool again = m_startupCheck->isChecked();
        if (again == reading)
            break;
        QCoreApplication::processEvents();
        reading = again;
    }
    return reading;
}

void TOptionsForm::LoadSettings()
{
    Settings loaded = ::LoadSettings(m_ctx.store, m_ctx.language, m_ctx.defaultDataFolder);
    // The entry as the desktop's own autostart settings left it is the user's choice.
    switch (Autostart::state(QString::fromLatin1(StartNames::ProgramName), m_ctx.desktop.autostartFolder)) {
    case Autostart::EntryState::On:
        loaded.startupOn = true;
        break;
    case Autostart::EntryState::SwitchedOff:
        loaded.startupOn = false;
        break;
    case Autostart::EntryState::Missing:
        break;
    }
    Settings& s = m_ctx.settings;
    if (!m_loadedOnce) {
        s = loaded;
    } else {
        s.dataFolder = loaded.dataFolder;
        s.folderAtLoad = loaded.folderAtLoad;
        s.startupOn = loaded.startupOn;
        s.copyOn = loaded.copyOn;
        s.soundOn = loaded.soundOn;
        s.daysAfter = loaded.daysAfter;
        s.daysAhead = loaded.daysAhead;
        s.shortDate = loaded.shortDate;
        s.timerOn = loaded.timerOn;
        s.duration = loaded.duration;
        s.autoUpdate = loaded.autoUpdate;
        s.notificationsOn = loaded.notificationsOn;
        s.showMissed = loaded.showMissed;
    }

    if (!m_controlsMade) {
        m_unshown = s;
        m_loadedOnce = true;
        return;
    }
    showValues(s, !m_loadedOnce);
    m_loadedOnce = true;
}

void TOptionsForm::showValues(const Settings& s, bool place)
{
    m_folderEdit->setText(s.dataFolder);
    setStartupCheck(s.startupOn);
    m_copyCheck->setChecked(s.copyOn);
    m_soundCheck->setChecked(s.soundOn);
    m_daysAfterSpin->setValue(s.daysAfter);
    m_daysAheadSpin->setValue(s.daysAhead);
    (s.shortDate ? m_shortDateRadio : m_longDateRadio)->setChecked(true);
    m_timerOnCheck->setChecked(s.timerOn);
    m_durationSpin->setValue(s.duration);
    m_durationSpin->setEnabled(m_timerOnCheck->isChecked());
    m_updateCheck->setChecked(s.autoUpdate);
    m_notifyCheck->setChecked(s.notificationsOn);
    m_missedCheck->setChecked(s.showMissed);
    if (place)
        move(s.optionsLeft, s.optionsTop);
}

void TOptionsForm::ApplySettings()
{
    OptionsToApply options;
    if (m_controlsMade) {
        options.typedFolder = m_folderEdit->text();
        options.copyFiles = m_copyCheck->isChecked();
        options.timerOn = m_timerOnCheck->isChecked();
        options.autoUpdate = m_updateCheck->isChecked();
        options.soundOn = m_soundCheck->isChecked();
        options.notificationsOn = m_notifyCheck->isChecked();
        options.showMissed = m_missedCheck->isChecked();
        options.shortDate = m_shortDateRadio->isChecked();
        options.daysAfter = m_daysAfterSpin->value();
        options.daysAhead = m_daysAheadSpin->value();
        options.duration = m_durationSpin->value();
        options.startupOn = startupCheckReading();
    } else {
        const Settings& u = m_unshown;
        options.typedFolder = u.dataFolder;
        options.copyFiles = u.copyOn;
        options.timerOn = u.timerOn;
        options.autoUpdate = u.autoUpdate;
        options.soundOn = u.soundOn;
        options.notificationsOn = u.notificationsOn;
        options.showMissed = u.showMissed;
        options.shortDate = u.shortDate;
        options.daysAfter = u.daysAfter;
        options.daysAhead = u.daysAhead;
        options.duration = u.duration;
        options.startupOn = u.startupOn;
    }
    options.list = m_ctx.session.isLoaded() ? &m_ctx.list : nullptr;
    options.desktop = m_ctx.desktop;
    options.copying = [](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    };
    // Changes to the list go into the folder they belong to before another folder is taken up.
    bool savedOnLeaving = false;
    options.leavingFolder = [this, &savedOnLeaving](bool rowsChanged) {
        AlertSession& session = m_ctx.session;
        if (!session.isLoaded() || m_ctx.list.isEmptyForSave() || !(rowsChanged || session.hasUnsavedChanges()))
            return true;
        savedOnLeaving = session.save();
        return savedOnLeaving;
    };

    const QString previousFolder = m_ctx.settings.folderAtLoad;
    const OptionsApplied applied = ApplyOptions(m_ctx.settings, options);
    if (applied.listChanged)
        m_ctx.session.markChanged();
    for (const QString& message : applied.messages)
        MessageBox::warning(this, Product::kName, message);
    if (!applied.refusedFolder.isEmpty())
        folderKept(applied.notCopied.isEmpty() ? QString() : notCopiedText(applied.refusedFolder, applied.notCopied));
    else if (applied.folderMoved)
        takeUpDataFolder(previousFolder, applied.copied, savedOnLeaving);

    if (m_ctx.session.isLoaded() && m_ctx.dateLabelChanged)
        m_ctx.dateLabelChanged();
}

void TOptionsForm::takeUpDataFolder(const QString& previousFolder, const QStringList& copied, bool listSaved)
{
    AlertSession& session = m_ctx.session;
    const QString folder = m_ctx.settings.dataFolder;
    const QString name = QFileInfo(session.dataFileName()).fileName();
    const QFileInfo file(folder + name);
    // The run goes on with the data file of the new folder, unless it was copied there from the folder in use
    // before the list's last changes were saved there.
    if (!name.isEmpty() && file.exists() && !(listSaved && copied.contains(previousFolder + name))) {
        QFile readable(file.filePath());
        if (!file.isFile() || !readable.open(QIODevice::ReadOnly)) {
            returnToFolder(previousFolder,
                dutch() ? QStringLiteral("Het bestand %1 kan niet worden gelezen.").arg(file.filePath())
                        : QStringLiteral("The file %1 cannot be read.").arg(file.filePath()));
            return;
        }
        readable.close();
        session.load(folder, name);
        return;
    }
    // What the move copied there is the list's own former state.
    if (listSaved && copied.contains(previousFolder + name))
        session.acceptFilesOnDisk();
    // The session has shown why a save failed.
    if (session.isLoaded() && !m_ctx.list.isEmptyForSave() && !session.save())
        returnToFolder(previousFolder, QString());
}

void TOptionsForm::returnToFolder(const QString& folder, const QString& why)
{
    m_ctx.settings.dataFolder = folder;
    m_ctx.settings.folderAtLoad = folder;
    folderKept(why);
}

void TOptionsForm::folderKept(const QString& why)
{
    const QString folder = m_ctx.settings.dataFolder;
    m_folderEdit->setText(folder);
    const QString stays = dutch() ? QStringLiteral("De map voor uw gegevens blijft %1.").arg(folder)
                                  : QStringLiteral("The folder for your Data stays %1.").arg(folder);
    MessageBox::warning(this, relocationCaption(), why.isEmpty() ? stays : why + QLatin1Char('\n') + stays);
}

QString TOptionsForm::notCopiedText(const QString& folder, const QStringList& notCopied) const
{
    QString text = dutch() ? QStringLiteral("De volgende bestanden zijn niet gekopieerd naar de map %1:\n").arg(folder)
                           : QStringLiteral("Next files have not been copied to the folder %1:\n").arg(folder);
    for (const QString& line : notCopied)
        text += QStringLiteral("- ") + line + QStringLiteral(",\n");
    return text.chopped(1);
}

QString TOptionsForm::relocationCaption() const
{
    return Product::kName
        + (dutch() ? QStringLiteral(" - Plaats voor Gegevens wijzigen") : QStringLiteral(" - Change Location of Data"));
}

void TOptionsForm::storeStartupOn(bool on)
{
    const QString name = QString::fromLatin1(SettingKeys::StartupOn.name);
    const QString text = settingText(on);
    for (int i = 0; i < kReadBackTries; ++i) {
        if (m_ctx.store.kind(name) == SettingsStore::Kind::Text && m_ctx.store.value(name).toString() == text)
            return;
        QCoreApplication::processEvents();
        m_ctx.store.setText(name, text);
        m_ctx.store.sync();
    }
}

void TOptionsForm::StoreSettings()
{
    Settings& s = m_ctx.settings;
    s.optionsTop = m_controlsMade ? y() : m_unshown.optionsTop;
    s.optionsLeft = m_controlsMade ? x() : m_unshown.optionsLeft;
    s.daysAfter = m_controlsMade ? m_daysAfterSpin->value() : m_unshown.daysAfter;
    s.daysAhead = m_controlsMade ? m_daysAheadSpin->value() : m_unshown.daysAhead;
    const bool stored = ::StoreSettings(m_ctx.store, s);
    storeStartupOn(s.startupOn);
    if (!stored)
        MessageBox::critical(isVisible() ? this : parentWidget(), Product::kName, settingsWriteError(m_ctx.store));
}

void TOptionsForm::BrowseBtnClick()
{
    for (int i = 0; i < 100 && QGuiApplication::overrideCursor(); ++i)
        QGuiApplication::restoreOverrideCursor();
    TBrowseForm* browse = m_ctx.browse ? m_ctx.browse() : nullptr;
    if (!browse)
        return;
    browse->setPath(m_ctx.settings.dataFolder);
    browse->setFileMask(QStringLiteral("*.dat"));
    browse->setWindowTitle(
        Product::kName + (dutch() ? QStringLiteral(" - Pad voor bestanden") : QStringLiteral(" - Path for Files")));
    browse->setHeadingText(dutch() ? QStringLiteral("Selecteer het pad voor de bestanden\r\nen klik op OK.")
                                   : QStringLiteral("Select the Path for The Files\r\nand click OK."));
    browse->setFileMode(false);
    browse->setMultiSelection(false);
    browse->setHelp(&m_ctx.help, m_ctx.helpFile, HelpTopic::OptionsWindow);
    browse->setPrepared(false);
    QCoreApplication::processEvents();
    if (browse->exec() == QDialog::Accepted && !browse->Path().isEmpty())
        m_folderEdit->setText(browse->Path());
}

QString TOptionsForm::folderProblem(const QString& typed) const
{
    if (typed.isEmpty())
        return {};
    // A relative folder would follow whatever the current directory happens to be.
    if (QDir::isRelativePath(typed))
        return dutch() ? QStringLiteral("\"%1\" is geen volledig pad.\nGeef het volledige pad van de map, beginnend "
                                        "met \"/\".")
                             .arg(typed)
                       : QStringLiteral("\"%1\" is not a full path.\nPlease enter the full path of the folder, "
                                        "starting with \"/\".")
                             .arg(typed);
    const QFileInfo info(typed);
    if (info.exists() && !info.isDir())
        return dutch() ? QStringLiteral("\"%1\" is een bestand, geen map.").arg(typed)
                       : QStringLiteral("\"%1\" is a file, not a folder.").arg(typed);
    // A new folder must take the files: tried where it is or, not made yet, in the folder it would be made in.
    if (withTrailingSlash(typed) != m_ctx.settings.dataFolder) {
        QString probeFolder = QDir::cleanPath(typed);
        while (!QFileInfo(probeFolder).exists() && probeFolder != QDir::rootPath())
            probeFolder = QFileInfo(probeFolder).path();
        QTemporaryFile probe(withTrailingSlash(probeFolder) + QStringLiteral(".kalvento-probe-XXXXXX"));
        if (!QFileInfo(probeFolder).isDir() || !probe.open())
            return dutch()
                ? QStringLiteral("\"%1\" is niet beschrijfbaar.\nKies een map waarin u mag schrijven.").arg(typed)
                : QStringLiteral("\"%1\" cannot be written to.\nPlease choose a folder that you may write "
                                 "to.")
                      .arg(typed);
    }
    return {};
}

void TOptionsForm::BtnOkClick()
{
    const QString typed = m_folderEdit->text();
    if (const QString problem = folderProblem(typed); !problem.isEmpty()) {
        MessageBox::warning(this, caption(), problem);
        m_folderEdit->setFocus(Qt::OtherFocusReason);
        return;
    }

    if (!typed.isEmpty() && withTrailingSlash(typed) != m_ctx.settings.dataFolder) {
        const bool copy = m_copyCheck->isChecked();
        const QString title = relocationCaption();
        QString text;
        if (dutch())
            text = copy ? QStringLiteral("Wilt u de standaardmap voor uw gegevens wijzigen en de gegevens naar de "
                                         "nieuwe map kopiëren?")
                        : QStringLiteral("Wilt u de standaardmap voor uw gegevens wijzigen?");
        else
            text = copy ? QStringLiteral("Do you really want to change the default location for your Data and copy "
                                         "the Data to the new Folder?")
                        : QStringLiteral("Do you really want to change the default location for your Data?");
        const auto answer = MessageBox::question(
            this, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer == QMessageBox::No)
            m_folderEdit->setText(m_ctx.settings.dataFolder);
        else if (answer != QMessageBox::Yes)
            return;
    }

    ApplySettings();
    StoreSettings();
    accept();
}

void TOptionsForm::BtnCancelClick()
{
    reject();
}

void TOptionsForm::reject()
{
    LoadSettings();
    ApplySettings();
    QDialog::reject();
}

void TOptionsForm::BtnHelpClick()
{
    m_ctx.help.showTopic(m_ctx.helpFile, kHelpButtonTopic);
}

void TOptionsForm::BtnCheckClick()
{
    if (!m_ctx.interactiveUpdateCheck)
        return;
    const QRect frame = frameGeometry();
    m_ctx.interactiveUpdateCheck(frame.y(), frame.x(), frame.width(), frame.height());
}

void TOptionsForm::DaysAfterSpinChange(int value)
{
    m_ctx.settings.daysAfter = value;
}

void TOptionsForm::DaysAheadSpinChange(int value)
{
    m_ctx.settings.daysAhead = value;
}

void TOptionsForm::DurationSpinChange(int value)
{
    m_ctx.settings.duration = value;
}

void TOptionsForm::TimerOnCheckClick(bool checked)
{
    m_durationSpin->setEnabled(checked);
    if (!checked && m_ctx.stopShutOff)
        m_ctx.stopShutOff();
}

void TOptionsForm::showEvent(QShowEvent* event)
{
    setDateCaptions();
    QDialog::showEvent(event);
    if (!m_painted)
        keepOnScreen();
}

void TOptionsForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_painted || !m_controlsMade)
        return;
    const QSize wanted = clientSizeRule();
    if (size() != wanted)
        setFixedSize(wanted);
    keepOnScreen();
}

void TOptionsForm::paintEvent(QPaintEvent* event)
{
    m_painted = true;
    QDialog::paintEvent(event);
}
