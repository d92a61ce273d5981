#pragma once

// The frame format and stream header values every recording declares: one
// video stream of 24-bit device-independent bitmaps, rows bottom-up, described
// by a 40-byte BITMAPINFOHEADER with no colour table.

#include <array>
#include <cstddef>
#include <cstdint>

namespace avi {

// Bytes of one frame row: 24 bits a pixel, padded to whole 32-bit words.
constexpr int rowLength(int width) {
    return (width * 24 + 31) / 32 * 4;
}
constexpr std::size_t imageSize(int width, int height) {
    return static_cast<std::size_t>(rowLength(width)) * static_cast<std::size_t>(height);
}

// A width or height rounded down to a multiple of `block`.
constexpr int roundDown(int value, int block) {
    return value / block * block;
}

struct BitmapInfoHeader {
    std::uint32_t size = 40;
    std::int32_t width = 0;
    std::int32_t height = 0; // positive: rows bottom-up
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0; // BI_RGB
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
};

// The frame header of a width x height recording.
BitmapInfoHeader frameHeader(int width, int height);

// The header as it is stored in a file: 40 bytes, little-endian.
std::array<std::uint8_t, 40> toBytes(const BitmapInfoHeader& header);

// The values of the stream header (AVISTREAMINFO) that every recording sets;
// everything else is zero.
struct StreamHeader {
    std::uint32_t type = 0;    // "vids"
    std::uint32_t handler = 0; // 0: the compressor's own code goes into the format
    std::uint32_t scale = 1;
    std::uint32_t rate = 0; // frames per second
    std::uint32_t suggestedBufferSize = 0;
    std::int32_t frameRight = 0;
    std::int32_t frameBottom = 0;
};

StreamHeader streamHeader(int width, int height, int fps);

constexpr std::uint32_t fourcc(char a, char b, char c, char d) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24;
}

} // namespace avi
