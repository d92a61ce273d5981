#pragma once

// The command line: nothing starts the program as usual; `--record` makes an
// AVI file of one window's motion without dialogs (for lecture videos and
// tests); `--help` lists the options, the compressors and every recording
// window's motions; `--version` names the version. Reading it needs no display.

#include <string>

namespace app {

struct RecordRequest {
    std::string window;          // class name, "TFormMasterOpora", ...
    std::string file;
    long frames = 250;
    std::string motion;          // one of the window's; empty: its first
    std::string compressor = "mjpeg"; // an FFmpeg encoder, or "raw" for full frames
    bool overwrite = false;           // an existing regular file may be replaced
};

struct CommandLine {
    enum class Kind { Program, Help, Version, Record, Invalid };
    Kind kind = Kind::Program;
    RecordRequest record;
    std::string error; // Invalid: what is wrong
};

// Reads and checks the arguments against the windows' layouts and this
// FFmpeg's encoders.
CommandLine parseCommandLine(int argc, const char* const* argv);

std::string helpText();

// "transmission <version>", the build's project version.
std::string versionText();

} // namespace app
