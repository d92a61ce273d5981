#pragma once

// The file a recording goes into, whatever writes it: the frames are written
// to a new file beside the target, named "<target>.unfinished", which takes
// the target's name only once it is complete. A crash leaves the unfinished
// file under its own name and the target as it was; only a regular file is
// ever replaced, and only when asked.

#include <cstdint>
#include <stdexcept>
#include <string>

#include <sys/types.h>

namespace avi {

// What stands at a path, as far as replacing it is concerned.
enum class TargetState { Absent, Regular, Other };
TargetState targetState(const std::string& path);
// "a directory", "a character device", ... for what is not a regular file.
std::string kindOf(const std::string& path);

// Why a take could not be started or kept; what() names the file and says why
// ("/tmp/a.avi: No space left on device").
class TakeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TakeFile {
public:
    // Creates the unfinished file beside `target`. Throws TakeError when the
    // target is not a regular file, when it exists and `replace` is false, when
    // it is read-only, or when the unfinished file cannot be created.
    TakeFile(const std::string& target, bool replace);
    // Removes the unfinished file unless kept() or discard() ran.
    ~TakeFile();
    TakeFile(const TakeFile&) = delete;
    TakeFile& operator=(const TakeFile&) = delete;

    // Where the writer writes, and where the take goes when complete.
    const std::string& path() const { return m_path; }
    const std::string& target() const { return m_target; }

    // Gives the complete file the target's name. Throws TakeError, leaving the
    // unfinished file where it is, when it vanished or was replaced meanwhile
    // (then nothing of ours is left), or when the target may not be replaced
    // now (something else appeared there).
    void keep();
    // Removes the unfinished file, if it is still the one made here.
    void discard();

private:
    // Whether the unfinished file's name still leads to the file made here.
    bool stillOurs() const;

    std::string m_target;
    std::string m_path;
    bool m_replace;
    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_done = false;
};

// "Cannot create AVI file. Disk full or file in use? (/tmp/a.avi: Permission
// denied)": a message of the recorder with the file and the system's reason.
std::string withCause(const std::string& message, const std::string& cause);
// "/tmp/a.avi: No space left on device"
std::string fileReason(const std::string& file, const std::string& reason);

} // namespace avi
