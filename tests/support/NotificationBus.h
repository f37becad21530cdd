// A session bus of the test's own (a dbus-daemon listening in the test's temporary folder) and a notification
// server on it that records every call and sends the signals a desktop's server sends.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

namespace TestSupport {

class PrivateBus
{
public:
    // Listens at `socketPath`; empty: a socket in a folder of its own in the temporary folder.
    explicit PrivateBus(const QString& socketPath = {});
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    // For DBUS_SESSION_BUS_ADDRESS.
    QString address() const { return m_address; }
    // A connection of its own, under a name made of `name`, closed with the bus.
    QDBusConnection connect(const QString& name);
    void stop();

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

class TestNotificationServer final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call
    {
        QString appName;
        uint replacesId = 0;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
        uint id = 0; // the id answered
        qint64 pid = 0; // the caller's process
    };

    TestNotificationServer(PrivateBus& bus, const QStringList& capabilities);
    // It owns the name org.freedesktop.Notifications on the bus.
    bool isRegistered() const { return m_registered; }

    // While set, the question of the capabilities stays unanswered until releaseAnswers().
    bool holdAnswers = false;
    int heldAnswers() const { return int(m_held.size()); }
    void releaseAnswers();

    void invokeAction(uint id, const QString& key);
    void closeNotification(uint id, uint reason);

    QList<Call> calls;
    QList<uint> closeRequests;

public slots:
    // The server's methods, as a desktop offers them.
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
        const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    QStringList GetCapabilities();
    void CloseNotification(uint id);
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

private:
    QDBusConnection m_connection;
    QStringList m_capabilities;
    uint m_lastId = 0;
    bool m_registered = false;
    QList<QDBusMessage> m_held;
};

} // namespace TestSupport
