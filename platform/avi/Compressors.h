#pragma once

// The compressors a recording can use: every encoder of this FFmpeg build that
// an AVI file can carry, with what the compressor dialog lets the user set.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace avi {

// How the frames of one recording are compressed.
struct CompressorOptions {
    std::string encoder;      // FFmpeg encoder name; empty: full frames, uncompressed
    std::uint32_t fourcc = 0; // code written into the file; 0: the encoder's own
    int keyFrameInterval = 0; // a key frame every so many frames; 0: the encoder's default
    int dataRateKBps = 0;     // kilobytes a second; 0: no rate, the quality decides
    int quality = 0;          // 1 ... 10000, where the encoder has a quality; 0: ours

    bool fullFrames() const { return encoder.empty(); }
    bool operator==(const CompressorOptions&) const = default;
};

struct Compressor {
    const char* encoder; // "" for full frames
    const char* displayName;
    std::uint32_t fourcc; // 0: the encoder's own
    bool takesKeyFrameInterval;
    bool takesDataRate;
};

// Every compressor the program knows, in the order the dialog lists them.
std::span<const Compressor> knownCompressors();
// The known compressors this FFmpeg build can encode with (full frames
// always); none when FFmpeg cannot be loaded, as every file is written by it.
std::vector<Compressor> availableCompressors();
// A known compressor by encoder name ("" for full frames); nullptr otherwise.
const Compressor* findCompressor(std::string_view encoder);
bool isAvailable(std::string_view encoder);
// Why FFmpeg cannot be loaded (a broken install), or empty when it can.
std::string ffmpegProblem();

// The options a compressor starts with in the dialog and on the command line.
CompressorOptions defaultOptions(const Compressor& compressor);

} // namespace avi
