// Finding running processes by their program file and ending them.
#pragma once

#include "platform/ProcessList.h"

#include <QString>
#include <optional>

struct EndLimits
{
    // How long a process may take to end after being asked, before it is killed.
    int terminateWaitMs = 2000;
    // How long a killed process may take to disappear.
    int killWaitMs = 1000;
    // No new process is taken on after this much time in one call.
    int overallMs = 15000;
};

// True when two program paths name the same file for ending: compared without surrounding blanks and
// without regard to letter case.
bool SameProgramPath(const QString& a, const QString& b);

// The first running process, other than the caller, whose program file is `path`; nothing when none is
// found or the process list cannot be read (then `error` holds the system's message).
std::optional<qint64> FindProcessByPath(
    const QString& path, const ProcessList& processes = systemProcessList(), QString* error = nullptr);

// Ends every running process whose program file is `path`: each is asked to end, then killed when it has
// not gone within the limit. The calling process is never ended. Pending events are processed while it
// waits. Returns how many were ended; when the process list cannot be read nothing is ended and `error`
// holds the system's message.
int EndProcessesByPath(const QString& path, ProcessList& processes = systemProcessList(), QString* error = nullptr,
    const EndLimits& limits = {});
