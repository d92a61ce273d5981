#include "platform/avi/TakeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace avi {

namespace {

std::string systemReason(int error) {
    return std::strerror(error);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A symbolic link to a regular file stands for that file: the take replaces
// the file, beside it, and the link keeps leading to it.
std::string resolved(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : path;
}

// Moves `from` onto `to`; without `replace` only while nothing is at `to`.
int moveInto(const std::string& from, const std::string& to, bool replace) {
    if (replace)
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a second name fails on an existing one.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink(from.c_str());
    return 0;
}

void syncFolder(const std::string& path) {
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

TargetState targetState(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return S_ISREG(info.st_mode) ? TargetState::Regular : TargetState::Other;
    // A link that leads nowhere is something, and not a file to replace.
    return ::lstat(path.c_str(), &info) == 0 ? TargetState::Other : TargetState::Absent;
}

std::string kindOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return ::lstat(path.c_str(), &info) == 0 ? "a symbolic link to nothing" : "nothing";
    switch (info.st_mode & S_IFMT) {
    case S_IFREG:
        return "a regular file";
    case S_IFDIR:
        return "a directory";
    case S_IFCHR:
        return "a character device";
    case S_IFBLK:
        return "a block device";
    case S_IFIFO:
        return "a named pipe";
    case S_IFSOCK:
        return "a socket";
    default:
        return "not a regular file";
    }
}

std::string fileReason(const std::string& file, const std::string& reason) {
    return file + ": " + reason;
}

std::string withCause(const std::string& message, const std::string& cause) {
    std::string text = message;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text + " (" + cause + ")";
}

TakeFile::TakeFile(const std::string& target, bool replace)
    : m_target(resolved(target)), m_replace(replace) {
    switch (targetState(m_target)) {
    case TargetState::Other:
        throw TakeError(fileReason(target, "is " + kindOf(m_target) + ", not a file to replace"));
    case TargetState::Regular:
        if (!replace)
            throw TakeError(fileReason(target, "exists"));
        if (::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0)
            throw TakeError(fileReason(target, systemReason(errno)));
        break;
    case TargetState::Absent:
        break;
    }
    struct stat old {};
    const bool hadOne = ::stat(m_target.c_str(), &old) == 0;
    for (int attempt = 1; m_fd < 0; ++attempt) {
        m_path = m_target + ".unfinished" + (attempt > 1 ? "-" + std::to_string(attempt) : "");
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // An earlier take's leftover is never touched: the next name is tried.
        if (m_fd < 0 && (errno != EEXIST || attempt == 100))
            throw TakeError(fileReason(target, systemReason(errno)));
    }
    struct stat made {};
    ::fstat(m_fd, &made);
    m_device = made.st_dev;
    m_inode = made.st_ino;
    if (hadOne) // the new take reads as the old one did
        ::fchmod(m_fd, old.st_mode & 07777);
}

TakeFile::~TakeFile() {
    if (!m_done)
        discard();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TakeFile::stillOurs() const {
    struct stat now {};
    return ::stat(m_path.c_str(), &now) == 0 && now.st_dev == m_device && now.st_ino == m_inode;
}

void TakeFile::keep() {
    m_done = true;
    if (!stillOurs()) {
        struct stat there {};
        throw TakeError(fileReason(m_path, ::lstat(m_path.c_str(), &there) == 0
                                               ? "was replaced during the recording"
                                               : "vanished during the recording"));
    }
    // The frames are on disk before the name says the take is complete.
    ::fsync(m_fd);
    if (targetState(m_target) == TargetState::Other)
        throw TakeError(
            fileReason(m_target, "is now " + kindOf(m_target) + "; the take is kept as " + m_path));
    if (const int error = moveInto(m_path, m_target, m_replace))
        throw TakeError(fileReason(
            m_target,
            (error == EEXIST ? std::string("appeared during the recording") : systemReason(error)) +
                "; the take is kept as " + m_path));
    syncFolder(m_target);
}

void TakeFile::discard() {
    m_done = true;
    if (stillOurs())
        ::unlink(m_path.c_str());
}

} // namespace avi
