#pragma once

// Disk space kept allocated ahead of a file being written, beyond its end. A
// disk that fills up (or the process's file size limit) is then known before
// a write fails, and the room to finish the file (its index) is always there:
// the frames written before stay a whole file.

#include <cstdint>
#include <string>

namespace avi {

class DiskRoom {
public:
    // Opens `path`, which the writer has made. Where the file system cannot
    // allocate ahead, reserve() only checks the file size limit.
    explicit DiskRoom(const std::string& path);
    ~DiskRoom();
    DiskRoom(const DiskRoom&) = delete;
    DiskRoom& operator=(const DiskRoom&) = delete;

    // Makes sure the file can grow to `end` bytes. 0, or why not (ENOSPC,
    // EDQUOT, EFBIG); nothing is allocated then beyond what was before.
    int reserve(std::int64_t end);
    // Frees what is allocated beyond the file's end, once it is complete.
    void release();

private:
    int m_fd = -1;
    bool m_allocates = true;
    std::int64_t m_reserved = 0;
};

} // namespace avi
