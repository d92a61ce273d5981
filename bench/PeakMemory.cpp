/*
 * Runs the work in a forked child, so the caller's own memory stays as it was, and sends the
 * growth back through a pipe as one number. The child reads its figures from /proc/self/status.
 */
#include "PeakMemory.h"

#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

std::uint64_t statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::stoull(line.substr(key.size()));
    return 0;
}

} // namespace

std::uint64_t peakMemoryGrowth(const std::function<void()>& work) {
    int fds[2];
    if (::pipe(fds) != 0)
        return 0;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::ofstream("/proc/self/clear_refs") << "5"; // restarts the peak (VmHWM)
        const std::uint64_t before = statusKb("VmRSS");
        work();
        const std::uint64_t peak = statusKb("VmHWM");
        const std::uint64_t growth = peak > before ? (peak - before) * 1024 : 0;
        [[maybe_unused]] auto n = ::write(fds[1], &growth, sizeof growth);
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent's write end is closed by now, so a child that dies early ends the read short and
    // gives 0 instead of blocking.
    std::uint64_t growth = 0;
    if (::read(fds[0], &growth, sizeof growth) != sizeof growth)
        growth = 0;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return growth;
}
