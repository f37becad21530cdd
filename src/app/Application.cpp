#include "app/Application.h"

#include "app/AlertMemo.h"
#include "app/DueNotification.h"
#include "app/MainForm.h"
#include "app/MessageForm.h"
#include "app/NotificationLinger.h"
#include "backup/LeesBackupForm.h"
#include "backup/SchrijfBackupForm.h"
#include "edit/CalendarDlg.h"
#include "edit/EditForm.h"
#include "edit/PrintForm.h"
#include "edit/PropForm.h"
#include "engine/TranslateForm.h"
#include "engine/WordOrderForm.h"
#include "help/HelpProtocol.h"
#include "platform/ModuleSoundPlayer.h"
#include "platform/Ping.h"
#include "platform/ProcessList.h"
#include "platform/Shell.h"
#include "platform/SystemInfo.h"
#include "platform/posix/DBusNotifier.h"
#include "product/Product.h"
#include "settings/OptionsForm.h"
#include "settings/StartWithDesktop.h"
#include "support/AboutForm.h"
#include "support/BrowseForm.h"
#include "support/MessageBox.h"
#include "update/VersionsForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace {

// Where it is kept, else where it belongs, for the message that says it cannot be started.
QString helpProgram(const Application::Options& options)
{
    if (!options.helpProgram.isEmpty())
        return options.helpProgram;
    const QString name = QLatin1String(HelpProtocol::kProgramName);
    const QString found = SystemInfo::findProgramHelper(name, SystemInfo::programFolder());
    return found.isEmpty() ? QDir::cleanPath(SystemInfo::programFolder() + QStringLiteral("../lib/kalvento/") + name)
                           : found;
}

} // namespace

Application::Application(const Options& options, Language language)
    : m_language(language)
    , m_settings(LoadSettings(m_store, language, [] { return SystemInfo::defaultDataFolder(); }))
    , m_list(language)
    , m_clock(options.clock ? *options.clock : m_systemClock)
    , m_dates(LocaleDates::system())
    , m_help(helpProgram(options), language)
    , m_sound(std::make_unique<ModuleSoundPlayer>(SystemInfo::programFolder()))
{
    m_help.setReport([](const QString& text) { MessageBox::message(nullptr, text); });
    m_memo = new AlertMemo;
    m_session = std::make_unique<AlertSession>(
        AlertSession::Parts {m_list, m_phrases, m_settings, m_store, m_clock, m_dates, m_language, *m_memo});
    TMainForm::Core core {*m_session, *m_memo, m_settings, m_store, m_clock, m_dates, m_language, m_help, *m_sound,
        SystemInfo::programFolder(), options.arguments};
    m_mainForm = std::make_unique<TMainForm>(core);
    m_mainForm->setQuitAfterPaint(options.quitAfterPaint);
    const bool quitAfterPaint = options.quitAfterPaint;
    QObject::connect(m_mainForm.get(), &TMainForm::endRequested, m_mainForm.get(), [this, quitAfterPaint] {
        m_optionsForm->setStoresOnDestruction(false);
        if (quitAfterPaint) {
            // The benchmark ends at the painted alerts: what the start wrote is on disk, the teardown is skipped.
            m_store.sync();
            m_session->releaseDataFolder();
            std::fflush(nullptr);
            std::_Exit(0);
        }
        QCoreApplication::exit(0);
    });
    TMainForm* main = m_mainForm.get();
    // The secondary windows are made on their first use, each with the ones it keeps references to.
    m_calendarDlg.setFactory(
        [this, main] { return std::make_unique<TCalendarDlg>(m_language, m_dates, m_clock, main); });
    m_propForm.setFactory(
        [this, main] { return std::make_unique<TPropForm>(m_language, *m_session, m_settings, *m_calendarDlg, main); });
    m_printForm.setFactory(
        [this, main] { return std::make_unique<TPrintForm>(m_language, m_list, m_settings, m_dates, m_clock, main); });
    m_editForm.setFactory([this, main] {
        auto edit = std::make_unique<TEditForm>(m_language, m_list, m_settings, *m_session, m_session->dateText(),
            *m_propForm, *m_printForm, m_help, main->helpFile(), main);
        edit->setClock(m_clock);
        edit->placeFromSettings();
        return edit;
    });
    m_browseForm.setFactory([this, main] {
        auto browse = std::make_unique<TBrowseForm>(m_language, m_store, main);
        browse->setTimedNotice(timedNotice());
        return browse;
    });
    m_translateForm.setFactory([this, main] {
        auto translate = std::make_unique<TTranslateForm>(m_language, m_phrases, m_help, main->helpFile(), main);
        // Before any data file has loaded there is nothing to save, and no word order to save the words with.
        translate->setSaveAll([this] { return !m_session->isLoaded() || m_session->save(); });
        return translate;
    });
    m_wordOrderForm.setFactory([this, main] {
        auto wordOrder = std::make_unique<TWordOrderForm>(
            m_language, m_phrases, m_session->builder(), m_clock, m_help, main->helpFile(), *m_translateForm, main);
        // Before any data file has loaded the order shown is no one's: the file is left as it is.
        wordOrder->setSavePhraseTable([this] { return !m_session->isLoaded() || m_session->savePhraseTableFile(); });
        return wordOrder;
    });

    // The options dialog is made at start: making it loads the settings and applies them to the run. Its controls
    // wait until it is first shown.
    TOptionsForm::Context optionsContext {m_settings, m_store, m_list, *m_session, language, m_dates, m_clock, m_help,
        main->helpFile(), [this] { return &*m_browseForm; }, currentDesktopPaths(),
        [] { return SystemInfo::defaultDataFolder(); }, [main] { main->stopShutOff(); },
        [main] { main->refreshDateLabel(); },
        [this](
            int top, int left, int width, int height) { m_versionsForm->InteractiveCheck(top, left, width, height); }};
    m_optionsForm = std::make_unique<TOptionsForm>(optionsContext, main, TOptionsForm::Controls::OnFirstShow);
    main->setOptionsForm(m_optionsForm.get());
    main->provideEditForm([this] { return &*m_editForm; });
    main->provideWordOrderForm([this] { return &*m_wordOrderForm; });

    // The main window hides it when it closes: it learns of it however it was made.
    m_messageForm.setFactory([main] {
        auto form = std::make_unique<TMessageForm>(main->palette().color(QPalette::Window));
        main->setMessageForm(form.get());
        return form;
    });
    main->provideMessageForm([this] { return &*m_messageForm; });

    const BackupContext backup {language, m_store, m_settings, m_clock, [this] { return &*m_browseForm; },
        timedNotice(), m_session.get(), &m_help, main->helpFile()};
    m_schrijfBackupForm.setFactory([backup, main] { return std::make_unique<TSchrijfBackupForm>(backup, main); });
    m_leesBackupForm.setFactory([backup, main] { return std::make_unique<TLeesBackupForm>(backup, main); });
    main->provideBackup([this] { m_schrijfBackupForm->Start(); }, [this] { m_leesBackupForm->Start(); });

    m_aboutForm.setFactory([this, main] {
        auto about = std::make_unique<TAboutForm>(m_language, Product::versionText(m_language == Language::Dutch),
            m_store, systemShell(), timedNotice(), main);
        about->setHelp(&m_help, main->helpFile());
        return about;
    });
    main->provideAboutForm([this] { return &*m_aboutForm; });

    m_versionsForm.setFactory([this, main] {
        // After the installer has started the program ends at once: no closing steps, the settings are stored.
        TVersionsForm::Context update {m_store, systemPing(), systemProcessList(), m_language,
            Product::versionText(m_language == Language::Dutch), SystemInfo::programFolder(),
            SystemInfo::downloadsFolder(), [] { QCoreApplication::exit(0); }, &m_help, main->helpFile()};
        return std::make_unique<TVersionsForm>(update, main);
    });
    main->provideUpdateCheck([this](int top, int left, int width,
                                 int height) { m_versionsForm->InteractiveCheck(top, left, width, height); },
        [this] { m_versionsForm->SilentCheck(); });

    if (!options.notifier)
        m_ownNotifier = std::make_unique<DBusNotifier>();
    DesktopNotifier& notifier = options.notifier ? *options.notifier : *m_ownNotifier;
    m_dueNotification = std::make_unique<DueNotification>(notifier, *m_session, m_clock);
    QObject::connect(
        m_session.get(), &AlertSession::dueRunFinished, m_dueNotification.get(), &DueNotification::dueRunFinished);
    QObject::connect(m_dueNotification.get(), &DueNotification::showRequested, main, [this] { raiseRequested(); });
    NotificationLinger::Steps linger {[] { QGuiApplication::setQuitOnLastWindowClosed(false); },
        [this] { m_session->releaseDataFolder(); }, options.restart, [] { QCoreApplication::exit(0); }};
    m_linger = std::make_unique<NotificationLinger>(*m_dueNotification, m_clock, std::move(linger));
    QObject::connect(main, &TMainForm::windowClosed, m_linger.get(), [this] { m_linger->windowClosed(); });
}

std::function<void(int, int, int, int, const QString&, const QString&, int)> Application::timedNotice()
{
    return [this](int top, int left, int height, int width, const QString& first, const QString& second,
               int milliseconds) { m_messageForm->ShowTimed(top, left, height, width, first, second, milliseconds); };
}

Application::~Application()
{
    // The options dialog stores the settings when it goes; the windows it points to go after it.
    m_optionsForm.reset();
}

void Application::show()
{
    m_mainForm->show();
}

void Application::raiseRequested()
{
    if (m_linger->isLingering())
        m_linger->showRequested();
    else
        m_mainForm->raiseRequested();
}

bool Application::isLingering() const
{
    return m_linger->isLingering();
}
