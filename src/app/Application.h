// The composition root of the program: the core objects of the run and every window, each made once.
#pragma once

#include "engine/PhraseTable.h"
#include "help/HelpProcess.h"
#include "model/AlertList.h"
#include "platform/Clock.h"
#include "platform/LocaleDates.h"
#include "platform/SettingsStore.h"
#include "session/AlertSession.h"
#include "settings/Settings.h"
#include "support/OnFirstUse.h"

#include <QStringList>
#include <functional>
#include <memory>

class AlertMemo;
class DesktopNotifier;
class DueNotification;
class NotificationLinger;
class SoundPlayer;
class TMainForm;
class TMessageForm;
class TOptionsForm;
class TAboutForm;
class TVersionsForm;
class TBrowseForm;
class TLeesBackupForm;
class TSchrijfBackupForm;
class TCalendarDlg;
class TEditForm;
class TPrintForm;
class TPropForm;
class TTranslateForm;
class TWordOrderForm;

class Application
{
public:
    struct Options
    {
        QStringList arguments; // the parameters, without the program
        bool quitAfterPaint = false;
        const Clock* clock = nullptr; // the system clock when none is given
        QString helpProgram; // the help viewer; the one kept with the program when none is given
        DesktopNotifier* notifier = nullptr; // the session bus's when none is given
        std::function<void()> restart; // starts the program anew; none: nothing is started
    };

    Application(const Options& options, Language language);
    ~Application();

    TMainForm& mainForm() { return *m_mainForm; }
    HelpProcess& help() { return m_help; }
    void show();
    // A second start asked for the window.
    void raiseRequested();
    // The window has closed and the process stays for its open notification.
    bool isLingering() const;

private:
    // ShowTimed of the timed message window, for the windows that report through it.
    std::function<void(int, int, int, int, const QString&, const QString&, int)> timedNotice();

    Language m_language;
    IniSettingsStore m_store;
    Settings m_settings;
    AlertList m_list;
    PhraseTable m_phrases;
    SystemClock m_systemClock;
    const Clock& m_clock;
    LocaleDates m_dates;
    // Made without a parent; the main window takes it as its child.
    AlertMemo* m_memo = nullptr;
    std::unique_ptr<AlertSession> m_session;
    HelpProcess m_help;
    std::unique_ptr<SoundPlayer> m_sound;
    std::unique_ptr<TMainForm> m_mainForm;
    OnFirstUse<TCalendarDlg> m_calendarDlg;
    OnFirstUse<TPropForm> m_propForm;
    OnFirstUse<TPrintForm> m_printForm;
    OnFirstUse<TEditForm> m_editForm;
    std::unique_ptr<TOptionsForm> m_optionsForm;
    OnFirstUse<TTranslateForm> m_translateForm;
    OnFirstUse<TWordOrderForm> m_wordOrderForm;
    OnFirstUse<TMessageForm> m_messageForm;
    OnFirstUse<TBrowseForm> m_browseForm;
    OnFirstUse<TSchrijfBackupForm> m_schrijfBackupForm;
    OnFirstUse<TLeesBackupForm> m_leesBackupForm;
    OnFirstUse<TAboutForm> m_aboutForm;
    OnFirstUse<TVersionsForm> m_versionsForm;
    std::unique_ptr<DesktopNotifier> m_ownNotifier;
    std::unique_ptr<DueNotification> m_dueNotification;
    std::unique_ptr<NotificationLinger> m_linger;
};
