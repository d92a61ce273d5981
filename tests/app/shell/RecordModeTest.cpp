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

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int exitCode = -1;
    QString errors;
    QString output;
};

// `libraryFolder`: searched first for shared libraries.
Outcome runProgram(const QStringList& arguments, bool withDisplay = true,
                   const QString& libraryFolder = {}) {
    QProcess program;
    program.setWorkingDirectory(TM_PROGRAM_DIR);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!withDisplay) {
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
    }
    if (!libraryFolder.isEmpty())
        environment.insert("LD_LIBRARY_PATH", libraryFolder);
    program.setProcessEnvironment(environment);
    program.start(TM_PROGRAM_PATH, arguments);
    EXPECT_TRUE(program.waitForStarted(10000));
    EXPECT_TRUE(program.waitForFinished(240000));
    return {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardError()),
            QString::fromLocal8Bit(program.readAllStandardOutput())};
}

class RecordMode : public ::testing::Test {
protected:
    QString file(const char* name) const { return m_folder.file(name); }
    TempFolder m_folder{"record-mode"};
    const fs::path& m_dir = m_folder.path();
};

TEST(RecordModeHelp, NeedsNoDisplayAndListsOptionsCompressorsAndWindows) {
    const Outcome help = runProgram({"--help"}, false);
    EXPECT_EQ(help.exitCode, 0) << help.errors.toStdString();
    for (const char* text : {"--record WINDOW FILE", "--frames N", "--motion NAME",
                             "--compressor NAME", "Compressors: ", " mjpeg", "raw",
                             "\nTFormMasterOpora: ", "\nTFormMehPerekl: ", "\nTFormTyagaPered: ",
                             "\nTFormMehPrivZad: ", "\nTFormPrivSCbol: pedal rotation\n"})
        EXPECT_TRUE(help.output.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(help.output.contains("TFormOpora")) << "it has no recorder";
}

// An install whose FFmpeg is broken: help still works and says why nothing
// can be recorded; a recording says so and leaves no file.
TEST_F(RecordMode, WithoutFfmpegHelpStillWorksAndARecordingSaysWhy) {
    const fs::path libraries = m_dir / "broken-libraries";
    fs::create_directories(libraries);
    std::ofstream(libraries / TM_SONAME_AVCODEC) << "not a library";
    const QString folder = QString::fromStdString(libraries.string());

    const Outcome help = runProgram({"--help"}, false, folder);
    EXPECT_EQ(help.exitCode, 0) << help.errors.toStdString();
    EXPECT_TRUE(help.output.contains("Compressors: none (FFmpeg cannot be loaded: "))
        << help.output.toStdString();
    EXPECT_TRUE(help.output.contains("\nTFormMasterOpora: ")) << help.output.toStdString();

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
    for (const char* window : {"TFormMasterOpora", "TFormPrivSCbol"}) {
        SCOPED_TRACE(window);
        const Outcome outcome =
            runProgram({"--record", window, file("lecture.avi"), "--frames", "30", "--overwrite"});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
        auto facts = avi_probe::probe(file("lecture.avi").toStdString());
        EXPECT_EQ(facts["codec_type"], "video");
        EXPECT_EQ(facts["codec_tag_string"], "MJPG");
        EXPECT_EQ(facts["r_frame_rate"], "25/1");
        EXPECT_EQ(facts["nb_read_frames"], "30");
        // The motion runs: the last frame is not the first.
        const auto hashes = avi_probe::frameHashes(file("lecture.avi").toStdString());
        ASSERT_EQ(hashes.size(), 30u);
        EXPECT_NE(hashes.front(), hashes.back());
    }
}

TEST_F(RecordMode, AnyFaultSaysWhyExitsNonZeroAndLeavesNoFile) {
    struct Case {
        const char* name;
        QStringList arguments; // the file comes after the window
        const char* message;
    };
    const Case cases[] = {
        {"unknown window", {"TFormNone"}, "unknown window TFormNone"},
        {"window without a recorder", {"TFormOpora"},
         "TFormOpora has no recorder; recording windows: "},
        {"unknown motion of the clutch drive", {"TFormPrivSCbol", "--motion", "dance"},
         "its motions: pedal rotation"},
        {"unknown motion", {"TFormMasterOpora", "--motion", "dance"}, "unknown motion dance"},
        {"unknown compressor", {"TFormMasterOpora", "--compressor", "nope"},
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
        EXPECT_FALSE(fs::exists(m_dir / "out.avi"));
    }
    // A folder that does not exist cannot take the file.
    const QString nowhere = file("missing/out.avi");
    const Outcome outcome = runProgram({"--record", "TFormMasterOpora", nowhere, "--frames", "5"});
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.errors.contains("transmission: ")) << outcome.errors.toStdString();
    EXPECT_FALSE(fs::exists(m_dir / "missing"));
}

} // namespace
