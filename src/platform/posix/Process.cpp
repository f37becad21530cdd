#include "platform/Process.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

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

void endWithParent()
{
#if defined(__linux__)
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended before the request took effect.
    if (::getppid() != parent)
        ::_exit(0);
#endif
}

} // namespace Process
