// The process service over /proc and POSIX signals.
#pragma once

#include "platform/ProcessList.h"

class ProcProcessList final : public ProcessList
{
public:
    std::vector<ProcessInfo> processes(QString* error = nullptr) const override;
    QString exePath(qint64 pid) const override;
    bool isRunning(qint64 pid) const override;
    bool terminate(qint64 pid) override;
    bool kill(qint64 pid) override;
    qint64 currentPid() const override;
};
