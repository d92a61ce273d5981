/*
 * Fills in the headers from a recording's size and rate, and stores the frame header field by
 * field, so struct padding and host byte order never reach the file.
 */
#include "platform/avi/AviFormat.h"

namespace avi {

namespace {

// Advances `out` by sizeof(T), so a field's declared type sets its stored width; an int32 of -2
// becomes FE FF FF FF.
template <typename T> void put(std::uint8_t*& out, T value) {
    auto bits = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i, bits >>= 8)
        *out++ = static_cast<std::uint8_t>(bits & 0xFF);
}

} // namespace

BitmapInfoHeader frameHeader(int width, int height) {
    BitmapInfoHeader header;
    header.width = width;
    header.height = height;
    header.sizeImage = static_cast<std::uint32_t>(imageSize(width, height));
    return header;
}

std::array<std::uint8_t, 40> toBytes(const BitmapInfoHeader& h) {
    std::array<std::uint8_t, 40> bytes{};
    std::uint8_t* out = bytes.data();
    // The call order is the file layout: nine 4-byte and two 2-byte fields fill the 40 bytes
    // exactly.
    put(out, h.size);
    put(out, h.width);
    put(out, h.height);
    put(out, h.planes);
    put(out, h.bitCount);
    put(out, h.compression);
    put(out, h.sizeImage);
    put(out, h.xPelsPerMeter);
    put(out, h.yPelsPerMeter);
    put(out, h.clrUsed);
    put(out, h.clrImportant);
    return bytes;
}

StreamHeader streamHeader(int width, int height, int fps) {
    StreamHeader header;
    header.type = fourcc('v', 'i', 'd', 's');
    header.rate = static_cast<std::uint32_t>(fps);
    header.suggestedBufferSize = static_cast<std::uint32_t>(imageSize(width, height));
    header.frameRight = width;
    header.frameBottom = height;
    return header;
}

} // namespace avi
