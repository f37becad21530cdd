#include "NotificationBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>

namespace TestSupport {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

QByteArray busConfig(const QString& socketPath)
{
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:path="
        + QFile::encodeName(socketPath)
        + "</listen>\n"
          "  <auth>EXTERNAL</auth>\n"
          "  <policy context=\"default\">\n"
          "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
          "    <allow eavesdrop=\"true\"/>\n"
          "    <allow own=\"*\"/>\n"
          "  </policy>\n"
          "</busconfig>\n";
}

} // namespace

PrivateBus::PrivateBus(const QString& socketPath)
{
    if (!m_dir.isValid())
        return;
    const QString socket = socketPath.isEmpty() ? m_dir.filePath(QStringLiteral("bus")) : socketPath;
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(busConfig(socket)) < 0)
        return;
    file.close();
    // The daemon's complaints (a file limit it may not raise) are not the test's.
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    m_daemon.setStandardErrorFile(QProcess::nullDevice());
    m_daemon.start(QStringLiteral("dbus-daemon"),
        {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!m_daemon.waitForStarted(10000))
        return;
    QByteArray line;
    while (!line.contains('\n') && m_daemon.waitForReadyRead(10000))
        line += m_daemon.readAllStandardOutput();
    m_address = QString::fromUtf8(line.trimmed());
}

PrivateBus::~PrivateBus()
{
    stop();
    for (const QString& name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
}

void PrivateBus::stop()
{
    m_address.clear();
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(5000)) {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

QDBusConnection PrivateBus::connect(const QString& name)
{
    m_connections << name + QLatin1Char('@') + m_address;
    return QDBusConnection::connectToBus(m_address, m_connections.last());
}

TestNotificationServer::TestNotificationServer(PrivateBus& bus, const QStringList& capabilities)
    : m_connection(bus.connect(QStringLiteral("notification-server")))
    , m_capabilities(capabilities)
{
    m_registered = m_connection.isConnected()
        && m_connection.registerObject(kPath, this, QDBusConnection::ExportAllSlots)
        && m_connection.registerService(kService);
}

uint TestNotificationServer::Notify(const QString& appName, uint replacesId, const QString& appIcon,
    const QString& summary, const QString& body, const QStringList& actions, const QVariantMap& hints,
    int expireTimeout)
{
    Call call {appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout};
    call.id = replacesId ? replacesId : ++m_lastId;
    call.pid = m_connection.interface()->servicePid(message().service()).value();
    calls << call;
    return call.id;
}

QStringList TestNotificationServer::GetCapabilities()
{
    if (holdAnswers) {
        setDelayedReply(true);
        m_held << message();
    }
    return m_capabilities;
}

void TestNotificationServer::releaseAnswers()
{
    for (const QDBusMessage& held : std::as_const(m_held))
        m_connection.send(held.createReply(m_capabilities));
    m_held.clear();
}

void TestNotificationServer::CloseNotification(uint id)
{
    closeRequests << id;
    closeNotification(id, 3);
}

QString TestNotificationServer::GetServerInformation(QString& vendor, QString& version, QString& specVersion)
{
    vendor = QStringLiteral("Kalvento tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("test-server");
}

void TestNotificationServer::invokeAction(uint id, const QString& key)
{
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActionInvoked"));
    signal << id << key;
    m_connection.send(signal);
}

void TestNotificationServer::closeNotification(uint id, uint reason)
{
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, QStringLiteral("NotificationClosed"));
    signal << id << reason;
    m_connection.send(signal);
}

} // namespace TestSupport
