// The desktop notification service: shows a notification without waiting, and hears of its actions and end.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class DesktopNotifier : public QObject
{
    Q_OBJECT

public:
    struct Action
    {
        QString key;
        QString label;
    };
    enum class Urgency : quint8
    {
        Low,
        Normal,
        Critical
    };
    struct Notification
    {
        QString appName;
        // An icon name of the icon theme.
        QString icon;
        QString summary;
        // Plain text; the service escapes it where the server reads markup.
        QString body;
        // The menu entry's id (the desktop file's name without ".desktop").
        QString desktopEntry;
        QList<Action> actions;
        // The notification this one replaces; 0 for a new one.
        quint32 replacesId = 0;
        Urgency urgency = Urgency::Normal;
        // -1: as the server decides.
        int expireMs = -1;
    };

    using QObject::QObject;

    // False when there is nothing to show notifications on: then nothing is ever shown.
    virtual bool isConnected() const = 0;
    // Returns at once; `done` hears, on the event loop, the id the server gave the notification, or 0 when it was
    // not shown (no bus, no server, no answer).
    virtual void show(const Notification& notification, std::function<void(quint32 id)> done) = 0;
    // Returns at once; `done` (when given) hears, on the event loop, that the request was answered or failed.
    virtual void close(quint32 id, std::function<void()> done = {}) = 0;

signals:
    void actionInvoked(quint32 id, const QString& key);
    // Reasons: 1 expired, 2 dismissed by the user, 3 closed by a request, 4 other.
    void closed(quint32 id, quint32 reason);
};
