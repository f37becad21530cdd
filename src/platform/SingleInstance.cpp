#include "platform/SingleInstance.h"

#include <QLocalSocket>
#include <unistd.h>

QString singleInstanceName()
{
    return QStringLiteral("Kalvento-%1").arg(static_cast<qulonglong>(::getuid()));
}

bool isInstanceRunning(int waitMs)
{
    return isInstanceRunning(singleInstanceName(), waitMs);
}

bool isInstanceRunning(const QString& name, int waitMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    const bool connected
        = socket.state() == QLocalSocket::ConnectedState || socket.waitForConnected(waitMs < 0 ? 0 : waitMs);
    if (connected)
        socket.disconnectFromServer();
    return connected;
}
