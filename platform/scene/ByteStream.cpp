#include "platform/scene/ByteStream.h"

#include "platform/scene/SceneError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scene {

std::size_t ByteStream::readFully(std::span<std::byte> dst) {
    std::size_t done = 0;
    while (done < dst.size()) {
        const std::size_t n = read(dst.subspan(done));
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

std::size_t MemoryStream::read(std::span<std::byte> dst) {
    const std::size_t n = std::min(dst.size(), m_data.size() - m_pos);
    if (n > 0)
        std::memcpy(dst.data(), m_data.data() + m_pos, n);
    m_pos += n;
    return n;
}

void MemoryStream::seek(std::uint64_t offset) {
    m_pos = static_cast<std::size_t>(std::min<std::uint64_t>(offset, m_data.size()));
}

namespace {
std::string openError(const std::string& path, const std::string& reason) {
    return "Cannot open file \"" + path + "\". " + reason;
}

// Why something that exists at the path is not a file to read; empty for a
// regular file. Opening a FIFO for reading waits for a writer, and opening a
// device may act on it, so neither is opened at all.
std::string notAFileReason(mode_t mode) {
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return std::strerror(EISDIR);
    if (S_ISFIFO(mode))
        return "Is a named pipe (FIFO), not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "Is a device, not a regular file";
    if (S_ISSOCK(mode))
        return "Is a socket, not a regular file";
    return "Not a regular file";
}
} // namespace

FileStream::FileStream(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw SceneError(openError(path, std::strerror(errno)));
    if (const std::string why = notAFileReason(st.st_mode); !why.empty())
        throw SceneError(openError(path, why));
    // Non-blocking, so that a file replaced by a FIFO since the check above
    // cannot hang the open; the flag means nothing to a regular file.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (m_fd < 0)
        throw SceneError(openError(path, std::strerror(errno)));
    std::string why;
    if (::fstat(m_fd, &st) != 0)
        why = std::strerror(errno);
    else
        why = notAFileReason(st.st_mode);
    if (!why.empty()) {
        ::close(m_fd);
        throw SceneError(openError(path, why));
    }
    m_size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

FileStream::~FileStream() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::size_t FileStream::read(std::span<std::byte> dst) {
    for (;;) {
        const ssize_t n = ::read(m_fd, dst.data(), dst.size());
        if (n >= 0) {
            m_pos += static_cast<std::uint64_t>(n);
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR)
            return 0; // a read error ends the data, like the end of the file
    }
}

void FileStream::seek(std::uint64_t offset) {
    if (::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) >= 0)
        m_pos = offset;
}

} // namespace scene
