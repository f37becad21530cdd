#include "platform/RegularFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace RegularFile {

namespace {

// Files of the kernel's pseudo file systems look regular but are not files a user keeps: some never end,
// some block, all claim no size.
bool onPseudoFileSystem(int fd)
{
    struct statfs fs
    { };
    if (::fstatfs(fd, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x9fa0: // proc
    case 0x62656572: // sysfs
    case 0x64626720: // debugfs
    case 0x74726163: // tracefs
    case 0x73636673: // securityfs
    case 0x27e0eb: // cgroup
    case 0x63677270: // cgroup2
    case 0x62656570: // configfs
    case 0xde5e81e4: // efivarfs
    case 0xcafe4a11: // bpf
    case 0x6165676c: // pstore
        return true;
    default:
        return false;
    }
}

// Opens without blocking and checks kind and size; on Read, `fd` is open and `size` its size.
Result openChecked(const QString& path, qint64 cap, int& fd, qint64& size)
{
    fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? Result::Missing : Result::Unreadable;
    struct stat st
    { };
    Result result = Result::Read;
    if (::fstat(fd, &st) != 0)
        result = Result::Unreadable;
    else if (!S_ISREG(st.st_mode) || onPseudoFileSystem(fd))
        result = Result::NotRegular;
    else if (st.st_size > cap)
        result = Result::TooLarge;
    if (result != Result::Read) {
        ::close(fd);
        fd = -1;
    }
    size = st.st_size;
    return result;
}

} // namespace

Result open(const QString& path, qint64 cap, QFile& file)
{
    int fd = -1;
    qint64 size = 0;
    const Result result = openChecked(path, cap, fd, size);
    if (result != Result::Read)
        return result;
    if (size == 0) {
        ::close(fd);
        return result;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Result::Unreadable;
    }
    return result;
}

Result read(const QString& path, qint64 cap, QByteArray& bytes)
{
    bytes.clear();
    int fd = -1;
    qint64 size = 0;
    Result result = openChecked(path, cap, fd, size);
    if (result != Result::Read)
        return result;
    bytes.resize(qsizetype(size));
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
