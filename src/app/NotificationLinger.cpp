#include "app/NotificationLinger.h"

#include <algorithm>

namespace {
// Checked at least this often: a timer does not count the time the machine slept.
constexpr qint64 kLongestCheckMs = 60000;
constexpr qint64 kShortestCheckMs = 50;
} // namespace

NotificationLinger::NotificationLinger(DueNotification& notification, const Clock& clock, Steps steps, QObject* parent)
    : QObject(parent)
    , m_notification(notification)
    , m_clock(clock)
    , m_steps(std::move(steps))
{
    m_dayCheck.setSingleShot(true);
    connect(&m_dayCheck, &QTimer::timeout, this, &NotificationLinger::checkDay);
}

bool NotificationLinger::windowClosed()
{
    if (m_lingering)
        return true;
    if (!m_notification.isConnected() || !m_notification.isOpen())
        return false;
    m_lingering = true;
    m_notification.stopSending();
    m_steps.keepRunning();
    m_steps.releaseDataFolder();
    // Queued: a click on "Show" may be reported right after the notification closed.
    connect(
        &m_notification, &DueNotification::closed, this, [this] { finish(false, false); }, Qt::QueuedConnection);
    m_day = m_clock.now().date();
    armDayCheck();
    return true;
}

void NotificationLinger::showRequested()
{
    if (m_lingering)
        finish(true, true);
}

void NotificationLinger::armDayCheck()
{
    const QDateTime now = m_clock.now();
    const qint64 toMidnight = now.msecsTo(QDateTime(now.date().addDays(1), QTime(0, 0)));
    m_dayCheck.start(static_cast<int>(std::clamp(toMidnight, kShortestCheckMs, kLongestCheckMs)));
}

void NotificationLinger::checkDay()
{
    if (m_finishing)
        return;
    if (m_clock.now().date() != m_day)
        finish(true, false);
    else if (!m_notification.isConnected())
        finish(false, false);
    else
        armDayCheck();
}

void NotificationLinger::finish(bool closeNotification, bool restart)
{
    if (m_finishing)
        return;
    m_finishing = true;
    m_dayCheck.stop();
    const auto last = [this, restart] {
        if (restart && m_steps.restart)
            m_steps.restart();
        m_steps.end();
    };
    if (closeNotification)
        m_notification.close(last);
    else
        last();
}
