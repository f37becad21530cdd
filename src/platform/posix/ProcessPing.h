// The reachability test through the system's ping program, run without a shell.
#pragma once

#include "platform/Ping.h"

#include <QByteArray>
#include <QStringList>

class ProcessPing final : public Ping
{
public:
    // `program` is looked up on PATH when it has no folder.
    explicit ProcessPing(QString program = QStringLiteral("ping"), int replyWaitSeconds = 5);

    int ping(const QString& host) override;

    // One echo request, waiting at most the reply time-out.
    QStringList arguments(const QString& host) const;
    // The reply time in an output of the ping program; a reply under a millisecond gives 1. -2 when the output
    // holds no reply and the program did not report one by its exit code.
    static int replyTime(const QByteArray& output, int exitCode);

private:
    QString m_program;
    int m_replyWaitSeconds;
};
