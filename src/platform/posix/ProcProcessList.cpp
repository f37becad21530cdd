#include "platform/posix/ProcProcessList.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray procPath(qint64 pid, const char* entry)
{
    return "/proc/" + QByteArray::number(pid) + '/' + entry;
}

bool ownedByUser(qint64 pid)
{
    struct stat st
    { };
    return ::stat(procPath(pid, "").constData(), &st) == 0 && st.st_uid == ::getuid();
}

// The link target of /proc/<pid>/exe. The kernel appends " (deleted)" when the file has been removed
// or replaced since the start; that suffix is dropped unless the file really bears that name.
QString readExe(qint64 pid)
{
    const QByteArray link = procPath(pid, "exe");
    QByteArray target(4096, '\0');
    const ssize_t n = ::readlink(link.constData(), target.data(), static_cast<size_t>(target.size()));
    if (n <= 0 || n >= target.size())
        return {};
    target.truncate(static_cast<int>(n));

    static const QByteArray deleted(" (deleted)");
    if (target.endsWith(deleted)) {
        struct stat running
        { };
        struct stat named
        { };
        const bool literal = ::stat(link.constData(), &running) == 0 && ::stat(target.constData(), &named) == 0
            && running.st_dev == named.st_dev && running.st_ino == named.st_ino;
        if (!literal)
            target.chop(deleted.size());
    }
    return QFile::decodeName(target);
}

// The state letter of /proc/<pid>/stat, or 0 when there is no such process.
char processState(qint64 pid)
{
    QFile stat(QString::fromLatin1(procPath(pid, "stat")));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The command name in parentheses may itself hold ')' or blanks.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return 0;
    return line.at(close + 2);
}

bool sendSignal(qint64 pid, int signal)
{
    // 0 and negative ids address process groups; never the caller itself.
    if (pid <= 0 || pid == static_cast<qint64>(::getpid()))
        return false;
    return ::kill(static_cast<pid_t>(pid), signal) == 0;
}

} // namespace

std::vector<ProcessInfo> ProcProcessList::processes(QString* error) const
{
    std::vector<ProcessInfo> result;
    DIR* dir = ::opendir("/proc");
    if (dir == nullptr) {
        if (error != nullptr)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    while (const dirent* entry = ::readdir(dir)) {
        bool number = false;
        const qint64 pid = QByteArray(entry->d_name).toLongLong(&number);
        if (!number || pid <= 0 || !ownedByUser(pid))
            continue;
        QString exe = readExe(pid);
        if (!exe.isEmpty())
            result.push_back({pid, std::move(exe)});
    }
    ::closedir(dir);
    std::sort(result.begin(), result.end(), [](const ProcessInfo& a, const ProcessInfo& b) { return a.pid < b.pid; });
    return result;
}

QString ProcProcessList::exePath(qint64 pid) const
{
    if (pid <= 0 || !ownedByUser(pid) || !isRunning(pid))
        return {};
    return readExe(pid);
}

bool ProcProcessList::isRunning(qint64 pid) const
{
    if (pid <= 0)
        return false;
    const char state = processState(pid);
    return state != 0 && state != 'Z' && state != 'X' && state != 'x';
}

bool ProcProcessList::terminate(qint64 pid)
{
    return sendSignal(pid, SIGTERM);
}

bool ProcProcessList::kill(qint64 pid)
{
    return sendSignal(pid, SIGKILL);
}

qint64 ProcProcessList::currentPid() const
{
    return static_cast<qint64>(::getpid());
}

ProcessList& systemProcessList()
{
    static ProcProcessList list;
    return list;
}
