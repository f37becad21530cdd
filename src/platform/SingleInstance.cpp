#include "platform/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A folder, not a link, owned by this user, that no one else may enter, list or write.
bool isPrivateFolder(const QString& folder)
{
    struct stat st
    { };
    if (folder.isEmpty() || ::lstat(QFile::encodeName(folder).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

QtMessageHandler g_previousHandler = nullptr;

// QStandardPaths tells stderr about the runtime folder it picks or refuses; that is not the program's output.
void dropRuntimeFolderWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(QLatin1String("QStandardPaths:")))
        g_previousHandler(type, context, message);
}

QString qtRuntimeLocation()
{
    static QBasicMutex mutex;
    const QMutexLocker lock(&mutex);
    g_previousHandler = qInstallMessageHandler(dropRuntimeFolderWarnings);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    qInstallMessageHandler(g_previousHandler);
    return folder;
}

// The last resort: a folder of our own in the temporary folder. Whoever made it first owns it; when that is
// another user it is refused, and there is no runtime folder at all.
QString ownRuntimeFolder()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/kalvento-runtime-%1").arg(::geteuid());
    const QByteArray path = QFile::encodeName(folder);
    // The umask may have taken bits away; a folder just made is ours to set.
    if (::mkdir(path.constData(), 0700) == 0)
        ::chmod(path.constData(), 0700);
    return isPrivateFolder(folder) ? folder : QString();
}

} // namespace

QString userRuntimeFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty()) {
        if (QDir::isAbsolutePath(xdg) && isPrivateFolder(QDir::cleanPath(xdg)))
            return QDir::cleanPath(xdg);
    } else {
        const QString qt = QDir::cleanPath(qtRuntimeLocation());
        if (QDir::isAbsolutePath(qt) && isPrivateFolder(qt))
            return qt;
    }
    return ownRuntimeFolder();
}

QString singleInstancePath()
{
    const QString folder = userRuntimeFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/Kalvento");
}

bool isInstanceRunning(int waitMs)
{
    return isInstanceRunning(singleInstancePath(), waitMs);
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
