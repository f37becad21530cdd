#include "platform/posix/DBusNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QTimer>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// A server that does not answer in this time is taken as none; the window never waits for it.
constexpr int kCallTimeoutMs = 10000;
// Closing is the last step before the process ends: it waits no longer.
constexpr int kCloseTimeoutMs = 2000;

QDBusMessage call(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

} // namespace

DBusNotifier::DBusNotifier(QObject* parent)
    : DesktopNotifier(parent)
    , m_sessionBusLater(true)
{ }

DBusNotifier::DBusNotifier(const std::optional<QDBusConnection>& bus, QObject* parent)
    : DesktopNotifier(parent)
    , m_bus(bus)
{
    connectBus();
}

void DBusNotifier::connectBus()
{
    if (!isConnected())
        return;
    // Any sender: a name owner lookup would be a call that waits. The ids tell whose notification it is.
    m_bus->connect(
        QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
    m_bus->connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
        SLOT(onNotificationClosed(uint, uint)));
}

std::optional<QDBusConnection> DBusNotifier::sessionBus()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").isEmpty()
        && (runtime.isEmpty() || !QFileInfo(runtime + QStringLiteral("/bus")).exists()))
        return std::nullopt;
    return QDBusConnection::sessionBus();
}

QString DBusNotifier::escapeMarkup(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

bool DBusNotifier::isConnected() const
{
    return m_bus && m_bus->isConnected();
}

void DBusNotifier::show(const Notification& notification, std::function<void(quint32 id)> done)
{
    if (m_sessionBusLater) {
        m_sessionBusLater = false;
        m_bus = sessionBus();
        connectBus();
    }
    if (!isConnected()) {
        QTimer::singleShot(0, this, [done] {
            if (done)
                done(0);
        });
        return;
    }
    // Asked every time: the server may have been replaced since.
    auto* watcher
        = new QDBusPendingCallWatcher(m_bus->asyncCall(call(QStringLiteral("GetCapabilities")), kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, notification, done](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            const QDBusPendingReply<QStringList> reply = *finished;
            // A server that cannot tell gets plain text, which is safe either way.
            const bool markup = !reply.isError() && reply.value().contains(QStringLiteral("body-markup"));
            notify(notification, markup, done);
        });
}

void DBusNotifier::notify(const Notification& notification, bool markup, std::function<void(quint32 id)> done)
{
    if (!isConnected()) {
        if (done)
            done(0);
        return;
    }
    QStringList actions;
    for (const Action& action : notification.actions)
        actions << action.key << action.label;
    QVariantMap hints;
    if (!notification.desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), notification.desktopEntry);
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(static_cast<uchar>(notification.urgency)));
    QDBusMessage message = call(QStringLiteral("Notify"));
    message << notification.appName << uint(notification.replacesId) << notification.icon << notification.summary
            << (markup ? escapeMarkup(notification.body) : notification.body) << actions << hints
            << qint32(notification.expireMs);
    auto* watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(message, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [done](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<uint> reply = *finished;
        if (done)
            done(reply.isError() ? 0 : reply.value());
    });
}

void DBusNotifier::close(quint32 id, std::function<void()> done)
{
    if (!isConnected() || id == 0) {
        QTimer::singleShot(0, this, [done] {
            if (done)
                done();
        });
        return;
    }
    QDBusMessage message = call(QStringLiteral("CloseNotification"));
    message << uint(id);
    auto* watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(message, kCloseTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [done](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        if (done)
            done();
    });
}

void DBusNotifier::onActionInvoked(uint id, const QString& key)
{
    emit actionInvoked(id, key);
}

void DBusNotifier::onNotificationClosed(uint id, uint reason)
{
    emit closed(id, reason);
}
