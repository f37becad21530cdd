#include "app/Application.h"

#include "app/MainForm.h"
#include "app/MessageForm.h"
#include "edit/CalendarDlg.h"
#include "edit/EditForm.h"
#include "edit/PrintForm.h"
#include "edit/PropForm.h"
#include "engine/TranslateForm.h"
#include "engine/WordOrderForm.h"
#include "settings/OptionsForm.h"
#include "settings/StartWithDesktop.h"
#include "support/BrowseForm.h"
#include "platform/SystemInfo.h"
#include "platform/posix/QtSoundPlayer.h"

#include <QCoreApplication>

Application::Application(const Options& options, Language language)
    : m_language(language), m_settings(LoadSettings(m_store, language, [] { return SystemInfo::defaultDataFolder(); })),
      m_list(language), m_dates(LocaleDates::system()), m_sound(std::make_unique<QtSoundPlayer>())
{
    TMainForm::Core core { m_list, m_phrases, m_settings, m_store, m_state, m_clock, m_dates, m_language, m_help,
        *m_sound, SystemInfo::programFolder(), options.arguments };
    m_mainForm = std::make_unique<TMainForm>(core);
    m_mainForm->setQuitAfterPaint(options.quitAfterPaint);
    QObject::connect(m_mainForm.get(), &TMainForm::endRequested, m_mainForm.get(), [this] {
        m_optionsForm->setStoresOnDestruction(false);
        QCoreApplication::exit(0);
    });
    TMainForm* main = m_mainForm.get();
    // The dialogs that others keep references to are made first.
    m_calendarDlg = std::make_unique<TCalendarDlg>(language, m_dates, m_clock, main);
    m_propForm = std::make_unique<TPropForm>(
        language, m_list, main->session().dateText(), m_settings, *m_calendarDlg, main);
    m_printForm = std::make_unique<TPrintForm>(language, m_list, m_settings, m_dates, m_clock, main);
    m_editForm = std::make_unique<TEditForm>(language, m_list, m_settings, m_state, main->session().dateText(),
        *m_propForm, *m_printForm, m_help, main->helpFile(), main);
    m_editForm->setClock(m_clock);
    // The browse window is made before the options dialog, which keeps a pointer to it.
    m_browseForm = std::make_unique<TBrowseForm>(language, m_store, main);
    TOptionsForm::Context optionsContext { m_settings, m_store, m_list, m_state, language, m_dates, m_clock, m_help,
        main->helpFile(), m_browseForm.get(), currentDesktopPaths(), [] { return SystemInfo::defaultDataFolder(); },
        [main] { main->stopShutOff(); }, [main] { main->UpdateButtons(); }, [main] { main->refreshDateLabel(); }, {} };
    m_optionsForm = std::make_unique<TOptionsForm>(optionsContext, main);
    main->setOptionsForm(m_optionsForm.get());
    m_editForm->placeFromSettings();
    main->setEditForm(m_editForm.get());

    m_translateForm = std::make_unique<TTranslateForm>(language, m_phrases, m_help, main->helpFile(), main);
    m_translateForm->setSaveAll([main] { return main->session().SpeedSaveClick(); });
    m_wordOrderForm = std::make_unique<TWordOrderForm>(language, m_phrases, main->session().builder(), m_clock,
        m_help, main->helpFile(), *m_translateForm, main);
    m_wordOrderForm->setSavePhraseTable([main] { return main->session().savePhraseTableFile(); });
    main->setWordOrderForm(m_wordOrderForm.get());

    m_messageForm = std::make_unique<TMessageForm>(main->palette().color(QPalette::Window));
    main->setMessageForm(m_messageForm.get());
    m_browseForm->setTimedNotice([this](int top, int left, int height, int width, const QString& first,
                                     const QString& second, int milliseconds) {
        m_messageForm->ShowTimed(top, left, height, width, first, second, milliseconds);
    });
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
