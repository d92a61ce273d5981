#include "platform/avi/DiskRoom.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace avi {

namespace {

// Allocated in steps of this much, so that a frame seldom costs a call.
constexpr std::int64_t kStep = 16 << 20;

bool isShortOfRoom(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

} // namespace

DiskRoom::DiskRoom(const std::string& path) : m_fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC)) {
    struct stat info {};
    m_allocates = m_fd >= 0 && ::fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode);
}

DiskRoom::~DiskRoom() {
    if (m_fd >= 0)
        ::close(m_fd);
}

int DiskRoom::reserve(std::int64_t end) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        end > static_cast<std::int64_t>(limit.rlim_cur))
        return EFBIG;
    if (!m_allocates || end <= m_reserved)
        return 0;
    // A step ahead when there is room for it, else just what is asked.
    for (const std::int64_t upTo : {std::max(end, m_reserved + kStep), end}) {
        if (::fallocate(m_fd, FALLOC_FL_KEEP_SIZE, m_reserved, upTo - m_reserved) == 0) {
            m_reserved = upTo;
            return 0;
        }
        if (!isShortOfRoom(errno)) {
            m_allocates = false; // this file system cannot: writes find out alone
            return 0;
        }
    }
    return errno;
}

void DiskRoom::release() {
    struct stat info {};
    if (!m_allocates || m_reserved == 0 || ::fstat(m_fd, &info) != 0 || info.st_size >= m_reserved)
        return;
    if (::fallocate(m_fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, info.st_size,
                    m_reserved - info.st_size) != 0)
        ::ftruncate(m_fd, info.st_size);
    m_reserved = 0;
}

} // namespace avi
