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
std::string openError(const std::string& path, int err) {
    return "Cannot open file \"" + path + "\". " + std::strerror(err);
}
} // namespace

FileStream::FileStream(const std::string& path) {
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        throw SceneError(openError(path, errno));
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        const int err = errno;
        ::close(m_fd);
        throw SceneError(openError(path, err));
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(m_fd);
        throw SceneError(openError(path, EISDIR));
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
