// Desktop notifications over D-Bus (org.freedesktop.Notifications), with asynchronous calls only.
#pragma once

#include "platform/Notifications.h"

#include <QDBusConnection>
#include <optional>

class DBusNotifier final : public DesktopNotifier
{
    Q_OBJECT

public:
    // Over the session bus, where there is one to connect to without starting one; else over none. It is
    // connected to on the first notification.
    explicit DBusNotifier(QObject* parent = nullptr);
    // Over the given bus; none: nothing is ever shown.
    explicit DBusNotifier(const std::optional<QDBusConnection>& bus, QObject* parent = nullptr);

    // The session bus when its address is set or the runtime folder holds its socket. Never one that libdbus would
    // have to start (X11 autolaunch).
    static std::optional<QDBusConnection> sessionBus();
    // What a server that reads markup shows as the text itself.
    static QString escapeMarkup(const QString& text);

    bool isConnected() const override;
    void show(const Notification& notification, std::function<void(quint32 id)> done) override;
    void close(quint32 id, std::function<void()> done = {}) override;

private slots:
    // QtDBus delivers the server's signals to slots named by their signature.
    void onActionInvoked(uint id, const QString& key);
    void onNotificationClosed(uint id, uint reason);

private:
    void connectBus();
    void notify(const Notification& notification, bool markup, std::function<void(quint32 id)> done);

    std::optional<QDBusConnection> m_bus;
    bool m_sessionBusLater = false;
};
