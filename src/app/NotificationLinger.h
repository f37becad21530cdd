// After the window has closed, the process stays for as long as its notification is open, without the data folder.
#pragma once

#include "app/DueNotification.h"

#include <QDate>
#include <QObject>
#include <QTimer>
#include <functional>

class NotificationLinger final : public QObject
{
    Q_OBJECT

public:
    struct Steps
    {
        // The process goes on without a window.
        std::function<void()> keepRunning;
        std::function<void()> releaseDataFolder;
        // Starts the program anew.
        std::function<void()> restart;
        std::function<void()> end;
    };

    NotificationLinger(DueNotification& notification, const Clock& clock, Steps steps, QObject* parent = nullptr);

    // The window has closed, its closing steps done. True when the process stays: the notification is open.
    bool windowClosed();
    bool isLingering() const { return m_lingering; }
    // "Show" in the notification or a second start: the program starts anew, and this process ends.
    void showRequested();

private:
    void checkDay();
    void armDayCheck();
    // Closes the notification first when asked, then restarts when asked, then ends.
    void finish(bool closeNotification, bool restart);

    DueNotification& m_notification;
    const Clock& m_clock;
    Steps m_steps;
    QTimer m_dayCheck;
    QDate m_day;
    bool m_lingering = false;
    bool m_finishing = false;
};
