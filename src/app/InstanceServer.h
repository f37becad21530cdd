// The one-instance rule: the running program listens; a second start asks it to come forward.
#pragma once

#include <QLocalServer>
#include <QObject>

class InstanceServer : public QObject
{
    Q_OBJECT

public:
    explicit InstanceServer(const QString& name, QObject* parent = nullptr);
    // Starts listening; a name left behind by a crashed run is taken over. False when another
    // instance answers under the name.
    bool listen();
    // Stops listening: a start from now on runs as the first.
    void close() { m_server.close(); }
    QString name() const { return m_name; }

    // A second start: asks the running instance to show itself. True when it answered.
    static bool askRunningInstance(const QString& name, int waitMs = 1000);

signals:
    void raiseRequested();

private:
    void onConnection();

    QString m_name;
    QLocalServer m_server;
};
