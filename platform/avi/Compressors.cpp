/*
 * Holds a fixed table of encoders and answers which of them a given file name, container and
 * FFmpeg install can use. The queries build on one another: listing compressors and choosing a
 * default both go through isAvailable(), which finds the table row and then asks the loaded FFmpeg
 * for that encoder. ffmpegProblem() turns a failed library load into text, so these queries then
 * report nothing available instead of passing the load error on.
 */
#include "platform/avi/Compressors.h"

#include "platform/avi/AviFormat.h"
#include "platform/avi/Ffmpeg.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace avi {

namespace {

// Full frames are what a cancelled compressor dialog leaves; the lossless
// coders come last. Codes are those players look for in AVI files; Ut Video
// names its own code after the pixel layout it picks. H.264 goes as X264:
// GStreamer takes "H264" for the older ITU coder and finds no decoder.
// The lossy ones write 4:2:0 chroma, which every player reads.
constexpr Compressor kCompressors[] = {
    {"", "Полные кадры (без сжатия)", 0, false, false, Container::Avi, false,
     "lossless, very large; most players"},
    {"msvideo1", "Microsoft Video 1", fourcc('M', 'S', 'V', 'C'), true, false, Container::Avi,
     false, "lossy, 8-bit colour; most players"},
    {"mjpeg", "Motion JPEG", fourcc('M', 'J', 'P', 'G'), false, true, Container::Avi, false,
     "lossy; all players"},
    {"mpeg4", "MPEG-4 Part 2 (DivX)", fourcc('D', 'I', 'V', 'X'), true, true, Container::Avi, false,
     "lossy; all players"},
    {"libx264", "H.264 (x264)", fourcc('X', '2', '6', '4'), true, true, Container::Avi, true,
     "lossy, small; all players"},
    {"utvideo", "Ut Video (без потерь)", 0, false, false, Container::Avi, false,
     "lossless; FFmpeg-based players only"},
    {"ffv1", "FFV1 (без потерь)", fourcc('F', 'F', 'V', '1'), true, false, Container::Avi, false,
     "lossless; FFmpeg-based players only"},
    {"libvpx-vp9", "VP9", 0, true, true, Container::WebM, false, "lossy, small; browsers"},
    {"libvpx", "VP8", 0, true, true, Container::WebM, false, "lossy; browsers"},
};

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    // tolower() accepts only unsigned char values or EOF, so the lambda's parameter type keeps the
    // non-ASCII bytes of a name from arriving negative.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

// The span looks into the constant table, so it stays valid for the whole run.
std::span<const Compressor> knownCompressors() {
    return kCompressors;
}

// Something must stand before the extension in the last path part. "Take.MP4" becomes "take.mp4",
// 8 characters against 4 with 'e' before the dot, so Mp4. "clips/.mp4" has a slash there and
// ".mp4" alone is no longer than the extension, so both give nothing.
std::optional<Container> containerOf(std::string_view fileName) {
    const std::string name = lowerCase(fileName);
    for (Container c : {Container::Avi, Container::Mp4, Container::WebM}) {
        const std::string_view extension = extensionOf(c);
        if (name.size() > extension.size() && name.ends_with(extension) &&
            name[name.size() - extension.size() - 1] != '/')
            return c;
    }
    return std::nullopt;
}

const char* formatName(Container container) {
    switch (container) {
    case Container::Mp4:
        return "mp4";
    case Container::WebM:
        return "webm";
    case Container::Avi:
        break;
    }
    return "avi";
}

const char* extensionOf(Container container) {
    switch (container) {
    case Container::Mp4:
        return ".mp4";
    case Container::WebM:
        return ".webm";
    case Container::Avi:
        break;
    }
    return ".avi";
}

// No table row names Mp4 as its own container, so inMp4 alone decides there.
bool fits(const Compressor& compressor, Container container) {
    return compressor.container == container || (container == Container::Mp4 && compressor.inMp4);
}

std::string defaultEncoder(Container container) {
    const char* const preferred[] = {container == Container::Avi   ? "mjpeg"
                                     : container == Container::Mp4 ? "libx264"
                                                                   : "libvpx-vp9",
                                     container == Container::WebM ? "libvpx" : nullptr};
    // The null filler has to be skipped before the call, as a string_view cannot be made from a
    // null pointer.
    for (const char* encoder : preferred)
        if (encoder && isAvailable(encoder))
            return encoder;
    // Empty means none here, although the same string names full frames in findCompressor(), so a
    // caller must test for it first.
    return {};
}

std::string ffmpegProblem() {
    try {
        ffmpeg();
        return {};
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

bool isAvailable(std::string_view encoder) {
    const Compressor* known = findCompressor(encoder);
    if (!known)
        return false;
    // Asked before ffmpeg() below, which would otherwise throw out of this query.
    if (!ffmpegProblem().empty())
        return false;
    // The row's own string is passed, since a string_view need not end in a zero byte.
    return encoder.empty() || ffmpeg().avcodec_find_encoder_by_name(known->encoder) != nullptr;
}

std::vector<Compressor> availableCompressors(Container container) {
    std::vector<Compressor> found;
    for (const Compressor& c : kCompressors)
        if (fits(c, container) && isAvailable(c.encoder))
            found.push_back(c);
    return found;
}

const Compressor* findCompressor(std::string_view encoder) {
    for (const Compressor& c : kCompressors)
        if (encoder == c.encoder)
            return &c;
    return nullptr;
}

CompressorOptions defaultOptions(const Compressor& compressor, Container container) {
    CompressorOptions options;
    // Taken from the argument, not the row: H.264 is listed under Avi but may be going into an MP4
    // file.
    options.container = container;
    options.encoder = compressor.encoder;
    options.fourcc = compressor.fourcc;
    // One key frame a second at the recording rate keeps seeking quick.
    if (compressor.takesKeyFrameInterval)
        options.keyFrameInterval = 25;
    return options;
}

} // namespace avi
