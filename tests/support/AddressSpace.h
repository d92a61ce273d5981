#pragma once

// For tests that run out of memory on purpose, in a child process: the
// address space may grow only so much beyond what the process holds now.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

// Lets the address space grow by at most `bytes` from here on; false when it
// cannot be measured or limited.
inline bool limitAddressSpaceGrowth(std::size_t bytes) {
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    if (pages <= 0)
        return false;
    rlimit address{};
    if (::getrlimit(RLIMIT_AS, &address) != 0)
        return false;
    address.rlim_cur =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + bytes;
    return ::setrlimit(RLIMIT_AS, &address) == 0;
}

// Under AddressSanitizer an allocation that fails ends the program unless
// the sanitizer is told to return null, as the C library does. Set for the
// child processes started while it lives.
class AllocationsMayFail {
public:
    AllocationsMayFail() {
        const char* old = std::getenv("ASAN_OPTIONS");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        const std::string options =
            m_old + (m_old.empty() ? "" : ":") + "allocator_may_return_null=1";
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    }
    ~AllocationsMayFail() {
        if (m_had)
            ::setenv("ASAN_OPTIONS", m_old.c_str(), 1);
        else
            ::unsetenv("ASAN_OPTIONS");
    }
    AllocationsMayFail(const AllocationsMayFail&) = delete;
    AllocationsMayFail& operator=(const AllocationsMayFail&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};
