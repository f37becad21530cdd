// A notification service for tests: shows nothing, remembers every request and answers with ids of its own.
#pragma once

#include "platform/Notifications.h"

#include <QTimer>

class FakeNotifier final : public DesktopNotifier
{
public:
    using DesktopNotifier::DesktopNotifier;

    bool isConnected() const override { return connected; }
    void show(const Notification& notification, std::function<void(quint32 id)> done) override
    {
        shown.append(notification);
        const quint32 id = connected ? (notification.replacesId ? notification.replacesId : ++m_lastId) : 0;
        QTimer::singleShot(0, this, [done, id] {
            if (done)
                done(id);
        });
    }
    void close(quint32 id, std::function<void()> done = {}) override
    {
        closedIds.append(id);
        QTimer::singleShot(0, this, [done] {
            if (done)
                done();
        });
    }

    bool connected = true;
    QList<Notification> shown;
    QList<quint32> closedIds;

private:
    quint32 m_lastId = 0;
};
