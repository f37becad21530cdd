#include "platform/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

QString singleInstanceName()
{
    return QStringLiteral("Kalvento-%1").arg(static_cast<qulonglong>(::getuid()));
}

bool isInstanceRunning(int waitMs)
{
    return isInstanceRunning(singleInstanceName(), waitMs);
}

// The socket of a QLocalServer listening on `name`, without QtNetwork: the command line asks this
// at most once and starts faster without the library.
bool isInstanceRunning(const QString& name, int waitMs)
{
    const QByteArray path
        = QFile::encodeName(name.startsWith(QLatin1Char('/')) ? name : QDir::tempPath() + QLatin1Char('/') + name);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || static_cast<size_t>(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // A server whose queue is full asks to try again; anything else is an answer.
    const QDeadlineTimer deadline(waitMs < 0 ? 0 : waitMs);
    int result;
    while ((result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address)) != 0
        && (errno == EAGAIN || errno == EINTR) && !deadline.hasExpired())
        QThread::msleep(10);
    ::close(fd);
    return result == 0;
}
