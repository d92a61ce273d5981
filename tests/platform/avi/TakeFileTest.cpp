// The file a take goes into: what happens to it, and to what stands at its
// name, when things change around it while it is written.

#include "platform/avi/TakeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, closed at the end of the statement, so the text is in the file before
// the caller's next step. Opening truncates, so an existing file is overwritten in place and stays
// the same file.
void write(const fs::path& path, const char* text) {
    std::ofstream(path) << text;
}

TEST(TakeFile, TheTakeGetsItsNameOnlyWhenKeptAndNothingElseIsLost) {
    const fs::path dir = fs::temp_directory_path() / ("take-file-" + std::to_string(::getpid()));
    struct Case {
        const char* name;
        bool replace;
        std::function<void(const fs::path& dir)> before; // around "take.avi"
        std::function<void(const fs::path& dir)> during; // while it is written
        const char* error;                               // what keep() says; nullptr: kept
        const char* takeText;       // take.avi afterwards; nullptr: nothing there
        std::set<std::string> left; // every name in the folder afterwards
    };
    // Both hooks are called in every case without a check, and an empty std::function would throw,
    // so a case that changes nothing still needs a callable.
    const auto noop = [](const fs::path&) {};
    const Case cases[] = {
        {"a new file", false, noop, noop, nullptr, "frames", {"take.avi"}},
        {"replacing an old file",
         true,
         [](const fs::path& d) { write(d / "take.avi", "old"); },
         noop,
         nullptr,
         "frames",
         {"take.avi"}},
        {"a file that appeared meanwhile is not replaced",
         false,
         noop,
         [](const fs::path& d) { write(d / "take.avi", "theirs"); },
         "appeared during the recording",
         "theirs",
         {"take.avi", "take.avi.unfinished"}},
        {"the unfinished file removed",
         false,
         noop,
         [](const fs::path& d) { fs::remove(d / "take.avi.unfinished"); },
         "take.avi.unfinished: vanished during the recording",
         nullptr,
         {}},
        {"the unfinished file replaced",
         false,
         noop,
         [](const fs::path& d) {
             // Writing into the unfinished file would leave it the same file. Renaming another one
             // over it puts a different file at that name, which keep() is expected to notice.
             write(d / "other", "theirs");
             fs::rename(d / "other", d / "take.avi.unfinished");
         },
         "take.avi.unfinished: was replaced during the recording",
         nullptr,
         {"take.avi.unfinished"}},
        {"a leftover of an earlier take stays",
         false,
         [](const fs::path& d) { write(d / "take.avi.unfinished", "crashed"); },
         noop,
         nullptr,
         "frames",
         {"take.avi", "take.avi.unfinished"}},
        {"a link replaces the file it leads to",
         true,
         [](const fs::path& d) {
             // The link's target sits in a subfolder, so the listing shows only "shared" beside
             // the link. This case must stay last: the checks after the loop read the folder it
             // leaves.
             fs::create_directories(d / "shared");
             write(d / "shared" / "real.avi", "old");
             fs::create_symlink(d / "shared" / "real.avi", d / "take.avi");
         },
         noop,
         nullptr,
         "frames",
         {"take.avi", "shared"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.before(dir);
        std::string error;
        {
            // The block ends the take's life before the folder is checked, so the expected names
            // include whatever its destructor does.
            avi::TakeFile take((dir / "take.avi").string(), c.replace);
            write(take.path(), "frames");
            c.during(dir);
            try {
                take.keep();
            } catch (const avi::TakeError& e) {
                error = e.what();
            }
        }
        if (c.error)
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        else
            EXPECT_EQ(error, "");
        // contents() returns an empty string for a file it can't open, so a missing take.avi shows
        // up as a mismatch. In the other branch symlink_status() looks at the name itself, so even
        // a dangling link there would fail the case.
        if (c.takeText)
            EXPECT_EQ(contents(dir / "take.avi"), c.takeText);
        else
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "take.avi")));
        std::set<std::string> left;
        for (const auto& entry : fs::directory_iterator(dir))
            left.insert(entry.path().filename().string());
        EXPECT_EQ(left, c.left);
    }
    // Through the link, the shared file took the frames and the link stays.
    EXPECT_TRUE(fs::is_symlink(dir / "take.avi"));
    EXPECT_EQ(contents(dir / "shared" / "real.avi"), "frames");
    fs::remove_all(dir);
}

TEST(TakeFile, WhatIsThereDecidesWhetherATakeMayStart) {
    const fs::path dir = fs::temp_directory_path() / ("take-start-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.avi");
    write(dir / "old.avi", "old");
    // The target is never created; making a symbolic link doesn't need it to exist.
    fs::create_symlink(dir / "nowhere", dir / "dangling.avi");
    struct Case {
        const char* name;
        bool replace;
        const char* error; // nullptr: it starts
    };
    const Case cases[] = {
        {"old.avi", false, "old.avi: exists"},
        {"old.avi", true, nullptr},
        {"folder.avi", true, "is a directory, not a file to replace"},
        {"dangling.avi", true, "is a symbolic link to nothing, not a file to replace"},
        {"missing/new.avi", false, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.replace ? " replace" : ""));
        try {
            avi::TakeFile take((dir / c.name).string(), c.replace);
            // Reached only when the constructor didn't throw, so a row that expected an error
            // fails here.
            EXPECT_EQ(c.error, nullptr);
            EXPECT_EQ(take.path(), (dir / c.name).string() + ".unfinished");
        } catch (const avi::TakeError& e) {
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        // A take never kept leaves nothing of its own.
        EXPECT_FALSE(fs::exists(dir / (std::string(c.name) + ".unfinished")));
    }
    // The second row opened old.avi for replacement but never called keep(), so its text must be
    // unchanged.
    EXPECT_EQ(contents(dir / "old.avi"), "old");
    fs::remove_all(dir);
}

} // namespace
