/*
 * Checks the arithmetic and header fields of uncompressed AVI video without writing a file. Row
 * length feeds the image size, which in turn appears in both the frame header and the stream
 * header, so an error in padding would show in several tests.
 */
#include "platform/avi/AviFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(AviFormat, RowsArePaddedToWholeWords) {
    struct Case {
        int width;
        int rowLength;
    };
    // Three bytes a pixel, rounded up to a multiple of four: 857 * 3 = 2571 becomes 2572, while
    // 856 * 3 = 2568 already fits.
    for (const Case c : {Case{1, 4}, Case{2, 8}, Case{3, 12}, Case{4, 12}, Case{5, 16},
                         Case{320, 960}, Case{856, 2568}, Case{857, 2572}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(avi::rowLength(c.width), c.rowLength);
    }
    EXPECT_EQ(avi::imageSize(856, 608), 2568u * 608u);
}

TEST(AviFormat, FrameHeaderIsTheFortyByteBottomUpRgbHeader) {
    // Fields are little-endian: 856 is 0x0358, stored as 58 03.
    const std::array<std::uint8_t, 40> expected = {
        40,   0,    0,    0,                // size
        0x58, 0x03, 0,    0,                // width 856
        0x60, 0x02, 0,    0,                // height 608, positive: bottom-up
        1,    0,                            // planes
        24,   0,                            // bits a pixel
        0,    0,    0,    0,                // BI_RGB
        0x00, 0xD3, 0x17, 0x00,             // 2568 * 608 = 1561344 bytes
        0,    0,    0,    0,    0, 0, 0, 0, // resolution
        0,    0,    0,    0,    0, 0, 0, 0, // colours
    };
    EXPECT_EQ(avi::toBytes(avi::frameHeader(856, 608)), expected);
}

TEST(AviFormat, StreamHeaderDeclaresTheRateWithScaleOne) {
    const avi::StreamHeader h = avi::streamHeader(856, 608, 25);
    EXPECT_EQ(h.type, avi::fourcc('v', 'i', 'd', 's'));
    EXPECT_EQ(h.handler, 0u);
    // Frames per second are rate divided by scale, here 25 / 1.
    EXPECT_EQ(h.scale, 1u);
    EXPECT_EQ(h.rate, 25u);
    EXPECT_EQ(h.suggestedBufferSize, 1561344u);
    EXPECT_EQ(h.frameRight, 856);
    EXPECT_EQ(h.frameBottom, 608);
}

TEST(AviFormat, SizesRoundDownToTheBlock) {
    EXPECT_EQ(avi::roundDown(862, 8), 856);
    EXPECT_EQ(avi::roundDown(608, 8), 608);
    // A size smaller than the block comes out as zero, not as one block.
    EXPECT_EQ(avi::roundDown(7, 8), 0);
    EXPECT_EQ(avi::roundDown(7, 2), 6);
    EXPECT_EQ(avi::roundDown(7, 1), 7);
}

} // namespace
