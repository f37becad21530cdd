#include "app/MainForm.h"

#include "app/AlertMemo.h"
#include "app/MessageForm.h"
#include "edit/EditForm.h"
#include "engine/WeekNumber.h"
#include "engine/WordOrderForm.h"
#include "icons/Icons.h"
#include "platform/DateValue.h"
#include "platform/Help.h"
#include "platform/Sound.h"
#include "platform/SystemInfo.h"
#include "product/Product.h"
#include "session/SeedDataFolder.h"
#include "settings/OptionsForm.h"
#include "support/AboutForm.h"
#include "support/FileDialog.h"
#include "support/MessageBox.h"
#include "support/Placement.h"
#include "support/ProgramFont.h"
#include "support/SystemFacts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace {

constexpr int kSpeedPanelHeight = 38;
constexpr int kGaugePanelHeight = 34;

int helpTopicOf(const QObject* object)
{
    for (; object; object = object->parent()) {
        const QVariant topic = object->property(HelpTopic::kProperty);
        if (topic.isValid())
            return topic.toInt();
    }
    return 0;
}

// The countdown: black with a grey border, the elapsed part red. Painted here rather than by a style sheet,
// which costs the start a style of its own.
class Gauge final : public QProgressBar
{
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x40, 0x40, 0x40));
        const QRect inside = rect().adjusted(1, 1, -1, -1);
        painter.fillRect(inside, Qt::black);
        const qint64 span = qint64(maximum()) - minimum();
        if (span <= 0 || value() <= minimum())
            return;
        const int elapsed = int(inside.width() * (qint64(value()) - minimum()) / span);
        painter.fillRect(QRect(inside.left(), inside.top(), elapsed, inside.height()), Qt::red);
    }
};

} // namespace

TMainForm::TMainForm(const Core& core, QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint)
    , m_core(core)
    , m_memo(&core.memo)
{
    setObjectName(QStringLiteral("MainForm"));
    m_memo->setParent(this);
    AlertSession& session = m_core.session;
    connect(&session, &AlertSession::dataFileMissing, this, &TMainForm::SpeedReadClick);
    connect(&session, &AlertSession::notice, this, &TMainForm::showTimedNotice);
    connect(&session, &AlertSession::restored, this, [this](const QString& text) { showTimedNotice(text, 8000); });
    connect(&session, &AlertSession::error, this, &TMainForm::showError);
    connect(&session, &AlertSession::information, this, &TMainForm::showInformation);
    connect(&session, &AlertSession::titleChanged, this, &QWidget::setWindowTitle);
    connect(&session, &AlertSession::loadedChanged, this, &TMainForm::UpdateButtons);
    connect(&session, &AlertSession::unsavedChangesChanged, this, &TMainForm::UpdateButtons);
    connect(&session, &AlertSession::nothingToSave, this, &TMainForm::openEditWindow);
    connect(&session, &AlertSession::dueRunFinished, this, &TMainForm::dueRunFinished);
    session.setConflictQuestion([this](const QString& fileName) { return askAboutChangedFile(fileName); });
    FormCreate();
}

TMainForm::~TMainForm() = default;

QToolButton* TMainForm::addSpeedButton(const char* name, const QString& hint, int helpTopic)
{
    auto* button = new QToolButton(m_speedPanel);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setIcon(toolbarIcon(button->objectName()));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(34, 34);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setAccessibleName(hint);
    button->setFocusPolicy(Qt::TabFocus);
    if (helpTopic)
        button->setProperty(HelpTopic::kProperty, helpTopic);
    button->installEventFilter(this);
    return button;
}

void TMainForm::FormCreate()
{
    const bool nl = dutch();
    session().setDataFileName(Settings::defaultDataFileName(m_core.language));

    const QString helpName = nl ? QStringLiteral("Kalvento_n.chm") : QStringLiteral("Kalvento_e.chm");
    m_helpFile = SystemInfo::findProgramFile(helpName, m_core.programFolder);
    if (m_helpFile.isEmpty()) {
        m_helpFile = QFileInfo(m_core.programFolder + helpName).absoluteFilePath();
        MessageBox::message(nullptr, QStringLiteral("Help file not found\r") + m_helpFile);
    }

    setProperty(HelpTopic::kProperty, HelpTopic::MainWindow);
    setFont(programFont(14));
    setAutoFillBackground(true);

    m_speedPanel = new QWidget(this);
    m_speedPanel->setObjectName(QStringLiteral("SpeedPanel"));
    m_speedPanel->setProperty(HelpTopic::kProperty, HelpTopic::Toolbar);
    m_speedRead = addSpeedButton(
        "SpeedRead", nl ? QStringLiteral("Lees Gegevens") : QStringLiteral("Read Data"), HelpTopic::ReadData);
    m_speedEdit = addSpeedButton(
        "SpeedEdit", nl ? QStringLiteral("Wijzig Gegevens") : QStringLiteral("Edit Data"), HelpTopic::EditData);
    m_speedTrans = addSpeedButton("SpeedTrans",
        nl ? QStringLiteral("Wijzig woordvolgorde") : QStringLiteral("Change word order"), HelpTopic::WordOrderButton);
    m_speedSave = addSpeedButton("SpeedSave", nl ? QStringLiteral("Bewaar Gegevens") : QStringLiteral("Save Data"), 0);
    m_speedBackup = addSpeedButton("SpeedBackup", QStringLiteral("Backup"), 0);
    m_speedOptions = addSpeedButton(
        "SpeedOptions", nl ? QStringLiteral("Voorkeuren") : QStringLiteral("Options"), HelpTopic::OptionsButton);
    m_speedUpdate = addSpeedButton("SpeedUpdate", QStringLiteral("Update Kalvento"), 0);
    m_speedInfo = addSpeedButton(
        "SpeedInfo", nl ? QStringLiteral("Informatie") : QStringLiteral("Information"), HelpTopic::Information);
    m_speedExit = addSpeedButton(
        "SpeedExit", nl ? QStringLiteral("Verlaat Kalvento") : QStringLiteral("Exit Kalvento"), HelpTopic::Exit);
    int x = 4;
    for (QToolButton* b : {m_speedRead, m_speedEdit, m_speedTrans, m_speedSave, m_speedBackup, m_speedOptions,
             m_speedUpdate, m_speedInfo, m_speedExit}) {
        b->move(x, 2);
        x += b->width() + 2;
    }
    connect(m_speedRead, &QToolButton::clicked, this, &TMainForm::SpeedReadClick);
    connect(m_speedEdit, &QToolButton::clicked, this, &TMainForm::SpeedEditClick);
    connect(m_speedTrans, &QToolButton::clicked, this, &TMainForm::SpeedTransClick);
    connect(m_speedSave, &QToolButton::clicked, this, &TMainForm::SpeedSaveClick);
    connect(m_speedBackup, &QToolButton::clicked, this, &TMainForm::SpeedBackupClick);
    connect(m_speedOptions, &QToolButton::clicked, this, &TMainForm::SpeedOptionsClick);
    connect(m_speedInfo, &QToolButton::clicked, this, &TMainForm::SpeedInfoClick);
    connect(m_speedUpdate, &QToolButton::clicked, this, &TMainForm::SpeedUpdateClick);
    connect(m_speedExit, &QToolButton::clicked, this, &TMainForm::SpeedExitClick);

    m_dateLabel = new QLabel(m_speedPanel);
    m_dateLabel->setObjectName(QStringLiteral("DateLabel"));
    m_dateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_memo->setObjectName(QStringLiteral("AlertMemo"));
    m_memo->setProperty(HelpTopic::kProperty, HelpTopic::AlertBox);
    m_memo->setAccessibleName(nl ? QStringLiteral("Herinneringen") : QStringLiteral("Alerts"));
    if (nl) {
        m_memo->setMeaningTexts(QStringLiteral("voorbij"), QStringLiteral("vandaag"), QStringLiteral("komend"),
            QStringLiteral("eigen kleur"));
    }

    m_gaugePanel = new QWidget(this);
    m_gaugePanel->setObjectName(QStringLiteral("GaugePanel"));
    m_gauge = new Gauge(m_gaugePanel);
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    m_gauge->setTextVisible(false);
    m_pauzeBtn = new QPushButton(QStringLiteral("Pauze"), m_gaugePanel);
    m_pauzeBtn->setObjectName(QStringLiteral("PauzeBtn"));
    connect(m_pauzeBtn, &QPushButton::clicked, this, &TMainForm::PauzeBtnClick);

    m_statusPanel = new QLabel(this);
    m_statusPanel->setObjectName(QStringLiteral("StatusPanel"));
    m_statusPanel->setFrameShape(QFrame::Panel);
    m_statusPanel->setFrameShadow(QFrame::Sunken);
    m_statusPanel->setProperty(HelpTopic::kProperty, HelpTopic::StatusBar);
    m_statusPanel->setAccessibleName(QStringLiteral("Status"));

    m_infoPopup = new QMenu(this);
    m_infoPopup->setObjectName(QStringLiteral("InfoPopup"));
    QAction* help = m_infoPopup->addAction(QStringLiteral("&Help"), this, &TMainForm::HelpClick);
    help->setObjectName(QStringLiteral("Help"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setProperty(HelpTopic::kProperty, HelpTopic::Help);
    m_infoPopup->addSeparator();
    m_about = m_infoPopup->addAction(
        nl ? QStringLiteral("&Over...") : QStringLiteral("&About..."), this, &TMainForm::AboutClick);
    m_about->setObjectName(QStringLiteral("About"));
    m_about->setProperty(HelpTopic::kProperty, HelpTopic::About);
    m_about->setEnabled(false);

    m_backUpPopup = new QMenu(this);
    m_backUpPopup->setObjectName(QStringLiteral("BackUpPopup"));
    m_backUpPopup->addAction(QStringLiteral("&Maak Backup"), this, &TMainForm::MaakBackupClick)
        ->setObjectName(QStringLiteral("MaakBackup"));
    m_backUpPopup->addAction(QStringLiteral("&Lees Backup"), this, &TMainForm::LeesBackupClick)
        ->setObjectName(QStringLiteral("LeesBackup"));

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &TMainForm::TimerTimer);
    m_updateTimer = new QTimer(this);
    m_updateTimer->setObjectName(QStringLiteral("UpdateTimer"));
    m_updateTimer->setInterval(10000);
    connect(m_updateTimer, &QTimer::timeout, this, &TMainForm::UpdateTimerTimer);
    m_midnightTimer = new QTimer(this);
    m_midnightTimer->setObjectName(QStringLiteral("MidnightTimer"));
    m_midnightTimer->setSingleShot(true);
    m_midnightTimer->setTimerType(Qt::PreciseTimer);
    connect(m_midnightTimer, &QTimer::timeout, this, &TMainForm::checkNewDay);
    m_dayCheckTimer = new QTimer(this);
    m_dayCheckTimer->setObjectName(QStringLiteral("DayCheckTimer"));
    m_dayCheckTimer->setInterval(60000);
    connect(m_dayCheckTimer, &QTimer::timeout, this, &TMainForm::checkNewDay);

    // F1 shows the topic of what has the focus; the window's own topic is 1000.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] {
        const int topic = helpTopicOf(QApplication::focusWidget() && isAncestorOf(QApplication::focusWidget())
                ? static_cast<QObject*>(QApplication::focusWidget())
                : this);
        showHelpTopic(topic ? topic : HelpTopic::MainWindow);
    });
    new QShortcut(QKeySequence::Open, this, this, &TMainForm::SpeedReadClick);
    new QShortcut(QKeySequence::Save, this, this, [this] {
        if (m_speedSave->isEnabled())
            SpeedSaveClick();
    });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this, this, &TMainForm::SpeedExitClick);

    setWindowTitle(Product::kName + QStringLiteral(" - ") + Product::versionText(nl));

    // The session starts with nothing loaded, nothing unsaved and nothing due.
    m_firstPaint = false;
    m_paused = false;
    m_autoStart = false;
    for (qsizetype i = 0; i < std::min<qsizetype>(3, m_core.arguments.size()); ++i)
        if (m_core.arguments[i] == QLatin1String("a"))
            m_autoStart = true;

    setMinimumSize(370, 200);
    const Settings& s = m_core.settings;
    Placement::placeOnScreen(this, QPoint(s.left, s.top), QSize(std::max(370, s.width), std::max(200, s.height)));
    if (!s.fileName.isEmpty())
        session().setDataFileName(s.fileName);
    UpdateButtons();
}

void TMainForm::setWindowAvailable(Window window, bool available)
{
    m_available[static_cast<int>(window)] = available;
    UpdateButtons();
}

bool TMainForm::isShutOffRunning() const
{
    return m_timer->isActive();
}

void TMainForm::UpdateButtons()
{
    auto available = [this](Window w) { return m_available[static_cast<int>(w)]; };
    m_speedSave->setEnabled(session().hasUnsavedChanges());
    m_speedEdit->setEnabled(session().isLoaded() && available(Window::Edit));
    m_speedTrans->setEnabled(available(Window::WordOrder));
    m_speedBackup->setEnabled(available(Window::Backup));
    m_speedOptions->setEnabled(available(Window::Options));
    m_speedUpdate->setEnabled(available(Window::Update));
    m_speedInfo->setEnabled(available(Window::Info));
}

void TMainForm::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!m_firstPaint) {
        m_firstPaint = true;
        // Right after this paint, so that the window is on screen while the file loads.
        QTimer::singleShot(0, this, &TMainForm::startupRun);
    }
}

void TMainForm::startupRun()
{
    // One window per data folder, whatever runtime folder each has; nothing is written by the second.
    QDir().mkpath(m_core.settings.dataFolder);
    if (!session().takeDataFolder(FolderLock::Role::Window, AlertSession::kWriterWaitMs)
        && session().dataFolderHolder() != FolderLock::Role::None) {
        MessageBox::critical(
            this, Product::kName, AlertSession::folderInUseText(m_core.language, m_core.settings.dataFolder));
        m_endWithoutClosing = true;
        hide();
        emit endRequested();
        return;
    }
    session().seedDataFolder(
        [this] { return seedSourceFolder(m_core.programFolder); }, SystemFacts::current().IsNtFamily);
    m_gauge->setMaximum(9 * m_core.settings.duration);
    m_gauge->setValue(0);
    layoutWindow();
    UpdateButtons();
    // The past part of the window reaches back to the day after the one last shown.
    if (m_core.settings.showMissed)
        session().setLastShown(lastShownDay(m_core.settings));
    if (!session().dataFileName().isEmpty()) {
        session().load(m_core.settings.dataFolder, session().dataFileName());
        if (session().noAlerts() && m_autoStart) {
            m_endWithoutClosing = true;
            hide();
            emit endRequested();
            return;
        }
    } else {
        SpeedReadClick();
    }
    UpdateButtons();
    refreshDateLabel();
    layoutWindow();
    if (m_core.settings.autoUpdate)
        m_updateTimer->start();
    m_startupDone = true;
    m_dayCheckTimer->start();
    scheduleDayCheck();
    if (m_quitAfterPaint) {
        m_memo->repaint();
        m_endWithoutClosing = true;
        emit endRequested();
        return;
    }
    emit startupFinished();
}

QString TMainForm::dateLabelText() const
{
    const QDate today = m_core.clock.now().date();
    const QString date = m_core.settings.shortDate ? m_core.dates.formatShort(today) : m_core.dates.formatLong(today);
    return date + QStringLiteral(", week ") + QString::number(WeekNumber(DateValue::fromDate(today)));
}

int TMainForm::windowOuterWidth() const
{
    const int outer = frameGeometry().width();
    return outer > width() ? outer : width();
}

void TMainForm::layoutWindow()
{
    if (width() < 370 || height() < 200) {
        resize(std::max(370, width()), std::max(200, height()));
        return;
    }
    const int clientWidth = width();
    const int outerWidth = windowOuterWidth();
    const int labelWidth = std::max(0, clientWidth - (m_speedExit->geometry().right() + 10) - 10);
    // Where the date does not fit beside the buttons it gets a row of its own under them.
    const int textWidth = m_dateLabel->fontMetrics().horizontalAdvance(m_dateLabel->text()) + 4;
    const int labelRow = textWidth > labelWidth ? m_dateLabel->fontMetrics().height() + 4 : 0;
    const int speedPanelHeight = kSpeedPanelHeight + labelRow;
    m_speedPanel->setGeometry(0, 0, clientWidth, speedPanelHeight);
    if (labelRow > 0)
        m_dateLabel->setGeometry(10, kSpeedPanelHeight, clientWidth - 20, labelRow);
    else
        m_dateLabel->setGeometry(clientWidth - 10 - labelWidth, 0, labelWidth, kSpeedPanelHeight);

    const int statusHeight = qRound(1.5 * QFontMetrics(font()).boundingRect(QStringLiteral("AaBbCcDdGg")).height());
    m_statusPanel->setGeometry(0, height() - statusHeight, clientWidth, statusHeight);

    const int memoWidth = std::min(clientWidth, outerWidth - 20);
    const int gaugePanelWidth = std::min(clientWidth, outerWidth - 8);
    const bool timerOn = m_core.settings.timerOn;
    int memoHeight = height() - speedPanelHeight - statusHeight;
    if (timerOn)
        memoHeight -= kGaugePanelHeight;
    memoHeight = std::max(0, memoHeight);
    m_memo->setGeometry(0, speedPanelHeight, memoWidth, memoHeight);
    m_gaugePanel->setGeometry(0, speedPanelHeight + memoHeight, gaugePanelWidth, kGaugePanelHeight);
    m_gaugePanel->setVisible(timerOn);

    const int buttonWidth = std::max(m_pauzeBtn->sizeHint().width(), 90);
    const int gaugeLeft = gaugePanelWidth * 5 / 100;
    const int gaugeWidth = std::max(0, (gaugePanelWidth - buttonWidth - 10) * 90 / 100);
    const int rowHeight = kGaugePanelHeight - 8;
    m_gauge->setGeometry(gaugeLeft, 4 + (rowHeight - 16) / 2, gaugeWidth, 16);
    m_pauzeBtn->setGeometry(gaugeLeft + gaugeWidth + 10, 4, buttonWidth, rowHeight);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutWindow();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (m_endWithoutClosing) {
        event->accept();
        return;
    }
    stopShutOff();
    // A save that fails keeps the window open: closing would lose the changes.
    if (!saveForEnd()) {
        event->ignore();
        return;
    }
    m_core.help.closeHelp();
    if (m_messageForm)
        m_messageForm->hide();
    // The process may stay a while without its window: it checks for no update and shows no new day.
    m_updateTimer->stop();
    m_midnightTimer->stop();
    m_dayCheckTimer->stop();
    event->accept();
    emit windowClosed();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* button = qobject_cast<QToolButton*>(watched);
        if (button && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            SpeedMouseDown(button);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::SpeedMouseDown(QToolButton* button)
{
    const int topic = button->property(HelpTopic::kProperty).toInt();
    if (!topic && button != m_speedSave)
        return;
    stopShutOff();
    if (topic)
        showHelpTopic(topic);
}

void TMainForm::showHelpTopic(int topic)
{
    m_core.help.showTopic(m_helpFile, topic);
}

void TMainForm::HelpClick()
{
    showHelpTopic(HelpTopic::MainWindow);
}

void TMainForm::SpeedReadClick()
{
    stopShutOff();
    // A save that fails keeps the list: reading another file would lose the changes.
    if (m_speedSave->isEnabled() && !session().save())
        return;
    const QString chosen = FileDialog::getOpenFileName(this, QString(),
        m_core.settings.dataFolder + QFileInfo(session().dataFileName()).fileName(),
        QStringLiteral("Kalvento Files (*.dat);;Bachup Files (*.bak)"));
    if (chosen.isEmpty()) {
        // Nothing was loaded; the countdown goes on where it stopped.
        if (session().isLoaded() && m_core.settings.timerOn && !m_paused)
            startShutOff();
        return;
    }
    m_memo->clearAlerts();
    session().builder().clearBuffer();
    const QFileInfo info(chosen);
    session().load(info.absolutePath() + QLatin1Char('/'), AlertSession::dataFileNameFromChoice(chosen));
    session().computeDue();
}

void TMainForm::SpeedSaveClick()
{
    session().save();
}

void TMainForm::SpeedEditClick()
{
    stopShutOff();
    openEditWindow();
    session().computeDue();
}

void TMainForm::SpeedTransClick()
{
    stopShutOff();
    if (m_wordOrderForm) {
        TWordOrderForm* form = m_wordOrderForm();
        form->setCaptionPrefix(windowTitle());
        // The samples have no colour of their own: in the list's own colours they are black.
        form->setSampleCustomColour(session().list().customColour());
        form->exec();
    }
    session().computeDue();
}

void TMainForm::SpeedBackupClick()
{
    m_backUpPopup->popup(m_speedSave->mapToGlobal(QPoint(0, m_speedSave->height())));
}

void TMainForm::MaakBackupClick()
{
    if (m_makeBackup)
        m_makeBackup();
}

void TMainForm::LeesBackupClick()
{
    if (m_readBackup)
        m_readBackup();
}

void TMainForm::provideBackup(std::function<void()> makeBackup, std::function<void()> readBackup)
{
    m_makeBackup = std::move(makeBackup);
    m_readBackup = std::move(readBackup);
    setWindowAvailable(Window::Backup, m_makeBackup && m_readBackup);
}

void TMainForm::SpeedOptionsClick()
{
    stopShutOff();
    if (m_optionsForm)
        m_optionsForm->exec();
    m_gauge->setMaximum(9 * m_core.settings.duration);
    session().computeDue();
    layoutWindow();
}

void TMainForm::SpeedInfoClick()
{
    stopShutOff();
    m_infoPopup->exec(m_speedInfo->mapToGlobal(QPoint(0, m_speedInfo->height())));
    session().computeDue();
}

void TMainForm::SpeedUpdateClick()
{
    if (!m_interactiveUpdate)
        return;
    const QRect frame = frameGeometry();
    m_interactiveUpdate(frame.top(), frame.left(), frame.width(), frame.height());
}

void TMainForm::AboutClick()
{
    if (!m_aboutForm)
        return;
    TAboutForm* form = m_aboutForm();
    form->setWindowTitle(Product::kName + QStringLiteral(" - About"));
    form->exec();
}

void TMainForm::provideAboutForm(std::function<TAboutForm*()> form)
{
    m_aboutForm = std::move(form);
    m_about->setEnabled(bool(m_aboutForm));
    setWindowAvailable(Window::Info, bool(m_aboutForm));
}

void TMainForm::provideUpdateCheck(
    std::function<void(int top, int left, int width, int height)> interactive, std::function<void()> silent)
{
    m_interactiveUpdate = std::move(interactive);
    m_silentUpdate = std::move(silent);
    setWindowAvailable(Window::Update, bool(m_interactiveUpdate));
}

void TMainForm::SpeedExitClick()
{
    close();
}

bool TMainForm::saveForEnd()
{
    if (m_speedSave->isEnabled() && !session().save())
        return false;
    Settings& s = m_core.settings;
    const QRect frame = frameGeometry();
    s.top = frame.top();
    s.left = frame.left();
    s.height = height();
    s.width = width();
    if (!StoreSettings(m_core.store, s))
        MessageBox::critical(this, Product::kName, settingsWriteError(m_core.store));
    return true;
}

void TMainForm::PauzeBtnClick()
{
    if (m_pauzeBtn->text().left(3) == QLatin1String("Pau")) {
        m_pauzeBtn->setText(dutch() ? QStringLiteral("Ga door") : QStringLiteral("Continue"));
        stopShutOff();
        m_paused = true;
    } else {
        m_pauzeBtn->setText(dutch() ? QStringLiteral("Pauze") : QStringLiteral("Pause"));
        startShutOff();
        m_paused = false;
    }
}

void TMainForm::stopShutOff()
{
    m_timer->stop();
}

void TMainForm::startShutOff()
{
    m_timer->start();
}

void TMainForm::TimerTimer()
{
    ++m_ticks;
    m_gauge->setValue(std::min<int>(m_ticks, m_gauge->maximum()));
    if (m_ticks <= 9 * m_core.settings.duration) {
        // In front of other windows, without taking the keyboard from what the user is typing in.
        if (!isActiveWindow())
            raise();
        return;
    }
    m_timer->stop();
    close();
}

void TMainForm::UpdateTimerTimer()
{
    m_updateTimer->stop();
    if (!m_silentUpdate)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_silentUpdate();
    QGuiApplication::restoreOverrideCursor();
}

void TMainForm::raiseRequested()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

AlertSession::Conflict TMainForm::askAboutChangedFile(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString copy = AlertSession::fileBase(info.fileName()) + QStringLiteral("!.") + info.suffix();
    const QString text = dutch()
        ? QStringLiteral("Het bestand %1 is door een ander programma gewijzigd sinds Kalvento het las.\n\n"
                         "Opnieuw lezen (de niet bewaarde wijzigingen vervallen), eroverheen bewaren (het bestand "
                         "op schijf blijft als %2), of annuleren?")
              .arg(fileName, copy)
        : QStringLiteral("The file %1 was changed by another program since Kalvento read it.\n\n"
                         "Read it again (the unsaved changes are dropped), save over it (the file on disk is kept "
                         "as %2), or cancel?")
              .arg(fileName, copy);
    const MessageBox::Button answer = MessageBox::choose(this, Product::kName, text,
        {{QMessageBox::Open, dutch() ? QStringLiteral("&Opnieuw lezen") : QStringLiteral("&Read Again")},
            {QMessageBox::Save, dutch() ? QStringLiteral("&Overschrijven") : QStringLiteral("&Save Over It")},
            {QMessageBox::Cancel, dutch() ? QStringLiteral("Annuleren") : QStringLiteral("Cancel")}},
        QMessageBox::Cancel);
    if (answer == QMessageBox::Open)
        return AlertSession::Conflict::ReadAgain;
    if (answer == QMessageBox::Save)
        return AlertSession::Conflict::SaveOver;
    return AlertSession::Conflict::Cancel;
}

void TMainForm::showTimedNotice(const QString& text, int milliseconds)
{
    if (!m_messageForm && m_makeMessageForm)
        m_makeMessageForm();
    if (!m_messageForm)
        return;
    const QRect frame = frameGeometry();
    m_messageForm->ShowTimed(frame.top(), frame.left(), frame.height(), frame.width(), text, QString(), milliseconds);
}

void TMainForm::showError(const QString& text)
{
    MessageBox::critical(this, Product::kName, text);
}

void TMainForm::showInformation(const QString& text)
{
    MessageBox::information(this, Product::kName, text);
}

void TMainForm::dueRunFinished(const AlertRunResult& result)
{
    // The day of the lines, also after midnight.
    refreshDateLabel();
    const bool newDayRun = std::exchange(m_newDayRun, false);
    if (result.failed)
        return;
    recordShownDay(m_core.clock.now().date());
    m_memo->setVisible(true);
    // After the alerts are painted: the first sound loads the audio libraries.
    if (result.dueToday && m_core.settings.soundOn)
        QTimer::singleShot(0, this, [this] { m_core.sound.playAsync(fanfareFile(m_core.programFolder)); });
    // A new day shows its lines; the countdown goes on as it was.
    if (m_core.settings.timerOn && !m_paused && !newDayRun)
        startShutOff();
}

void TMainForm::recordShownDay(const QDate& day)
{
    if (day == m_shownDay)
        return;
    m_shownDay = day;
    m_core.settings.lastShown = day.toString(Qt::ISODate);
    // At once, so that a run that ends without its closing steps still counts; a failure is told at the end.
    StoreLastShown(m_core.store, day);
}

void TMainForm::scheduleDayCheck()
{
    const QDateTime now = m_core.clock.now();
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0));
    // A little after, so that the clock surely shows the new day.
    const qint64 ms = std::clamp<qint64>(now.msecsTo(midnight) + 500, 500, 24 * 3600 * 1000);
    m_midnightTimer->start(static_cast<int>(ms));
}

void TMainForm::checkNewDay()
{
    scheduleDayCheck();
    if (!m_startupDone || !m_shownDay.isValid() || !session().isLoaded())
        return;
    if (m_core.clock.now().date() == m_shownDay)
        return;
    session().startNewDay();
    session().setLastShown(m_core.settings.showMissed ? m_shownDay : QDate());
    // A dialog of the window is open: closing it shows the day's lines, as it always does.
    if (QApplication::activeModalWidget())
        return;
    m_newDayRun = true;
    session().computeDue();
    m_newDayRun = false;
}

void TMainForm::setMessageForm(TMessageForm* form)
{
    m_messageForm = form;
}

void TMainForm::provideMessageForm(std::function<TMessageForm*()> form)
{
    m_makeMessageForm = std::move(form);
}

void TMainForm::setOptionsForm(TOptionsForm* form)
{
    m_optionsForm = form;
    setWindowAvailable(Window::Options, form != nullptr);
}

void TMainForm::refreshDateLabel()
{
    const QString text = dateLabelText();
    if (text == m_dateLabel->text())
        return;
    m_dateLabel->setText(text);
    layoutWindow();
}

void TMainForm::setEditForm(TEditForm* form)
{
    provideEditForm(form ? std::function<TEditForm*()>([form] { return form; }) : nullptr);
}

void TMainForm::provideEditForm(std::function<TEditForm*()> form)
{
    m_editForm = std::move(form);
    setWindowAvailable(Window::Edit, bool(m_editForm));
}

void TMainForm::openEditWindow()
{
    if (!m_editForm)
        return;
    TEditForm* form = m_editForm();
    form->setCaptionPrefix(windowTitle());
    form->exec();
}

void TMainForm::setWordOrderForm(TWordOrderForm* form)
{
    provideWordOrderForm(form ? std::function<TWordOrderForm*()>([form] { return form; }) : nullptr);
}

void TMainForm::provideWordOrderForm(std::function<TWordOrderForm*()> form)
{
    m_wordOrderForm = std::move(form);
    setWindowAvailable(Window::WordOrder, bool(m_wordOrderForm));
}
