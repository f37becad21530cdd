// A reachability test for tests: answers a set reply time and remembers the hosts asked.
#pragma once

#include "platform/Ping.h"

#include <QStringList>

class FakePing final : public Ping
{
public:
    explicit FakePing(int reply = 1)
        : m_reply(reply)
    { }
    void setReply(int reply) { m_reply = reply; }
    int ping(const QString& host) override
    {
        m_hosts << host;
        return m_reply;
    }
    const QStringList& hosts() const { return m_hosts; }

private:
    int m_reply;
    QStringList m_hosts;
};
