// The reachability test: one echo request to a host.
#pragma once

#include <QString>

class Ping
{
public:
    virtual ~Ping() = default;
    // The reply time in milliseconds, at least 1 when any reply came; -1 when the test could not be run,
    // -2 when no reply came in time.
    virtual int ping(const QString& host) = 0;
};

// The system's ping program.
Ping& systemPing();
