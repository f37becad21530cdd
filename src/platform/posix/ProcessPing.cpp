#include "platform/posix/ProcessPing.h"

#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cmath>

ProcessPing::ProcessPing(QString program, int replyWaitSeconds)
    : m_program(std::move(program))
    , m_replyWaitSeconds(replyWaitSeconds)
{ }

QStringList ProcessPing::arguments(const QString& host) const
{
    return {QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"), QString::number(m_replyWaitSeconds), host};
}

int ProcessPing::replyTime(const QByteArray& output, int exitCode)
{
    static const QRegularExpression time(QStringLiteral("time\\s*([=<])\\s*([0-9]+(?:[.,][0-9]+)?)\\s*ms"));
    const QRegularExpressionMatch m = time.match(QString::fromLocal8Bit(output));
    if (m.hasMatch()) {
        QString number = m.captured(2);
        number.replace(QLatin1Char(','), QLatin1Char('.'));
        const double ms = number.toDouble();
        return std::max(1, static_cast<int>(std::lround(ms)));
    }
    // ping ends with 0 only when a reply came.
    return exitCode == 0 ? 1 : -2;
}

int ProcessPing::ping(const QString& host)
{
    // A host that reads as an option is no host.
    if (host.isEmpty() || host.startsWith(QLatin1Char('-')))
        return -1;

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);

    process.start(m_program, arguments(host), QIODevice::ReadOnly);
    if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart)
        return -1;
    // The window stays responsive while the program waits for its reply.
    limit.start((m_replyWaitSeconds + 5) * 1000);
    if (process.state() != QProcess::NotRunning)
        loop.exec();

    if (process.error() == QProcess::FailedToStart)
        return -1;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        return -2;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return -2;
    return replyTime(process.readAll(), process.exitCode());
}

Ping& systemPing()
{
    static ProcessPing ping;
    return ping;
}
