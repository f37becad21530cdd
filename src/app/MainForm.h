// The main window: toolbar, the alert box, the shut-off gauge and the start-up run.
#pragma once

#include "session/AlertSession.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <functional>

class AlertMemo;
class HelpService;
class SoundPlayer;
class TMessageForm;
class TOptionsForm;
class TAboutForm;
class TEditForm;
class TWordOrderForm;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;

class TMainForm : public QWidget
{
    Q_OBJECT

public:
    // The core objects of the run; they outlive the window.
    struct Core
    {
        AlertSession& session;
        // The session's alert box; the window takes it as its child.
        AlertMemo& memo;
        Settings& settings;
        SettingsStore& store;
        const Clock& clock;
        const LocaleDates& dates;
        Language language;
        HelpService& help;
        SoundPlayer& sound;
        QString programFolder; // ends in "/"
        QStringList arguments; // command-line parameters, without the program
    };
    // Windows that later parts of the program provide; until then their buttons are disabled.
    enum class Window
    {
        Edit,
        WordOrder,
        Backup,
        Options,
        Update,
        Info
    };

    explicit TMainForm(const Core& core, QWidget* parent = nullptr);
    ~TMainForm() override;

    void setMessageForm(TMessageForm* form);
    // The timed message window, made on the first notice; the maker also sets it with setMessageForm.
    void provideMessageForm(std::function<TMessageForm*()> form);
    void setOptionsForm(TOptionsForm* form);
    void setEditForm(TEditForm* form);
    void setWordOrderForm(TWordOrderForm* form);
    // Windows made on their first use: the function makes the window or returns the one made before.
    void provideEditForm(std::function<TEditForm*()> form);
    void provideWordOrderForm(std::function<TWordOrderForm*()> form);
    // The make-backup and restore starts; empty: the backup button stays disabled.
    void provideBackup(std::function<void()> makeBackup, std::function<void()> readBackup);
    void provideAboutForm(std::function<TAboutForm*()> form);
    // The interactive update check over a frame (top, left, width, height) and the silent one.
    void provideUpdateCheck(
        std::function<void(int top, int left, int width, int height)> interactive, std::function<void()> silent);
    void setWindowAvailable(Window window, bool available);
    // The benchmark option: end right after the start-up run has painted its alerts.
    void setQuitAfterPaint(bool on) { m_quitAfterPaint = on; }

    AlertSession& session() { return m_core.session; }
    AlertMemo& alertMemo() { return *m_memo; }
    QString helpFile() const { return m_helpFile; }
    quint16 tickCount() const { return m_ticks; }
    bool isShutOffRunning() const;
    bool isPaused() const { return m_paused; }
    bool isAutoStart() const { return m_autoStart; }

    void SpeedReadClick();
    void SpeedEditClick();
    void SpeedTransClick();
    void SpeedSaveClick();
    void SpeedBackupClick();
    void MaakBackupClick();
    void LeesBackupClick();
    void SpeedOptionsClick();
    void SpeedInfoClick();
    void SpeedUpdateClick();
    void AboutClick();
    void SpeedExitClick();
    // What closing keeps, without closing: the unsaved changes and the settings. False when the save failed.
    bool saveForEnd();
    void HelpClick();
    void PauzeBtnClick();
    void TimerTimer();
    void UpdateTimerTimer();
    void UpdateButtons();
    // Stops the shut-off countdown; the tick count stays.
    void stopShutOff();
    void startShutOff();
    void layoutWindow();
    // Today's date in the chosen form and its week number.
    void refreshDateLabel();
    // Shows a help topic of the program's help file.
    void showHelpTopic(int topic);
    // A second start asked for this window.
    void raiseRequested();
    // When the day has changed since the lines were shown (midnight, a resume, a clock set forward), shows the
    // lines of the new day. The timers call it; so may tests that move the clock.
    void checkNewDay();
    // The day whose lines are shown; invalid before the start-up run showed any.
    QDate shownDay() const { return m_shownDay; }

    // What the session reports.
    void showTimedNotice(const QString& text, int milliseconds);
    void showError(const QString& text);
    void showInformation(const QString& text);
    void dueRunFinished(const AlertRunResult& result);
    // The edit window, modally.
    void openEditWindow();
    // A file the save would replace was changed on disk since it was read.
    AlertSession::Conflict askAboutChangedFile(const QString& fileName);

signals:
    // The start-up run has ended and its alerts are on screen.
    void startupFinished();
    // The program ends at once, without the closing steps.
    void endRequested();
    // The window has closed, its closing steps done.
    void windowClosed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void startupRun();
    void SpeedMouseDown(QToolButton* button);
    QToolButton* addSpeedButton(const char* name, const QString& hint, int helpTopic);
    QString dateLabelText() const;
    void recordShownDay(const QDate& day);
    void scheduleDayCheck();
    int windowOuterWidth() const;
    bool dutch() const { return m_core.language == Language::Dutch; }

    Core m_core;
    AlertMemo* m_memo = nullptr;
    QPointer<TMessageForm> m_messageForm;
    std::function<TMessageForm*()> m_makeMessageForm;
    TOptionsForm* m_optionsForm = nullptr;
    std::function<TEditForm*()> m_editForm;
    std::function<TWordOrderForm*()> m_wordOrderForm;
    std::function<TAboutForm*()> m_aboutForm;
    std::function<void(int, int, int, int)> m_interactiveUpdate;
    std::function<void()> m_silentUpdate;
    std::function<void()> m_makeBackup;
    std::function<void()> m_readBackup;
    QString m_helpFile;

    QWidget* m_speedPanel = nullptr;
    QToolButton* m_speedRead = nullptr;
    QToolButton* m_speedEdit = nullptr;
    QToolButton* m_speedTrans = nullptr;
    QToolButton* m_speedSave = nullptr;
    QToolButton* m_speedBackup = nullptr;
    QToolButton* m_speedOptions = nullptr;
    QToolButton* m_speedUpdate = nullptr;
    QToolButton* m_speedInfo = nullptr;
    QToolButton* m_speedExit = nullptr;
    QLabel* m_dateLabel = nullptr;
    QWidget* m_gaugePanel = nullptr;
    QProgressBar* m_gauge = nullptr;
    QPushButton* m_pauzeBtn = nullptr;
    QLabel* m_statusPanel = nullptr;
    QMenu* m_infoPopup = nullptr;
    QAction* m_about = nullptr;
    QMenu* m_backUpPopup = nullptr;
    QTimer* m_timer = nullptr;
    QTimer* m_updateTimer = nullptr;
    // The next local midnight, and a check every minute for clock jumps and resumes, which it misses.
    QTimer* m_midnightTimer = nullptr;
    QTimer* m_dayCheckTimer = nullptr;
    QDate m_shownDay;
    bool m_newDayRun = false;

    quint16 m_ticks = 0;
    bool m_available[6] = {};
    bool m_quitAfterPaint = false;
    bool m_endWithoutClosing = false;
    bool m_startupDone = false;
    bool m_firstPaint = false;
    bool m_paused = false;
    bool m_autoStart = false;
};
