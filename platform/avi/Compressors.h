#pragma once

// The compressors a recording can use: every encoder of this FFmpeg build that
// the file's container can carry, with what the compressor dialog lets the
// user set and which players read the result.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace avi {

// The file formats a recording can be written in, told by the file's extension.
enum class Container { Avi, Mp4, WebM };

// The container a file name's extension (any case) asks for; nothing for others.
std::optional<Container> containerOf(std::string_view fileName);
// FFmpeg's name of the container's format: "avi", "mp4", "webm".
const char* formatName(Container container);
// The extension with its dot: ".avi", ".mp4", ".webm".
const char* extensionOf(Container container);

// How the frames of one recording are compressed, and into what file format.
struct CompressorOptions {
    std::string encoder;      // FFmpeg encoder name; empty: full frames, uncompressed
    std::uint32_t fourcc = 0; // code written into the file; 0: the encoder's own
    int keyFrameInterval = 0; // a key frame every so many frames; 0: the encoder's default
    int dataRateKBps = 0;     // kilobytes a second; 0: no rate, the quality decides
    int quality = 0;          // 1 ... 10000, where the encoder has a quality; 0: ours
    Container container = Container::Avi; // the file's format

    bool fullFrames() const { return encoder.empty(); }
    bool operator==(const CompressorOptions&) const = default;
};

struct Compressor {
    const char* encoder; // "" for full frames
    const char* displayName;
    std::uint32_t fourcc; // 0: the encoder's own
    bool takesKeyFrameInterval;
    bool takesDataRate;
    Container container; // AVI files take every compressor of that container
    bool inMp4;          // also written into MP4 files
    const char* readers; // one line: what the result is and which players read it
};

// Every compressor the program knows, in the order the dialog lists them.
std::span<const Compressor> knownCompressors();
// Whether a file of `container` can carry the compressor.
bool fits(const Compressor& compressor, Container container);
// The known compressors for `container` this FFmpeg build can encode with
// (full frames always, in AVI); none when FFmpeg cannot be loaded, as every
// file is written by it.
std::vector<Compressor> availableCompressors(Container container = Container::Avi);
// The compressor a file of `container` gets when none is named: Motion JPEG in
// AVI, H.264 in MP4, VP9 (VP8 where this FFmpeg lacks VP9) in WebM; empty when
// none of those is available.
std::string defaultEncoder(Container container);
// A known compressor by encoder name ("" for full frames); nullptr otherwise.
const Compressor* findCompressor(std::string_view encoder);
bool isAvailable(std::string_view encoder);
// Why FFmpeg cannot be loaded (a broken install), or empty when it can.
std::string ffmpegProblem();

// The options a compressor starts with in the dialog and on the command line.
CompressorOptions defaultOptions(const Compressor& compressor,
                                 Container container = Container::Avi);

} // namespace avi
