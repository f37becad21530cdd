#include "platform/Process.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace Process {

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

bool stdoutIsTerminal()
{
    return ::isatty(fileno(stdout)) == 1;
}

void stopSelf()
{
    ::raise(SIGSTOP);
}

} // namespace Process
