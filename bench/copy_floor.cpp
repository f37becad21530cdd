// The floor of a save: each SOURCE copied to its TARGET (replaced) and flushed with fdatasync, as cp plus a
// flush would do it, in one process.
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: bench_copy_floor SOURCE TARGET [SOURCE TARGET]...\n");
        return 2;
    }
    std::vector<char> buffer(1 << 20);
    for (int i = 1; i + 1 < argc; i += 2) {
        const int in = ::open(argv[i], O_RDONLY | O_CLOEXEC);
        const int out = ::open(argv[i + 1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (in < 0 || out < 0) {
            std::perror(in < 0 ? argv[i] : argv[i + 1]);
            return 1;
        }
        for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;) {
            if (::write(out, buffer.data(), static_cast<size_t>(n)) != n) {
                std::perror(argv[i + 1]);
                return 1;
            }
        }
        if (::fdatasync(out) != 0 || ::close(out) != 0) {
            std::perror(argv[i + 1]);
            return 1;
        }
        ::close(in);
    }
    return 0;
}
