#include "app/CommandLine.h"

#include "mechanisms/layouts/AllLayouts.h"
#include "platform/avi/Compressors.h"
#include "viewer/ModelFolder.h"

#include <cstdlib>
#include <string_view>

namespace app {

namespace {

constexpr std::string_view kRaw = "raw";

std::string compressorNames() {
    const std::string problem = avi::ffmpegProblem();
    if (!problem.empty())
        return "none (" + problem + ")";
    std::string names;
    for (const avi::Compressor& c : avi::availableCompressors())
        names += std::string(names.empty() ? "" : " ") + (*c.encoder ? c.encoder : kRaw.data());
    return names;
}

const viewer::FrameLayout* findWindow(std::string_view className) {
    for (const mechanisms::WindowLayout& w : mechanisms::kAllLayouts)
        if (className == w.frame->className)
            return w.frame;
    return nullptr;
}

std::string motionNames(const viewer::FrameLayout& window) {
    std::string names;
    for (const viewer::RecordMotion& m : window.recordMotions)
        names += std::string(names.empty() ? "" : " ") + m.name;
    return names;
}

std::string recordingWindows() {
    std::string names;
    for (const mechanisms::WindowLayout& w : mechanisms::kAllLayouts)
        if (w.frame->hasRecorder)
            names += std::string(names.empty() ? "" : " ") + w.frame->className;
    return names;
}

// The request's own faults, or nothing.
std::string check(RecordRequest& r) {
    const viewer::FrameLayout* window = findWindow(r.window);
    if (!window)
        return "unknown window " + r.window + "; recording windows: " + recordingWindows();
    if (!window->hasRecorder)
        return r.window + " has no recorder; recording windows: " + recordingWindows();
    if (window->recordMotions.empty())
        return r.window + " has no motions to record yet";
    if (r.motion.empty()) {
        r.motion = window->recordMotions.front().name;
    } else {
        bool found = false;
        for (const viewer::RecordMotion& m : window->recordMotions)
            found = found || r.motion == m.name;
        if (!found)
            return "unknown motion " + r.motion + " of " + r.window + "; its motions: " +
                   motionNames(*window);
    }
    if (r.frames <= 0)
        return "--frames needs a whole number above 0";
    const std::string encoder = r.compressor == kRaw ? std::string() : r.compressor;
    if (const std::string problem = avi::ffmpegProblem(); !problem.empty())
        return "nothing can be recorded: " + problem;
    if (!avi::isAvailable(encoder))
        return "unknown compressor " + r.compressor + "; compressors: " + compressorNames();
    return {};
}

} // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    if (argc < 2)
        return line;
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h") {
        line.kind = CommandLine::Kind::Help;
        return line;
    }
    if (first == "--version") {
        line.kind = CommandLine::Kind::Version;
        return line;
    }
    if (first != "--record")
        return line; // the toolkit's own options, if any
    line.kind = CommandLine::Kind::Invalid;
    if (argc < 4) {
        line.error = "--record needs a window and a file";
        return line;
    }
    RecordRequest& r = line.record;
    r.window = argv[2];
    r.file = argv[3];
    for (int i = 4; i < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--overwrite") { // a flag: no value follows
            r.overwrite = true;
            --i;
            continue;
        }
        if (i + 1 >= argc) {
            line.error = std::string(option) + " needs a value";
            return line;
        }
        const char* value = argv[i + 1];
        if (option == "--frames") {
            char* end = nullptr;
            r.frames = std::strtol(value, &end, 10);
            if (end == value || *end != '\0')
                r.frames = 0;
        } else if (option == "--motion") {
            r.motion = value;
        } else if (option == "--compressor") {
            r.compressor = value;
        } else {
            line.error = "unknown option " + std::string(option);
            return line;
        }
    }
    line.error = check(r);
    if (line.error.empty())
        line.kind = CommandLine::Kind::Record;
    return line;
}

std::string helpText() {
    std::string text =
        "Usage: transmission                  the program with its windows\n"
        "       transmission --record WINDOW FILE [--frames N] [--motion NAME] "
        "[--compressor NAME] [--overwrite]\n"
        "       transmission --help | --version\n"
        "\n"
        "--record opens WINDOW at its layout size, starts one of its motions and records\n"
        "its view into the AVI file FILE without dialogs, then ends.\n"
        "  --frames N         frames to record (default 250)\n"
        "  --motion NAME      the motion to start (default: the window's first)\n"
        "  --compressor NAME  raw for full frames, or an FFmpeg encoder (default mjpeg)\n"
        "  --overwrite        replace FILE when it exists (only a regular file is ever\n"
        "                     replaced). The frames go to FILE.unfinished, which becomes\n"
        "                     FILE when complete; Ctrl-C or SIGTERM ends the recording\n"
        "                     and keeps the frames so far (exit status non-zero)\n"
        "\n" + viewer::modelFolderHelp() + "\n"
        "\n"
        "Compressors: " +
        compressorNames() +
        "\n"
        "\n"
        "Recording windows and their motions, the first the default:\n";
    for (const mechanisms::WindowLayout& w : mechanisms::kAllLayouts)
        if (w.frame->hasRecorder)
            text += std::string(w.frame->className) + ":" +
                    (w.frame->recordMotions.empty() ? "" : " ") + motionNames(*w.frame) + "\n";
    return text;
}

std::string versionText() { return "transmission " TM_VERSION "\n"; }

} // namespace app
