// `--record` against real faults, the program in its own process: what is at
// FILE beforehand, a missing or read-only folder, a disk that fills up, the
// unfinished file removed under it, and the signals that end it. What it says,
// its exit status, and what is left on disk: nothing, the old file untouched,
// or a file that ffmpeg decodes whole.

#include "tests/support/AviProbe.h"
#include "tests/support/TempFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

namespace fs = std::filesystem;

namespace {

// What happens while the program records.
enum class During { Nothing, RemoveUnfinished, Interrupt, Terminate, Kill };

// What FILE is afterwards.
enum class Left { Nothing, OldFile, Whole, Unfinished, Same };

// One row of the fault table. The defaults describe a plain success: exit status 0, nothing to
// say, a whole file of 12 frames. A faulty row overrides them from the left, so a row that sets
// `left` must also spell out every field before it.
struct Case {
    const char* name;
    // Makes what the case needs in `dir` and says where FILE is; an empty
    // answer skips the case, `skip` saying why.
    std::function<fs::path(const fs::path& dir, std::string& skip)> prepare;
    // Appended after the common arguments, so `--overwrite` comes behind `--compressor raw` on the
    // command line.
    QStringList options;
    // Anything but Nothing makes the test wait until the unfinished file has grown before it acts.
    During during = During::Nothing;
    // Also steers the Whole check: 0 demands all 12 frames, any other value at least one frame and
    // a matching count in the message. It is not read for a kill.
    int exitCode = 0; // -1: any but 0
    // Each text must occur somewhere in the error output; their order is not checked.
    std::vector<const char*> says;
    Left left = Left::Whole;
    // Takes effect only when the test itself runs as root; otherwise the program keeps the user it
    // has.
    bool asNobody = false; // run as an unprivileged user
};

// Creates nothing, so FILE is absent when the recording starts.
fs::path plain(const fs::path& dir, std::string&) {
    return dir / "take.avi";
}

// The parent folder is deliberately not made, which is where the expected "No such file or
// directory" comes from.
fs::path missingFolder(const fs::path& dir, std::string&) {
    return dir / "missing" / "take.avi";
}

fs::path withOldFile(const fs::path& dir, std::string&) {
    // The stream is a temporary, so the text is flushed and the file closed at the end of this
    // statement, before the program starts.
    std::ofstream(dir / "take.avi") << "an earlier take";
    return dir / "take.avi";
}

// A small file system that fills after a few full frames (1.5 MB each).
fs::path smallDisk(const fs::path& dir, std::string& skip) {
    const fs::path disk = dir / "disk";
    fs::create_directories(disk);
    // The mount point has to exist first. Six megabytes hold about four frames of 1.5 MB, while
    // the case asks for 12, about 18 MB, so the disk runs full well before the end.
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=6m") != 0) {
        // Mounting needs privileges; without them the case is skipped rather than failed.
        skip = "cannot mount a tmpfs here: " + std::string(std::strerror(errno));
        return {};
    }
    return disk / "take.avi";
}

// A folder this user may not write to: as root, the folder is root's and the
// program runs as nobody.
fs::path readOnlyFolder(const fs::path& dir, std::string& skip) {
    const fs::path folder = dir / "read-only";
    fs::create_directories(folder);
    ::chmod(folder.c_str(), 0555);
    // Root passes over the permission bits, so mode 0555 alone would refuse nothing. Without
    // setpriv to change the user, the fault cannot be produced.
    if (::geteuid() == 0 && !fs::exists("/usr/bin/setpriv")) {
        skip = "no setpriv to run as another user";
        return {};
    }
    return folder / "take.avi";
}

fs::path fifo(const fs::path& dir, std::string&) {
    ::mkfifo((dir / "take.avi").c_str(), 0666);
    return dir / "take.avi";
}

fs::path folderAtFile(const fs::path& dir, std::string&) {
    fs::create_directories(dir / "take.avi");
    return dir / "take.avi";
}

// Binding a Unix socket creates its file at the bound path, and closing the descriptor does not
// remove it.
fs::path socketAtFile(const fs::path& dir, std::string& skip) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (dir / "take.avi").string();
    // `>=` keeps one byte for the terminating zero: with the 108 bytes Linux gives `sun_path`, the
    // longest path that fits has 107 characters.
    if (fd < 0 || path.size() >= sizeof address.sun_path) {
        skip = "no socket";
        return {};
    }
    std::strcpy(address.sun_path, path.c_str());
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(fd); // the socket file stays
    return dir / "take.avi";
}

// The device /dev/full is, made in the test's own folder.
fs::path device(const fs::path& dir, std::string& skip) {
    // Needs privileges, like the mount. A program that wrongly replaced the node would harm this
    // copy and not the system's device.
    if (::mknod((dir / "take.avi").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        skip = "cannot make a device node: " + std::string(std::strerror(errno));
        return {};
    }
    return dir / "take.avi";
}

// Looks at the entry itself without opening it or following a link, so a pipe with no reader
// cannot block the test. A missing file, or one in a missing folder, gives `not_found` and no
// exception.
fs::file_type typeOf(const fs::path& path) {
    return fs::symlink_status(path).type();
}

class RecordFailures : public ::testing::Test {
protected:
    QProcessEnvironment environment(bool asNobody) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The inherited environment is enough unless root is about to start the program as another
        // user.
        if (!asNobody || ::geteuid() != 0)
            return env;
        // Nobody reads the display's key and keeps its caches in a home of its own.
        const fs::path home = m_folder.path() / "home";
        // The home must be writable and the temporary folder passable for the other user, or the
        // program could reach neither its caches nor the case's files.
        fs::create_directories(home);
        ::chmod(home.c_str(), 0777);
        ::chmod(m_folder.path().c_str(), 0755);
        // The display key is normally readable by its owner alone. A copy gets the wider mode, so
        // the user's own key file keeps its permissions.
        if (env.contains("XAUTHORITY")) {
            const fs::path key = home / "Xauthority";
            fs::copy_file(env.value("XAUTHORITY").toStdString(), key,
                          fs::copy_options::overwrite_existing);
            ::chmod(key.c_str(), 0644);
            env.insert("XAUTHORITY", QString::fromStdString(key.string()));
        }
        env.insert("HOME", QString::fromStdString(home.string()));
        return env;
    }
    // Holds the `case` folder, which is emptied after each case, and beside it the `home` that
    // stays for the whole test.
    TempFolder m_folder{"record-failures"};
};

// Waits until the unfinished file holds a few full frames.
bool waitForFrames(const fs::path& unfinished) {
    // At most 2400 waits of 50 ms, about two minutes.
    for (int i = 0; i < 2400; ++i) {
        std::error_code error;
        // On failure `file_size` returns the largest unsigned value, which is above the limit too;
        // only the `!error` test keeps a missing file from counting as full. With frames of 1.5
        // MB, more than 5,000,000 bytes means at least three complete ones.
        if (fs::file_size(unfinished, error) > 5'000'000 && !error)
            return true;
        QThread::msleep(50);
    }
    return false;
}

// Each row goes through the same steps: prepare FILE, start the program, disturb it if asked, wait
// for its end, then check status, messages and disk. The SIGTERM row, for example, waits for
// frames, sends the signal, expects status 128 + 15 = 143 and a playable file whose frame count
// the message gives.
TEST_F(RecordFailures, EachFaultSaysWhyAndLeavesNothingOrAWholeFile) {
    // clang-format off
    const Case cases[] = {
        {"an existing file without --overwrite", withOldFile, {}, During::Nothing, -1,
         {"take.avi exists; --overwrite replaces it"}, Left::OldFile},
        {"an existing file with --overwrite", withOldFile, {"--overwrite"}, During::Nothing, 0,
         {}, Left::Whole},
        {"a named pipe", fifo, {"--overwrite"}, During::Nothing, -1,
         {"Cannot create AVI file. Disk full or file in use? (",
          "is a named pipe, not a file to replace"}, Left::Same},
        {"a folder", folderAtFile, {"--overwrite"}, During::Nothing, -1, {"is a directory"},
         Left::Same},
        {"a socket", socketAtFile, {}, During::Nothing, -1, {"is a socket"}, Left::Same},
        {"a device", device, {"--overwrite"}, During::Nothing, -1, {"is a character device"},
         Left::Same},
        {"a missing folder", missingFolder, {}, During::Nothing, -1,
         {"Cannot create AVI file. Disk full or file in use? (",
          "take.avi: No such file or directory)"}, Left::Nothing},
        {"a read-only folder", readOnlyFolder, {}, During::Nothing, -1,
         {"Cannot create AVI file. Disk full or file in use? (", "take.avi: Permission denied)"},
         Left::Nothing, true},
        {"a disk that fills up", smallDisk, {}, During::Nothing, 1,
         {"Add Frame Error (", "take.avi: No space left on device)",
          "The frames written before it are kept in"}, Left::Whole},
        {"the unfinished file removed", plain, {}, During::RemoveUnfinished, 1,
         {"take.avi.unfinished: vanished during the recording"}, Left::Nothing},
        {"Ctrl-C", plain, {}, During::Interrupt, 128 + SIGINT,
         {"recording stopped by SIGINT; the frames so far are kept in "}, Left::Whole},
        {"SIGTERM", plain, {}, During::Terminate, 128 + SIGTERM,
         {"recording stopped by SIGTERM; the frames so far are kept in "}, Left::Whole},
        {"SIGKILL", plain, {}, During::Kill, -1, {}, Left::Unfinished},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = m_folder.path() / "case";
        fs::create_directories(dir);
        std::string skip;
        const fs::path file = c.prepare(dir, skip);
        if (file.empty()) {
            // Printed by hand, because GTEST_SKIP would return from the test and drop the
            // remaining cases.
            std::printf("[ SKIPPED  ] %s: %s\n", c.name, skip.c_str());
            fs::remove_all(dir);
            continue;
        }
        // Taken before the program runs, as the Same check compares against it.
        const fs::file_type before = typeOf(file);
        // Enough frames to act while it records, or to notice one that should not.
        const char* frames = c.during == During::RemoveUnfinished                     ? "60"
                             : c.during != During::Nothing || c.left == Left::Nothing ? "900000"
                                                                                      : "12";
        QStringList arguments{"--record",
                              "TFormMasterOpora",
                              QString::fromStdString(file.string()),
                              "--frames",
                              frames,
                              "--compressor",
                              "raw"};
        arguments += c.options;
        QProcess program;
        program.setWorkingDirectory(TM_PROGRAM_DIR);
        program.setProcessEnvironment(environment(c.asNobody));
        // setpriv replaces itself with the program, so the exit status and error output collected
        // below are the program's own.
        if (c.asNobody && ::geteuid() == 0)
            program.start("/usr/bin/setpriv", QStringList{"--reuid=65534", "--regid=65534",
                                                          "--clear-groups", TM_PROGRAM_PATH} +
                                                  arguments);
        else
            program.start(TM_PROGRAM_PATH, arguments);
        // Must stop the test here: a process that never started has the id 0, and `kill(0, ...)`
        // would signal the test's own process group.
        ASSERT_TRUE(program.waitForStarted(10000));

        const fs::path unfinished = file.string() + ".unfinished";
        if (c.during != During::Nothing) {
            EXPECT_TRUE(waitForFrames(unfinished));
            switch (c.during) {
            case During::RemoveUnfinished:
                // This takes away only the name. The program's open file goes on accepting frames,
                // so the loss can show up as late as the end of the recording.
                fs::remove(unfinished); // it records on to its end
                break;
            case During::Interrupt:
                ::kill(static_cast<pid_t>(program.processId()), SIGINT);
                break;
            case During::Terminate:
                ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
                break;
            case During::Kill:
                ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
                break;
            case During::Nothing:
                break;
            }
        }
        EXPECT_TRUE(program.waitForFinished(240000));
        const std::string errors =
            QString::fromLocal8Bit(program.readAllStandardError()).toStdString();
        // SIGKILL cannot be caught, so the process counts as crashed. SIGINT and SIGTERM are
        // expected to be handled: the program must exit normally with 128 + 2 = 130 or 128 + 15 =
        // 143.
        if (c.during == During::Kill) {
            EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
        } else {
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
            if (c.exitCode < 0)
                EXPECT_NE(program.exitCode(), 0) << errors;
            else
                EXPECT_EQ(program.exitCode(), c.exitCode) << errors;
        }
        for (const char* text : c.says)
            EXPECT_NE(errors.find(text), std::string::npos)
                << "missing \"" << text << "\" in: " << errors;

        switch (c.left) {
        case Left::Nothing:
            // Asks about the entry itself, so even a dangling link at FILE would count as
            // something left.
            EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
            break;
        case Left::OldFile: {
            std::ifstream old(file);
            std::string text;
            std::getline(old, text);
            EXPECT_EQ(text, "an earlier take");
            break;
        }
        case Left::Same:
            // Compares the kind of entry, not its contents.
            EXPECT_EQ(typeOf(file), before);
            break;
        case Left::Whole: {
            EXPECT_EQ(avi_probe::decodeErrors(file.string()), "decoded\n");
            const auto facts = avi_probe::probe(file.string());
            // A probe that found no frames may lack the key; "0" then fails the checks below with
            // a readable message, where `at` would throw.
            const std::string kept =
                facts.count("nb_read_frames") ? facts.at("nb_read_frames") : "0";
            if (c.exitCode == 0) {
                EXPECT_EQ(kept, "12");
            } else {
                // How many frames fit before the fault depends on disk and timing, so the file's
                // own count is looked up in the message: 3 frames need "take.avi (frames: 3)".
                EXPECT_GE(std::stoi(kept), 1) << errors;
                // The message's count is the file's.
                EXPECT_NE(errors.find("take.avi (frames: " + kept + ")"), std::string::npos)
                    << kept << " frames: " << errors;
            }
            break;
        }
        case Left::Unfinished:
            // A killed program gets no chance to finish or clean up, so the partial file keeps its
            // temporary name and FILE never appears.
            EXPECT_FALSE(fs::exists(file));
            EXPECT_TRUE(fs::exists(unfinished));
            break;
        }
        // Nothing unfinished is left but after a kill.
        if (c.left != Left::Unfinished) {
            EXPECT_FALSE(fs::exists(unfinished));
        }
        ::umount2((dir / "disk").c_str(), MNT_DETACH);
        ::chmod((dir / "read-only").c_str(), 0755);
        // The unmount and the mode change come first, as a mount point cannot be removed. In cases
        // without such folders both calls fail, and their results are ignored.
        fs::remove_all(dir);
    }
}

} // namespace
