#include "settings/ProcessEnd.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QThread>
#include <set>

namespace {

QString normalised(const QString& path)
{
    return QLocale().toUpper(path.trimmed());
}

// What a wanted path is compared with: the path as given and, when it names an existing file, its
// canonical form, which is what the process list reports.
struct Wanted
{
    QString path;
    QString canonical;

    explicit Wanted(const QString& given)
        : path(normalised(given))
    {
        const QString real = QFileInfo(given.trimmed()).canonicalFilePath();
        if (!real.isEmpty())
            canonical = normalised(real);
    }
    bool matches(const QString& exePath) const
    {
        const QString exe = normalised(exePath);
        return exe == path || (!canonical.isEmpty() && exe == canonical);
    }
};

std::optional<ProcessInfo> findFirst(
    const Wanted& wanted, const ProcessList& processes, const std::set<qint64>& skip, QString* error)
{
    QString listError;
    const std::vector<ProcessInfo> running = processes.processes(&listError);
    if (!listError.isEmpty()) {
        if (error != nullptr)
            *error = listError;
        return std::nullopt;
    }
    const qint64 self = processes.currentPid();
    for (const ProcessInfo& p : running) {
        if (p.pid != self && !skip.contains(p.pid) && wanted.matches(p.exePath))
            return p;
    }
    return std::nullopt;
}

void pumpEvents()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
    QThread::msleep(10);
}

// The same process still runs: same id, same program file (an id taken over by a new process is not it).
bool stillRunning(const ProcessList& processes, const ProcessInfo& p)
{
    return processes.isRunning(p.pid) && processes.exePath(p.pid) == p.exePath;
}

bool waitUntilGone(const ProcessList& processes, const ProcessInfo& p, int ms)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (!stillRunning(processes, p))
            return true;
        if (timer.elapsed() >= ms)
            return false;
        pumpEvents();
    }
}

bool endOne(ProcessList& processes, const ProcessInfo& p, const EndLimits& limits)
{
    if (!processes.terminate(p.pid))
        return false;
    if (waitUntilGone(processes, p, limits.terminateWaitMs))
        return true;
    if (!processes.kill(p.pid))
        return !stillRunning(processes, p);
    return waitUntilGone(processes, p, limits.killWaitMs);
}

} // namespace

bool SameProgramPath(const QString& a, const QString& b)
{
    return normalised(a) == normalised(b);
}

std::optional<qint64> FindProcessByPath(const QString& path, const ProcessList& processes, QString* error)
{
    if (path.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<ProcessInfo> found = findFirst(Wanted(path), processes, {}, error);
    if (!found)
        return std::nullopt;
    return found->pid;
}

int EndProcessesByPath(const QString& path, ProcessList& processes, QString* error, const EndLimits& limits)
{
    if (path.trimmed().isEmpty())
        return 0;
    const Wanted wanted(path);
    // Processes that could not be ended are passed over, so that the others still are.
    std::set<qint64> givenUp;
    int ended = 0;
    QElapsedTimer overall;
    overall.start();
    while (overall.elapsed() < limits.overallMs) {
        const std::optional<ProcessInfo> found = findFirst(wanted, processes, givenUp, error);
        if (!found)
            break;
        if (endOne(processes, *found, limits))
            ++ended;
        else
            givenUp.insert(found->pid);
        pumpEvents();
    }
    return ended;
}
