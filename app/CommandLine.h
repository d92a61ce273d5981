#pragma once

// The command line: nothing starts the program as usual; `--record` makes a
// video of one window's motion without dialogs (for lecture videos and tests);
// `--snapshot` draws one window's view into a PNG picture; `--help` lists the
// options, the containers with their compressors and every window's motions;
// `--version` names the version.
// Anything else is a usage error. Reading it needs no display.

#include "platform/avi/Compressors.h"

#include <string>

namespace app {

// Frames at the recording rate; --seconds counts in these.
constexpr long kFramesPerSecond = 25;
// Longest recording: ten hours.
constexpr long kMaxFrames = 10 * 3600 * kFramesPerSecond;
constexpr long kMaxSeconds = kMaxFrames / kFramesPerSecond;
// Largest picture side of --snapshot.
constexpr int kMaxSnapshotSide = 8192;

struct RecordRequest {
    std::string window; // class name, "TFormMasterOpora", ...
    std::string file;
    long frames = 250;
    std::string motion;     // one of the window's; empty: its first
    std::string compressor; // an FFmpeg encoder, or "raw" for full frames
    avi::Container container = avi::Container::Avi;
    bool overwrite = false; // an existing regular file may be replaced
};

struct SnapshotRequest {
    std::string window;
    std::string file;
    int width = 0; // 0: the viewer's size in the window
    int height = 0;
    std::string motion; // empty with seconds 0: the view at rest
    long seconds = 0;
};

struct CommandLine {
    enum class Kind { Program, Help, Version, Record, Snapshot, Invalid };
    Kind kind = Kind::Program;
    RecordRequest record;
    SnapshotRequest snapshot;
    std::string error; // Invalid: what is wrong
};

// Reads and checks the arguments against the windows' layouts and this
// FFmpeg's encoders.
CommandLine parseCommandLine(int argc, const char* const* argv);

// A plain decimal whole number from 1 to `max` (no sign, spaces or other
// characters), or 0 when the text is not one.
long parseCount(const std::string& text, long max);

std::string helpText();

// "transmission <version>", the build's project version.
std::string versionText();

} // namespace app
