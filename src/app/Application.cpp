#include "app/Application.h"

#include "app/MainForm.h"
#include "app/MessageForm.h"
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
    QObject::connect(m_mainForm.get(), &TMainForm::endRequested, m_mainForm.get(), [] { QCoreApplication::exit(0); });
    m_messageForm = std::make_unique<TMessageForm>(m_mainForm->palette().color(QPalette::Window));
    m_mainForm->setMessageForm(m_messageForm.get());
}

Application::~Application() = default;

void Application::show()
{
    m_mainForm->show();
}
