/*
 * Inspects video files by running ffprobe, ffmpeg and gst-launch through the shell and parsing
 * what they print. Each query builds a command with the path quoted, passes it to run() and turns
 * the captured output into facts, frames, hashes or a verdict. Failure shows up in that output,
 * mostly as an empty or short result, and not as an exception.
 */
#include "tests/support/AviProbe.h"

#include <cstdio>
#include <sstream>

namespace avi_probe {

namespace {

// Single quotes keep the shell from expanding the path. A quote inside it closes the string, adds
// an escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string quoted(const std::string& path) {
    std::string q = "'";
    for (char c : path)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

// Returns the raw bytes of standard output, zero bytes included, which decoded video needs. The
// exit status is dropped, so commands whose success matters echo a word after &&.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// Each output line is key=value, split at the first equals sign. Counting frames makes ffprobe
// read the whole stream, and a file it cannot read gives an empty map.
std::map<std::string, std::string> probe(const std::string& path) {
    const std::string out =
        run("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
            "stream=codec_type,codec_name,codec_tag_string,profile,pix_fmt,width,height,"
            "r_frame_rate,nb_read_frames -of default=noprint_wrappers=1 " +
            quoted(path) + " 2>/dev/null");
    std::map<std::string, std::string> facts;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            facts[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return facts;
}

std::vector<std::vector<std::uint8_t>> decodeFrames(const std::string& path, int width,
                                                    int height) {
    const std::string out =
        run("ffmpeg -v error -i " + quoted(path) + " -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
    // Three bytes for each pixel, with nothing in the stream to mark where frames begin, so the
    // size passed in must be the video's own. At 4 by 2 a frame is 24 bytes; 50 bytes would give
    // two frames and leave the last 2 out.
    const std::size_t frameBytes = static_cast<std::size_t>(width) * height * 3;
    std::vector<std::vector<std::uint8_t>> frames;
    for (std::size_t at = 0; at + frameBytes <= out.size(); at += frameBytes)
        frames.emplace_back(out.begin() + at, out.begin() + at + frameBytes);
    return frames;
}

std::vector<std::string> frameHashes(const std::string& path) {
    const std::string out =
        run("ffmpeg -v error -i " + quoted(path) + " -f framemd5 - 2>/dev/null");
    std::vector<std::string> hashes;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#')
            hashes.push_back(line.substr(line.rfind(',') + 1));
    // The hash is the last comma-separated field of a line; lines starting with # are headers.
    return hashes;
}

// A clean decode returns exactly "decoded" and a newline, not an empty string. Error messages
// share the same output, and -xerror makes ffmpeg fail on an error, so the word is then not
// printed.
std::string decodeErrors(const std::string& path) {
    return run("ffmpeg -nostdin -v error -xerror -i " + quoted(path) +
               " -f null - 2>&1 && echo decoded");
}

bool gstreamerDecodes(const std::string& path) {
    const std::string out = run("gst-launch-1.0 -q filesrc location=" + quoted(path) +
                                " ! decodebin ! fakesink >/dev/null 2>&1 && echo decoded");
    // The pipeline's own output is discarded, so this word appears only when it exits with
    // success; a missing program also gives false.
    return out == "decoded\n";
}

} // namespace avi_probe
