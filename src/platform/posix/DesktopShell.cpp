#include "platform/posix/DesktopShell.h"

#include <QDesktopServices>
#include <QProcess>
#include <utility>

namespace {

constexpr int kQueryMilliseconds = 5000;

} // namespace

DesktopShell::DesktopShell(QString xdgMime)
    : m_xdgMime(std::move(xdgMime))
{ }

bool DesktopShell::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

std::optional<QString> DesktopShell::mailtoHandler() const
{
    QProcess query;
    query.setProcessChannelMode(QProcess::SeparateChannels);
    query.start(
        m_xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto")});
    if (!query.waitForStarted(kQueryMilliseconds))
        return std::nullopt;
    query.closeWriteChannel();
    if (!query.waitForFinished(kQueryMilliseconds)) {
        query.kill();
        query.waitForFinished(kQueryMilliseconds);
        return std::nullopt;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return std::nullopt;
    // One desktop entry name on the first line.
    return QString::fromLocal8Bit(query.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

ShellService& systemShell()
{
    static DesktopShell shell;
    return shell;
}
