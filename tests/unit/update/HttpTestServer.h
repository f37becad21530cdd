// A plain HTTP server on 127.0.0.1 for the update tests: serves set bodies with set status codes.
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

class HttpTestServer : public QObject
{
public:
    struct Request
    {
        QByteArray path;
        QByteArray headers;
    };

    HttpTestServer() { connect(&m_server, &QTcpServer::newConnection, this, &HttpTestServer::accept); }

    bool start() { return m_server.listen(QHostAddress::LocalHost); }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }

    // Successive requests of `path` get the statuses in turn; the last one stays.
    void serve(const QByteArray& path, const QByteArray& body, QList<int> statuses = {200})
    {
        m_resources[path] = {body, statuses, false, 0, 0, {}};
        m_served[path] = 0;
    }
    // Sends the head and half the body of `path`, then nothing more until the client gives up.
    void serveStalling(const QByteArray& path, const QByteArray& body)
    {
        m_resources[path] = {body, {200}, true, 0, 0, {}};
        m_served[path] = 0;
    }
    // Sends the head of `path` (a length of `length` bytes), then one byte every `intervalMs`.
    void serveTrickling(const QByteArray& path, qint64 length, int intervalMs)
    {
        m_resources[path] = {QByteArray(), {200}, false, length, intervalMs, {}};
        m_served[path] = 0;
    }
    // Answers `path` with a redirect to `location`.
    void serveRedirect(const QByteArray& path, const QByteArray& location)
    {
        m_resources[path] = {QByteArray(), {302}, false, 0, 0, location};
        m_served[path] = 0;
    }
    int requests(const QByteArray& path) const { return m_served.value(path); }
    const QList<Request>& log() const { return m_log; }

    // A port on which nothing listens.
    static quint16 deadPort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return probe.serverPort();
    }

private:
    struct Resource
    {
        QByteArray body;
        QList<int> statuses;
        bool stalls = false;
        qint64 trickleLength = 0;
        int trickleMs = 0;
        QByteArray location;
    };

    void accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        m_buffers.remove(socket);
        const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
        const QByteArray path = words.size() > 1 ? words[1].mid(1) : QByteArray();
        m_log.append({path, head});

        int status = 404;
        QByteArray body = "not here";
        bool stalls = false;
        const auto it = m_resources.constFind(path);
        if (it != m_resources.constEnd() && it->trickleMs > 0) {
            m_served[path]++;
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(it->trickleLength) + "\r\n\r\n");
            auto* timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket] { socket->write("x"); });
            timer->start(it->trickleMs);
            return;
        }
        if (it != m_resources.constEnd() && !it->location.isEmpty()) {
            m_served[path]++;
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + it->location
                + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        if (it != m_resources.constEnd()) {
            stalls = it->stalls;
            const int n = m_served[path]++;
            status = it->statuses.at(std::min<qsizetype>(n, it->statuses.size() - 1));
            body = status >= 200 && status < 300 ? it->body : QByteArray("error page ").repeated(300);
        } else {
            m_served[path]++;
        }
        socket->write("HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Type: application/octet-stream\r\n"
            + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n"
            + (stalls ? body.left(body.size() / 2) : body));
        if (!stalls)
            socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, Resource> m_resources;
    QHash<QByteArray, int> m_served;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<Request> m_log;
};
