// Stands in for the companion scheduler in tests: says "ready", then sleeps until it is ended.
// With the argument "ignore-term" it ignores SIGTERM, so that only SIGKILL ends it.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "ignore-term") == 0)
        std::signal(SIGTERM, SIG_IGN);
    // Never outlive a test that failed to end it.
    ::alarm(60);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (;;)
        ::pause();
}
