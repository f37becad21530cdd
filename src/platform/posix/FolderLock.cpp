#include "platform/FolderLock.h"

#include "platform/FolderPath.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kWindow[] = "window";
constexpr char kWriter[] = "writer";

// What the holder wrote into the lock file; a file not yet written is a writer's, which does not last.
FolderLock::Role roleIn(int fd)
{
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n > 0 && std::strncmp(text, kWindow, std::strlen(kWindow)) == 0)
        return FolderLock::Role::Window;
    return FolderLock::Role::Writer;
}

// The file at `path` is still the one that `fd` locked: a holder that released it has removed its name.
bool stillNamed(int fd, const QByteArray& path)
{
    struct stat opened
    { };
    struct stat named
    { };
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

} // namespace

FolderLock::~FolderLock()
{
    release();
}

bool FolderLock::acquire(const QString& folder, Role role, int waitMs)
{
    release();
    m_holder = Role::None;
    m_error.clear();
    const QString path = withTrailingSlash(folder) + QLatin1String(kFileName);
    const QByteArray encoded = QFile::encodeName(path);
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        // Another user's lock file in a shared folder locks as well for reading.
        if (fd < 0 && errno == EACCES)
            fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (!stillNamed(fd, encoded)) {
                ::close(fd);
                continue;
            }
            // Without its note (a read-only lock file) the lock still holds; others take it for a writer's.
            const char* text = role == Role::Window ? kWindow : kWriter;
            if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, text, std::strlen(text), 0) < 0)
                m_error = QString::fromLocal8Bit(std::strerror(errno));
            m_fd = fd;
            m_folder = folder;
            m_path = path;
            return true;
        }
        const int lockError = errno;
        m_holder = lockError == EWOULDBLOCK ? roleIn(fd) : Role::None;
        ::close(fd);
        if (lockError != EWOULDBLOCK) {
            m_error = QString::fromLocal8Bit(std::strerror(lockError));
            return false;
        }
        if (m_holder == Role::Window || deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

void FolderLock::release()
{
    if (m_fd < 0)
        return;
    // The name goes first, while the lock is still held: whoever opened it meanwhile sees it gone and retries.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
    m_folder.clear();
    m_path.clear();
}
