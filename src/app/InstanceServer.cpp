#include "app/InstanceServer.h"

#include "platform/SingleInstance.h"

#include <QLocalSocket>

namespace {
const QByteArray kRaise = QByteArrayLiteral("raise\n");
}

InstanceServer::InstanceServer(const QString& name, QObject* parent)
    : QObject(parent)
    , m_name(name)
{
    // No socket options: the socket lives in this user's private runtime folder, which keeps others out,
    // and Qt would bind it through a temporary folder of its own on every start.
    connect(&m_server, &QLocalServer::newConnection, this, &InstanceServer::onConnection);
}

bool InstanceServer::listen()
{
    // Asked first: a socket left by an instance that ended is removed and listened on anew.
    if (isInstanceRunning(m_name, 500))
        return false;
    if (m_server.listen(m_name))
        return true;
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name);
}

void InstanceServer::onConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains('\n')) {
                socket->write("ok\n");
                socket->flush();
                socket->disconnectFromServer();
                emit raiseRequested();
            }
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

bool InstanceServer::askRunningInstance(const QString& name, int waitMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(waitMs))
        return false;
    socket.write(kRaise);
    if (!socket.waitForBytesWritten(waitMs))
        return false;
    // The answer only tells that the request arrived; a slow instance still counts as running.
    socket.waitForReadyRead(waitMs);
    socket.disconnectFromServer();
    return true;
}
