#include "platform/RegularFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

Result read(const QString& path, qint64 cap, QByteArray& bytes)
{
    bytes.clear();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? Result::Missing : Result::Unreadable;
    struct stat st
    { };
    Result result = Result::Read;
    if (::fstat(fd, &st) != 0)
        result = Result::Unreadable;
    else if (!S_ISREG(st.st_mode))
        result = Result::NotRegular;
    else if (st.st_size > cap)
        result = Result::TooLarge;
    if (result != Result::Read) {
        ::close(fd);
        return result;
    }
    bytes.resize(qsizetype(st.st_size));
    qint64 got = 0;
    for (;;) {
        // A file that grows while it is read is read up to the cap.
        if (got == bytes.size()) {
            if (got > cap) {
                result = Result::TooLarge;
                break;
            }
            bytes.resize(qsizetype(std::min<qint64>(cap + 1, std::max<qint64>(got * 2, 4096))));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // A pseudo file that would block (EAGAIN) has no content to read.
            result = Result::Unreadable;
            break;
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    if (result != Result::Read) {
        bytes.clear();
        return result;
    }
    bytes.truncate(qsizetype(got));
    return result;
}

} // namespace RegularFile
