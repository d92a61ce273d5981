/*
 * Turns the program's arguments into a checked CommandLine and writes the help and version texts.
 * parseCommandLine picks the mode from the first argument, reads the window and file after it,
 * then hands the rest to the parser of that mode. The helpers report failure as a message and
 * success as an empty string, so each parser stops at the first problem and passes its text up.
 * Windows, motions and compressors come from the same tables for checking, for error messages and
 * for help, which keeps the three in step.
 */
#include "app/CommandLine.h"

#include "mechanisms/RecordMotions.h"
#include "mechanisms/layouts/AllLayouts.h"
#include "platform/avi/Compressors.h"
#include "viewer/core/ModelFolder.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

namespace {

constexpr std::string_view kRaw = "raw";

// When FFmpeg cannot be used, the reason takes the place of the list, so callers can print the
// result as it is.
std::string compressorNames() {
    const std::string problem = avi::ffmpegProblem();
    if (!problem.empty())
        return "none (" + problem + ")";
    std::string names;
    // A separator goes before each name except the first. Full frames have an empty encoder name
    // and are shown as "raw", the word the user types.
    for (const avi::Compressor& c : avi::availableCompressors())
        names += std::string(names.empty() ? "" : " ") + (*c.encoder ? c.encoder : kRaw.data());
    return names;
}

// Matches the exact class name, case included; null means there is no such window, and callers
// must test for it.
const viewer::FrameLayout* findWindow(std::string_view className) {
    for (const mechanisms::WindowLayout& w : mechanisms::kAllLayouts)
        if (className == w.frame->className)
            return w.frame;
    return nullptr;
}

std::string motionNames(const viewer::FrameLayout& window) {
    std::string names;
    for (const viewer::RecordMotion& m : mechanisms::recordMotions(window))
        names += std::string(names.empty() ? "" : " ") + m.name;
    return names;
}

std::string allWindows() {
    std::string names;
    for (const mechanisms::WindowLayout& w : mechanisms::kAllLayouts)
        names += std::string(names.empty() ? "" : " ") + w.frame->className;
    return names;
}

std::string recordingWindows() {
    std::string names;
    for (const mechanisms::WindowLayout& w : mechanisms::kAllLayouts)
        if (w.frame->hasRecorder)
            names += std::string(names.empty() ? "" : " ") + w.frame->className;
    return names;
}

// The window's motion `name`, or its first when `name` is empty; an error
// message when it has none of that name.
std::string pickMotion(const viewer::FrameLayout& window, std::string& name) {
    // Checked first because front() on an empty list is undefined.
    if (mechanisms::recordMotions(window).empty())
        return std::string(window.className) + " has no motions";
    if (name.empty()) {
        // The default is written back into the caller's request, so after success the name is a
        // real motion of this window.
        name = mechanisms::recordMotions(window).front().name;
        return {};
    }
    for (const viewer::RecordMotion& m : mechanisms::recordMotions(window))
        if (name == m.name)
            return {};
    return "unknown motion " + name + " of " + window.className +
           "; its motions: " + motionNames(window);
}

// Lists what the container can take here, for the message that refuses a compressor; an empty list
// becomes words so that the sentence still reads.
std::string containerList(avi::Container container) {
    std::string names;
    for (const avi::Compressor& c : avi::availableCompressors(container))
        names += std::string(names.empty() ? "" : " ") + (*c.encoder ? c.encoder : kRaw.data());
    return names.empty() ? std::string("none in this FFmpeg") : names;
}

// The compressor named for the file's container, or the container's default.
std::string pickCompressor(RecordRequest& r) {
    const std::string ext = avi::extensionOf(r.container);
    // Tested before the name, so that an unusable FFmpeg is reported as such and not as an unknown
    // compressor.
    if (const std::string problem = avi::ffmpegProblem(); !problem.empty())
        return "nothing can be recorded: " + problem;
    // No choice was given, so the container's default is stored in the request; an empty default
    // means that nothing here can write this container.
    if (r.compressor.empty()) {
        r.compressor = avi::defaultEncoder(r.container);
        if (r.compressor.empty())
            return "this FFmpeg has no compressor for " + ext + " files";
        return {};
    }
    // The tables know full frames by an empty encoder name, so "raw" is translated for the lookups
    // only; the request keeps the user's word.
    const std::string encoder = r.compressor == kRaw ? std::string() : r.compressor;
    const avi::Compressor* known = avi::findCompressor(encoder);
    // The name must be found and also be available in this FFmpeg; both failures give the same
    // message. The null test also protects the dereference below.
    if (!known || !avi::isAvailable(encoder))
        return "unknown compressor " + r.compressor + "; compressors: " + compressorNames();
    if (!avi::fits(*known, r.container))
        return "a " + ext + " file cannot hold " + r.compressor + "; " + ext +
               " takes: " + containerList(r.container);
    return {};
}

// The options after the two words that follow the mode, each with its value.
struct Options {
    // Pairs in the order given, with no option twice; a flag is stored with an empty value.
    std::vector<std::pair<std::string, std::string>> given;
    std::string error;

    // The pointer leads into the list and is valid only while this object lives unchanged. Null
    // means the option is absent, so a flag is tested by the pointer and not by its text.
    const std::string* find(std::string_view name) const {
        for (const auto& [option, value] : given)
            if (option == name)
                return &value;
        return nullptr;
    }
};

// `flags` take no value.
Options readOptions(int argc, const char* const* argv, int first,
                    std::initializer_list<std::string_view> allowed,
                    std::initializer_list<std::string_view> flags = {}) {
    Options options;
    // Each step covers an option and its value. The first problem ends the scan, and callers must
    // look at the error before using the options.
    for (int i = first; i < argc; i += 2) {
        const std::string option = argv[i];
        const bool isFlag = std::find(flags.begin(), flags.end(), option) != flags.end();
        if (!isFlag && std::find(allowed.begin(), allowed.end(), option) == allowed.end()) {
            options.error = (option.starts_with("-") ? "unknown option " : "unexpected argument ") +
                            ("'" + option + "'");
            return options;
        }
        if (options.find(option)) {
            options.error = option + " is given twice";
            return options;
        }
        if (isFlag) {
            options.given.emplace_back(option, "");
            // A flag fills one place and not two: at i = 4 this gives 3, and the loop's step of 2
            // then lands on 5, the next option.
            --i;
            continue;
        }
        const std::string value = i + 1 < argc ? argv[i + 1] : "";
        // Empty also stands for a missing last argument. Refusing a leading "--" makes "--motion
        // --frames 50" complain about --motion instead of taking "--frames" as the motion's name.
        if (value.empty() || value.starts_with("--")) {
            options.error = option + " needs a value";
            return options;
        }
        options.given.emplace_back(option, value);
    }
    return options;
}

// WINDOW and FILE after the mode's option; false with the error set when missing.
bool readWindowAndFile(int argc, const char* const* argv, std::string& window, std::string& file,
                       CommandLine& line) {
    // Needs argc of at least 2, which parseCommandLine has already made sure of.
    const std::string mode = argv[1];
    for (int i = 2; i < 4; ++i) {
        // The bound is tested first, so argv[i] is read only when it exists. An option in place of
        // the window or the file counts as missing.
        if (i >= argc || !*argv[i] || std::string_view(argv[i]).starts_with("--")) {
            line.error = mode + " needs a window and a file";
            return false;
        }
    }
    window = argv[2];
    file = argv[3];
    return true;
}

std::string countError(const std::string& option, long max) {
    return option + " needs a whole number from 1 to " + std::to_string(max);
}

// --frames or --seconds into a frame count.
std::string readLength(const Options& options, long& frames) {
    // With neither option the frame count is left untouched, so the request's default stays.
    const std::string* framesText = options.find("--frames");
    const std::string* secondsText = options.find("--seconds");
    if (framesText && secondsText)
        return "give --frames or --seconds, not both";
    if (framesText) {
        // parseCount answers 0 for bad text, and 0 is never a valid length, so it doubles as the
        // failure mark.
        frames = parseCount(*framesText, kMaxFrames);
        return frames ? std::string() : countError("--frames", kMaxFrames);
    }
    if (secondsText) {
        const long seconds = parseCount(*secondsText, kMaxSeconds);
        // For example, --seconds 10 gives 10 * 25 = 250 frames. The limit of 36000 seconds gives
        // 900000, exactly kMaxFrames, so both options share one upper bound.
        frames = seconds * kFramesPerSecond;
        return seconds ? std::string() : countError("--seconds", kMaxSeconds);
    }
    return {};
}

// Sets `window` for the checks that follow; it may be used only when the returned message is
// empty, since an unknown name leaves it null.
std::string checkWindow(const std::string& name, bool needsRecorder,
                        const viewer::FrameLayout*& window) {
    window = findWindow(name);
    if (!window)
        return "unknown window " + name + "; " +
               (needsRecorder ? "recording windows: " + recordingWindows()
                              : "windows: " + allWindows());
    if (needsRecorder && !window->hasRecorder)
        return name + " has no recorder; recording windows: " + recordingWindows();
    return {};
}

// The order matters: the motion check needs the window that checkWindow found, and the compressor
// check needs the container taken from the file's name.
std::string parseRecord(int argc, const char* const* argv, RecordRequest& r) {
    const Options options = readOptions(
        argc, argv, 4, {"--frames", "--seconds", "--motion", "--compressor"}, {"--overwrite"});
    if (!options.error.empty())
        return options.error;
    r.overwrite = options.find("--overwrite") != nullptr;
    const viewer::FrameLayout* window = nullptr;
    if (std::string e = checkWindow(r.window, true, window); !e.empty())
        return e;
    if (const std::string* motion = options.find("--motion"))
        r.motion = *motion;
    if (std::string e = pickMotion(*window, r.motion); !e.empty())
        return e;
    if (std::string e = readLength(options, r.frames); !e.empty())
        return e;
    const std::optional<avi::Container> container = avi::containerOf(r.file);
    if (!container)
        return "FILE must end in .avi, .mp4 or .webm: " + r.file;
    r.container = *container;
    if (const std::string* compressor = options.find("--compressor"))
        r.compressor = *compressor;
    return pickCompressor(r);
}

// "WxH", each side from 1 to the largest.
bool parseSize(const std::string& text, int& width, int& height) {
    // Splits at the first small x: "800x600" gives 800 and 600. In "800x600x2" the second part is
    // "600x2", which parseCount turns into 0, so the text is refused, as is "800x" with its empty
    // side.
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    width = static_cast<int>(parseCount(text.substr(0, x), kMaxSnapshotSide));
    height = static_cast<int>(parseCount(text.substr(x + 1), kMaxSnapshotSide));
    return width > 0 && height > 0;
}

std::string parseSnapshot(int argc, const char* const* argv, SnapshotRequest& r) {
    const Options options = readOptions(argc, argv, 4, {"--size", "--motion", "--seconds"});
    if (!options.error.empty())
        return options.error;
    const viewer::FrameLayout* window = nullptr;
    if (std::string e = checkWindow(r.window, false, window); !e.empty())
        return e;
    // Only these two spellings are accepted; a mixed one such as ".Png" is refused.
    if (!r.file.ends_with(".png") && !r.file.ends_with(".PNG"))
        return "FILE must end in .png: " + r.file;
    // Without --size both sides stay 0, which stands for the viewer's own size.
    if (const std::string* size = options.find("--size");
        size && !parseSize(*size, r.width, r.height))
        return "--size needs WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxSnapshotSide);
    const std::string* motion = options.find("--motion");
    const std::string* seconds = options.find("--seconds");
    if (motion && !seconds)
        return "--motion needs --seconds: how long the motion runs";
    // --seconds alone runs the window's first motion. Without it pickMotion is skipped, so a
    // window that has no motions can still be drawn at rest.
    if (seconds) {
        r.seconds = parseCount(*seconds, kMaxSeconds);
        if (!r.seconds)
            return countError("--seconds", kMaxSeconds);
        if (motion)
            r.motion = *motion;
        if (std::string e = pickMotion(*window, r.motion); !e.empty())
            return e;
    }
    return {};
}

} // namespace

long parseCount(const std::string& text, long max) {
    // Twelve digits at most keep the value below 10^12, which a 64-bit long holds, so the sum
    // cannot overflow before it is compared with the limit.
    if (text.empty() || text.size() > 12)
        return 0;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        // Shifts the earlier digits up by one place: "250" goes through 2, 25 and 250. Leading
        // zeros do no harm, so "007" is 7.
        value = value * 10 + (c - '0');
    }
    // A text of "0" also ends as 0 and so counts as invalid, which fits a range that starts at 1.
    return value <= max ? value : 0;
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    // No arguments leave the default kind, Program.
    if (argc < 2)
        return line;
    const std::string first = argv[1];
    // Invalid is assumed until a branch has checked everything, so an early return with an error
    // needs no further step.
    line.kind = CommandLine::Kind::Invalid;
    // Options that stand alone.
    if (first == "--help" || first == "-h" || first == "--version") {
        if (argc > 2)
            line.error = first + " takes nothing after it";
        else
            line.kind = first == "--version" ? CommandLine::Kind::Version : CommandLine::Kind::Help;
        return line;
    }
    if (first == "--record") {
        // When this fails it has set the error itself, the mode's parser is skipped and the kind
        // stays Invalid.
        if (readWindowAndFile(argc, argv, line.record.window, line.record.file, line))
            line.error = parseRecord(argc, argv, line.record);
        if (line.error.empty())
            line.kind = CommandLine::Kind::Record;
        return line;
    }
    if (first == "--snapshot") {
        if (readWindowAndFile(argc, argv, line.snapshot.window, line.snapshot.file, line))
            line.error = parseSnapshot(argc, argv, line.snapshot);
        if (line.error.empty())
            line.kind = CommandLine::Kind::Snapshot;
        return line;
    }
    line.error =
        (first.starts_with("-") ? "unknown option " : "unexpected argument ") + ("'" + first + "'");
    return line;
}

// The limits, compressors and motions are filled in at run time from the constants and tables the
// parser checks against. An FFmpeg problem is printed in its place and the rest of the help still
// appears.
std::string helpText() {
    std::string text =
        "Usage: transmission                  the program with its windows\n"
        "       transmission --record WINDOW FILE [--frames N | --seconds S] [--motion NAME]\n"
        "                    [--compressor NAME] [--overwrite]\n"
        "       transmission --snapshot WINDOW FILE.png [--size WxH] [--motion NAME --seconds S]\n"
        "       transmission --help | --version\n"
        "\n"
        "--record opens WINDOW at its layout size, starts one of its motions and records\n"
        "its view into FILE without dialogs, then ends. Each frame moves the motion on by\n"
        "1/25 s, so the video plays at the speed the window shows it.\n"
        "  --frames N         frames to record, 1 to " +
        std::to_string(kMaxFrames) +
        " (default 250)\n"
        "  --seconds S        or seconds to record, 1 to " +
        std::to_string(kMaxSeconds) +
        ": 25 frames each\n"
        "  --motion NAME      the motion to start (default: the window's first)\n"
        "  --compressor NAME  raw for full frames, or an FFmpeg encoder; it must suit FILE\n"
        "  --overwrite        replace FILE when it exists (only a regular file is ever\n"
        "                     replaced). The frames go to FILE.unfinished, which becomes\n"
        "                     FILE when complete; Ctrl-C or SIGTERM ends the recording\n"
        "                     and keeps the frames so far (exit status non-zero)\n"
        "\n"
        "FILE's extension chooses the container; the compressors each takes, the first\n"
        "the default:\n";
    if (const std::string problem = avi::ffmpegProblem(); !problem.empty()) {
        text += "Compressors: none (" + problem + ")\n";
    } else {
        for (avi::Container c : {avi::Container::Avi, avi::Container::Mp4, avi::Container::WebM}) {
            const std::string preferred = avi::defaultEncoder(c);
            // The default goes first, as the heading promises, and the loop then skips it so that
            // it is not listed twice.
            std::string names = preferred;
            for (const avi::Compressor& k : avi::availableCompressors(c))
                if (k.encoder != preferred)
                    names += " " + std::string(*k.encoder ? k.encoder : kRaw.data());
            text += "  " + std::string(avi::extensionOf(c)) +
                    (c == avi::Container::WebM ? "  " : "   ") +
                    (names.empty() ? "none in this FFmpeg" : names) + "\n";
        }
        text += "Compressors: " + compressorNames() + "\n";
    }
    text += "\n"
            "--snapshot draws WINDOW's view off screen into the PNG picture FILE, at the\n"
            "viewer's size in the window or WxH (each side up to " +
            std::to_string(kMaxSnapshotSide) +
            "), after the motion ran S seconds.\n"
            "\n"
            "Windows and their motions, the first the default:\n";
    // Two passes over one table put the windows that can record before those that only --snapshot
    // accepts. The space after the colon is added only when motions follow.
    for (const mechanisms::WindowLayout& w : mechanisms::kAllLayouts)
        if (w.frame->hasRecorder)
            text += std::string(w.frame->className) + ":" +
                    (mechanisms::recordMotions(*w.frame).empty() ? "" : " ") +
                    motionNames(*w.frame) + "\n";
    for (const mechanisms::WindowLayout& w : mechanisms::kAllLayouts)
        if (!w.frame->hasRecorder)
            text += std::string(w.frame->className) + ": (--snapshot only)" +
                    (mechanisms::recordMotions(*w.frame).empty() ? "" : " ") +
                    motionNames(*w.frame) + "\n";
    text += "\n" + viewer::modelFolderHelp() + "\n";
    return text;
}

std::string versionText() {
    // TM_VERSION must be a string literal, because the compiler joins it with its neighbours.
    return "transmission " TM_VERSION "\n";
}

} // namespace app
