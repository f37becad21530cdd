// The process service: the current user's running processes by program file, and ending them.
#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

struct ProcessInfo
{
    qint64 pid = 0;
    // Full path of the program file the process runs.
    QString exePath;
};

class ProcessList
{
public:
    virtual ~ProcessList() = default;
    // The running processes of the current user whose program file can be read, in ascending pid order.
    // Empty, with `error` set, when the list itself cannot be read.
    virtual std::vector<ProcessInfo> processes(QString* error = nullptr) const = 0;
    // The program file of one process; "" when it is not running (or only waits to be reaped), is not
    // the current user's or cannot be read.
    virtual QString exePath(qint64 pid) const = 0;
    virtual bool isRunning(qint64 pid) const = 0;
    // Asks the process to end; false when it cannot be signalled.
    virtual bool terminate(qint64 pid) = 0;
    // Ends the process without asking; false when it cannot be signalled.
    virtual bool kill(qint64 pid) = 0;
    // The calling process.
    virtual qint64 currentPid() const = 0;
};

// The operating system's process list.
ProcessList& systemProcessList();
