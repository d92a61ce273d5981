#include "platform/avi/Compressors.h"

#include "platform/avi/AviFormat.h"
#include "platform/avi/Ffmpeg.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <stdexcept>

namespace avi {

namespace {

// Full frames are what a cancelled compressor dialog leaves; the lossless
// coders come last. Codes are those players look for in AVI files; Ut Video
// names its own code after the pixel layout it picks.
constexpr Compressor kCompressors[] = {
    {"", "Полные кадры (без сжатия)", 0, false, false},
    {"msvideo1", "Microsoft Video 1", fourcc('M', 'S', 'V', 'C'), true, false},
    {"mjpeg", "Motion JPEG", fourcc('M', 'J', 'P', 'G'), false, true},
    {"mpeg4", "MPEG-4 Part 2 (DivX)", fourcc('D', 'I', 'V', 'X'), true, true},
    {"libx264", "H.264 (x264)", fourcc('H', '2', '6', '4'), true, true},
    {"utvideo", "Ut Video (без потерь)", 0, false, false},
    {"ffv1", "FFV1 (без потерь)", fourcc('F', 'F', 'V', '1'), true, false},
};

} // namespace

std::span<const Compressor> knownCompressors() { return kCompressors; }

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
    if (!ffmpegProblem().empty())
        return false;
    return encoder.empty() || ffmpeg().avcodec_find_encoder_by_name(known->encoder) != nullptr;
}

std::vector<Compressor> availableCompressors() {
    std::vector<Compressor> found;
    for (const Compressor& c : kCompressors)
        if (isAvailable(c.encoder))
            found.push_back(c);
    return found;
}

const Compressor* findCompressor(std::string_view encoder) {
    for (const Compressor& c : kCompressors)
        if (encoder == c.encoder)
            return &c;
    return nullptr;
}

CompressorOptions defaultOptions(const Compressor& compressor) {
    CompressorOptions options;
    options.encoder = compressor.encoder;
    options.fourcc = compressor.fourcc;
    // One key frame a second at the recording rate keeps seeking quick.
    if (compressor.takesKeyFrameInterval)
        options.keyFrameInterval = 25;
    return options;
}

} // namespace avi
