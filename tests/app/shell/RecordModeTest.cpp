// The recording mode of the program, run as a teacher runs it: the whole
// program in its own process, its file read back with ffprobe.

#include "tests/support/AviProbe.h"
#include "tests/support/TempFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What a finished run leaves to check: its exit status, its standard error and its standard
// output.
struct Outcome {
    int exitCode = -1;
    QString errors;
    QString output;
};

// `libraryFolder`: searched first for shared libraries; `changes`: variables
// set, or removed when their value is empty.
Outcome runProgram(const QStringList& arguments, bool withDisplay = true,
                   const QString& libraryFolder = {},
                   const QList<QPair<QString, QString>>& changes = {}) {
    QProcess program;
    program.setWorkingDirectory(TM_PROGRAM_DIR);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables must go, since Qt could otherwise still reach the desktop through the other
    // one.
    if (!withDisplay) {
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
    }
    // Replaces an inherited search path instead of extending it. The loader still falls back to
    // the system's folders for libraries this one lacks.
    if (!libraryFolder.isEmpty())
        environment.insert("LD_LIBRARY_PATH", libraryFolder);
    // Applied last, so a change wins over everything set above: `DISPLAY` can be pointed at
    // another server even when `withDisplay` is true.
    for (const auto& [name, value] : changes) {
        if (value.isEmpty())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    program.setProcessEnvironment(environment);
    program.start(TM_PROGRAM_PATH, arguments);
    // Expectations and not assertions, since a function that returns a value cannot use the
    // latter. The caller gets an Outcome even after a failure.
    EXPECT_TRUE(program.waitForStarted(10000));
    EXPECT_TRUE(program.waitForFinished(240000));
    // QProcess buffers both streams while it waits, so they can be read whole after the end.
    return {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardError()),
            QString::fromLocal8Bit(program.readAllStandardOutput())};
}

// Every test gets a new, empty folder, so checks that a file is absent, or that the folder is
// empty, see nothing from other tests.
class RecordMode : public ::testing::Test {
protected:
    QString file(const char* name) const { return m_folder.file(name); }
    TempFolder m_folder{"record-mode"};
    // Refers into `m_folder`, which must therefore stay declared before it.
    const fs::path& m_dir = m_folder.path();
};

// Runs outside the fixture, as help writes no file.
TEST(RecordModeHelp, NeedsNoDisplayAndListsOptionsCompressorsAndWindows) {
    const Outcome help = runProgram({"--help"}, false);
    EXPECT_EQ(help.exitCode, 0) << help.errors.toStdString();
    // The leading line breaks pin a window's name to the start of its line. The last entry pins
    // the end too, so "pedal rotation" must be the only motion listed there.
    for (const char* text :
         {"--record WINDOW FILE", "--frames N", "--motion NAME", "--compressor NAME",
          "Compressors: ", " mjpeg", "raw", "\nTFormMasterOpora: ", "\nTFormMehPerekl: ",
          "\nTFormTyagaPered: ", "\nTFormMehPrivZad: ", "\nTFormPrivSCbol: pedal rotation\n"})
        EXPECT_TRUE(help.output.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(help.output.contains("\nTFormOpora: (--snapshot only)")) << "it has no recorder";
}

// An install whose FFmpeg is broken: help still works and says why nothing
// can be recorded; a recording says so and leaves no file.
TEST_F(RecordMode, WithoutFfmpegHelpStillWorksAndARecordingSaysWhy) {
    const fs::path libraries = m_dir / "broken-libraries";
    fs::create_directories(libraries);
    // The loader searches this folder first and meets a text file under the library's name, which
    // it cannot load.
    std::ofstream(libraries / TM_SONAME_AVCODEC) << "not a library";
    const QString folder = QString::fromStdString(libraries.string());

    // Run without a display as well, so help depends on neither of the two.
    const Outcome help = runProgram({"--help"}, false, folder);
    EXPECT_EQ(help.exitCode, 0) << help.errors.toStdString();
    EXPECT_TRUE(help.output.contains("Compressors: none (FFmpeg cannot be loaded: "))
        << help.output.toStdString();
    EXPECT_TRUE(help.output.contains("\nTFormMasterOpora: ")) << help.output.toStdString();

    // Run with a display, so the missing FFmpeg is the one thing that can stop the recording.
    const Outcome record = runProgram(
        {"--record", "TFormMasterOpora", file("none.avi"), "--frames", "3"}, true, folder);
    EXPECT_NE(record.exitCode, 0);
    EXPECT_TRUE(record.errors.contains("nothing can be recorded: FFmpeg cannot be loaded: "))
        << record.errors.toStdString();
    EXPECT_FALSE(fs::exists(m_dir / "none.avi"));
}

// The master support, and the clutch drive, the largest scene, whose flywheel
// turns while its pedal, the default motion, is pressed.
TEST_F(RecordMode, RecordsTheWindowsDefaultMotionIntoAFileFfprobeReadsWhole) {
    // Both windows record to the same file, which is why `--overwrite` is given: the second pass
    // finds the first one's recording.
    for (const char* window : {"TFormMasterOpora", "TFormPrivSCbol"}) {
        SCOPED_TRACE(window);
        const Outcome outcome =
            runProgram({"--record", window, file("lecture.avi"), "--frames", "30", "--overwrite"});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
        // Not const, because `[]` adds an empty entry for a missing key. A fact that was not
        // reported then fails its comparison as an empty string.
        auto facts = avi_probe::probe(file("lecture.avi").toStdString());
        EXPECT_EQ(facts["codec_type"], "video");
        EXPECT_EQ(facts["codec_tag_string"], "MJPG");
        EXPECT_EQ(facts["r_frame_rate"], "25/1");
        EXPECT_EQ(facts["nb_read_frames"], "30");
        // The motion runs: the last frame is not the first.
        const auto hashes = avi_probe::frameHashes(file("lecture.avi").toStdString());
        // Must hold before `front` and `back` are used, which an empty list does not allow.
        ASSERT_EQ(hashes.size(), 30u);
        EXPECT_NE(hashes.front(), hashes.back());
    }
}

TEST_F(RecordMode, AnyFaultSaysWhyExitsNonZeroAndLeavesNoFile) {
    // One bad command line and the text that has to appear in the error output.
    struct Case {
        const char* name;
        // For example, TFormPrivSCbol, --motion, dance becomes `--record TFormPrivSCbol out.avi
        // --motion dance`, with the file at its full path.
        QStringList arguments; // the file comes after the window
        const char* message;
    };
    const Case cases[] = {
        {"unknown window", {"TFormNone"}, "unknown window TFormNone"},
        {"window without a recorder",
         {"TFormOpora"},
         "TFormOpora has no recorder; recording windows: "},
        {"unknown motion of the clutch drive",
         {"TFormPrivSCbol", "--motion", "dance"},
         "its motions: pedal rotation"},
        {"unknown motion", {"TFormMasterOpora", "--motion", "dance"}, "unknown motion dance"},
        {"unknown compressor",
         {"TFormMasterOpora", "--compressor", "nope"},
         "unknown compressor nope"},
        {"no frames", {"TFormMasterOpora", "--frames", "0"}, "--frames needs a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList arguments{"--record", c.arguments.front(), file("out.avi")};
        arguments += c.arguments.mid(1);
        const Outcome outcome = runProgram(arguments);
        EXPECT_NE(outcome.exitCode, 0);
        EXPECT_TRUE(outcome.errors.contains(c.message)) << outcome.errors.toStdString();
        // All cases share this path, so the check after each one also shows that the next starts
        // without a file.
        EXPECT_FALSE(fs::exists(m_dir / "out.avi"));
    }
    // A folder that does not exist cannot take the file.
    const QString nowhere = file("missing/out.avi");
    const Outcome outcome = runProgram({"--record", "TFormMasterOpora", nowhere, "--frames", "5"});
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.errors.contains("transmission: ")) << outcome.errors.toStdString();
    EXPECT_FALSE(fs::exists(m_dir / "missing"));
}

// Share of frames that repeat the frame before them.
double repeatedShare(const std::vector<std::string>& hashes) {
    int repeats = 0;
    for (std::size_t i = 1; i < hashes.size(); ++i)
        repeats += hashes[i] == hashes[i - 1];
    // Fewer than two frames count as fully repeated, so such a recording can never pass an upper
    // limit. The test also keeps `size() - 1` from wrapping around on an empty list and from being
    // zero as a divisor.
    return hashes.size() > 1 ? static_cast<double>(repeats) / (hashes.size() - 1) : 1.0;
}

// Binary, so no byte is changed. A file that cannot be opened gives an empty string, which then
// fails the checks on its content.
std::string readAll(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The drive axle's gear train turns without pause: in every container each
// recorded frame moves it on by 1/25 s of its motion, so no frame repeats, and
// every player reads the file whole.
TEST_F(RecordMode, EachContainerPlaysEverywhereAtTheMotionsOwnPace) {
    // One container and codec pair. The file's extension chooses the container, and the names to
    // expect are written as ffprobe reports them.
    struct Case {
        const char* file;
        const char* compressor; // empty: the container's default
        const char* codec;
        const char* pixelFormat;
        const char* profile; // empty: not checked
    };
    const Case cases[] = {
        {"axle.mp4", "", "h264", "yuv420p", "High"},
        {"axle.webm", "", "vp9", "yuv420p", ""},
        {"axle.avi", "", "mjpeg", "yuvj420p", ""},
        {"axle-h264.avi", "libx264", "h264", "yuv420p", "High"},
        {"axle-divx.avi", "mpeg4", "mpeg4", "yuv420p", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QStringList arguments{"--record", "TFormMost103", file(c.file), "--seconds", "2"};
        // Looks at the first character: an empty literal is not a null pointer, and its first
        // character is the terminating zero.
        if (*c.compressor)
            arguments += {"--compressor", c.compressor};
        const Outcome outcome = runProgram(arguments);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
        const std::string path = file(c.file).toStdString();
        auto facts = avi_probe::probe(path);
        EXPECT_EQ(facts["codec_name"], c.codec);
        EXPECT_EQ(facts["pix_fmt"], c.pixelFormat);
        if (*c.profile) {
            EXPECT_EQ(facts["profile"], c.profile);
        }
        EXPECT_EQ(facts["r_frame_rate"], "25/1");
        EXPECT_EQ(facts["nb_read_frames"], "50") << "2 s at 25 frames a second";
        EXPECT_EQ(avi_probe::decodeErrors(path), "decoded\n");
        // A second decoder, independent of FFmpeg, has to accept the file too.
        EXPECT_TRUE(avi_probe::gstreamerDecodes(path));
        const auto hashes = avi_probe::frameHashes(path);
        ASSERT_EQ(hashes.size(), 50u);
        EXPECT_LT(repeatedShare(hashes), 0.05);
    }
    // The index comes first, so a browser plays the file while loading it.
    const std::string mp4 = readAll(file("axle.mp4"));
    // `moov` is the box that holds the index and `mdat` the one with the frames, so their
    // positions tell which a player receives first.
    ASSERT_NE(mp4.find("moov"), std::string::npos);
    EXPECT_LT(mp4.find("moov"), mp4.find("mdat"));
}

TEST_F(RecordMode, UsageErrorsEndWithTheHintAndStatusTwoBeforeAnyWindow) {
    // In turn: a misspelt option, a number beyond 64 bits (the largest is about 1.8e19), a number
    // with a leading space, an empty compressor name, and a codec that does not go with the
    // container.
    const QStringList lines[] = {
        {"--recrod", "TFormMasterOpora", file("a.avi")},
        {"--record", "TFormMasterOpora", file("a.avi"), "--frames", "99999999999999999999"},
        {"--record", "TFormMasterOpora", file("a.avi"), "--frames", " 7"},
        {"--record", "TFormMasterOpora", file("a.avi"), "--compressor", ""},
        {"--record", "TFormMasterOpora", file("a.mp4"), "--compressor", "mjpeg"},
    };
    for (const QStringList& line : lines) {
        SCOPED_TRACE(line.join(' ').toStdString());
        // With no display, status 2 and the usage hint can only come from a check made before one
        // is needed.
        const Outcome outcome = runProgram(line, false);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_TRUE(outcome.errors.endsWith("(see transmission --help)\n"))
            << outcome.errors.toStdString();
        // A single line break, found at the end by the check above, means the whole message is one
        // line.
        EXPECT_EQ(outcome.errors.count('\n'), 1);
    }
    // One look after the loop covers all five lines, none of which may have left a file.
    EXPECT_TRUE(fs::is_empty(m_dir));
    // Help that cannot be written is a failure.
    const std::string status = avi_probe::run(std::string("'") + TM_PROGRAM_PATH +
                                              "' --help > /dev/full 2>/dev/null; echo $?");
    EXPECT_NE(status, "0\n");
}

// Without a display the modes that write files start their own virtual X
// server, or, where none is installed, say what to run and leave nothing; the
// program itself says in one line that it needs a display.
TEST_F(RecordMode, WithoutADisplayItRecordsOnAVirtualOneOrSaysWhatToRun) {
    const Outcome recorded =
        runProgram({"--record", "TFormMasterOpora", file("headless.mp4"), "--frames", "10"}, false);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.errors.toStdString();
    EXPECT_EQ(avi_probe::probe(file("headless.mp4").toStdString())["nb_read_frames"], "10");

    const fs::path bin = m_dir / "bin-without-xvfb";
    fs::create_directories(bin);
    // An empty folder as the whole `PATH` hides an installed Xvfb from the program.
    const QList<QPair<QString, QString>> noXvfb{{"PATH", QString::fromStdString(bin.string())}};
    const Outcome refused = runProgram(
        {"--record", "TFormMasterOpora", file("none.avi"), "--frames", "10"}, false, {}, noXvfb);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.errors.contains("xvfb-run -a transmission --record TFormMasterOpora"))
        << refused.errors.toStdString();
    // A snapshot writes a file as well, so it must give the same advice as a recording.
    const Outcome still =
        runProgram({"--snapshot", "TFormMost103", file("none.png")}, false, {}, noXvfb);
    EXPECT_EQ(still.exitCode, 1);
    EXPECT_TRUE(still.errors.contains("xvfb-run -a")) << still.errors.toStdString();

    const Outcome program = runProgram({}, false);
    EXPECT_EQ(program.exitCode, 1);
    // Compared whole, so not one further line from Qt or the program may reach the error output.
    EXPECT_EQ(program.errors, "transmission: no display (DISPLAY is not set): the program's "
                              "windows need a desktop session\n");

    // The display stays available here, so the refusal has to come from Qt's offscreen platform
    // and not from a missing server.
    const QList<QPair<QString, QString>> offscreen{{"QT_QPA_PLATFORM", "offscreen"}};
    const Outcome noWindows = runProgram(
        {"--record", "TFormMasterOpora", file("none.avi"), "--frames", "10"}, true, {}, offscreen);
    EXPECT_EQ(noWindows.exitCode, 1);
    EXPECT_TRUE(noWindows.errors.contains("draws no OpenGL windows"))
        << noWindows.errors.toStdString();

    // A display number with no server expected behind it: the variable is set, but connecting
    // fails, which calls for a different message from the unset one.
    const QList<QPair<QString, QString>> deadDisplay{{"DISPLAY", ":4321"}};
    const Outcome dead = runProgram({}, true, {}, deadDisplay);
    EXPECT_EQ(dead.exitCode, 1);
    EXPECT_EQ(dead.errors, "transmission: cannot open the display ':4321'\n");
    // The refused and the offscreen recording both named this file, so one check at the end serves
    // both.
    EXPECT_FALSE(fs::exists(m_dir / "none.avi"));
    EXPECT_FALSE(fs::exists(m_dir / "none.png"));
}

// PNG's own header: width and height, big-endian, after the signature and
// the IHDR chunk's length and name.
std::pair<int, int> pngSize(const std::string& bytes) {
    // 24 bytes are the signature (8), the chunk's length and name (4 each), the width and the
    // height (4 each). The letters PNG start at the second byte. Anything else gives 0 by 0, which
    // fails every size check.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    // The casts stop bytes of 0x80 and above from turning negative. A height of 900 is stored as
    // 00 00 03 84: 3 * 256 + 132. The four bytes read must lie inside the length checked above.
    const auto at = [&](std::size_t i) {
        return (static_cast<unsigned char>(bytes[i]) << 24) |
               (static_cast<unsigned char>(bytes[i + 1]) << 16) |
               (static_cast<unsigned char>(bytes[i + 2]) << 8) |
               static_cast<unsigned char>(bytes[i + 3]);
    };
    return {static_cast<int>(at(16)), static_cast<int>(at(20))};
}

TEST_F(RecordMode, SnapshotDrawsTheViewAtTheAskedSizeAfterTheMotionRan) {
    // The number is both the motion's running time and the file's name, giving `1.png` and
    // `3.png`.
    for (const char* seconds : {"1", "3"}) {
        const Outcome outcome =
            runProgram({"--snapshot", "TFormMost103", file(seconds) + ".png", "--size", "1600x900",
                        "--motion", "train", "--seconds", seconds});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
    }
    const std::string one = readAll(file("1.png")), three = readAll(file("3.png"));
    EXPECT_EQ(pngSize(one), std::make_pair(1600, 900));
    EXPECT_NE(one, three) << "the gear train turned between 1 s and 3 s";
    EXPECT_GT(one.size(), 20'000u) << "a drawn mechanism, not a plain background";

    // A window that cannot be recorded can still be drawn, here without a display and without
    // `--size`.
    const Outcome at = runProgram({"--snapshot", "TFormOpora", file("opora.png")}, false);
    ASSERT_EQ(at.exitCode, 0) << at.errors.toStdString();
    EXPECT_GT(pngSize(readAll(file("opora.png"))).first, 100) << "the viewer's own size";
}

} // namespace
