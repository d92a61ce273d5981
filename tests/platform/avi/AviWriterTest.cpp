// The writer on FFmpeg, checked with FFmpeg's own reader: every compressor this
// build has, the uncompressed frame layout and headers, and each way of
// failing to start a file.

#include "platform/avi/AviWriter.h"
#include "platform/avi/AviFormat.h"
#include "tests/support/AviProbe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Both sizes are multiples of 4, as Microsoft Video 1 needs, and a row of 856 * 3 bytes needs no
// padding.
constexpr int kWidth = 856;
constexpr int kHeight = 608;

fs::path folder() {
    // The process id keeps test processes running side by side out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("avi_tests_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// Every pixel tells where it is: blue x, green y from the top (both mod 256),
// red the frame. Rows bottom-up, as the writer takes them.
std::vector<std::uint8_t> pattern(int index, int width = kWidth, int height = kHeight) {
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Here y counts from the top but the buffer starts with the bottom row, so y = 0 goes
            // to row 607 of a 608-row frame.
            std::uint8_t* p = &frame[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            // Frames 0, 1 and 2 get red 0, 40 and 80. From index 7 on the value wraps: 280 becomes
            // 24.
            p[2] = static_cast<std::uint8_t>(index * 40);
            p[3] = 255;
        }
    return frame;
}

// The frame buffer is a temporary that dies at the end of the writeFrame statement, so the writer
// has to be done with the pointer when the call returns.
void writeFrames(const fs::path& path, const avi::CompressorOptions& options, int frames) {
    avi::AviWriter writer(path.string(), kWidth, kHeight, 25, options);
    for (int i = 0; i < frames; ++i)
        writer.writeFrame(pattern(i).data());
    writer.finish();
}

// Binary mode and a string with its own length keep zero bytes, so the searches for chunk names
// reach the whole file.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the bytes because a field may lie at an unaligned offset. The value is read in the
// machine's own byte order, which has to be little-endian like the file's; offset plus the size of
// T must lie within bytes.
template <typename T> T at(const std::string& bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The code ffprobe shows for each compressor in the file; empty: not checked
// (Ut Video names itself after the pixel layout it chose).
std::string expectedTag(const avi::Compressor& c) {
    if (!*c.encoder)
        return "[0][0][0][0]";
    if (!c.fourcc)
        return {};
    // The first character sits in the lowest byte, so shifting by 8, 16 and 24 gives the rest in
    // reading order. The final 0 ends the string.
    const char code[5] = {static_cast<char>(c.fourcc), static_cast<char>(c.fourcc >> 8),
                          static_cast<char>(c.fourcc >> 16), static_cast<char>(c.fourcc >> 24), 0};
    return code;
}

TEST(AviWriter, EveryAvailableCompressorGivesAFileFfprobeReadsWhole) {
    const auto compressors = avi::availableCompressors();
    // The four the recorder names itself are always there in Debian's FFmpeg.
    for (const char* needed : {"", "msvideo1", "mjpeg", "mpeg4"})
        EXPECT_TRUE(avi::isAvailable(needed)) << needed;
    // Runs over what this build offers, so the number of files differs between machines; the list
    // above guards against it shrinking below the needed ones.
    for (const avi::Compressor& c : compressors) {
        SCOPED_TRACE(c.displayName);
        const fs::path path =
            folder() / (std::string("each_") + (*c.encoder ? c.encoder : "raw") + ".avi");
        writeFrames(path, avi::defaultOptions(c), 3);
        auto facts = avi_probe::probe(path.string());
        EXPECT_EQ(facts["codec_type"], "video");
        if (const std::string tag = expectedTag(c); !tag.empty()) {
            EXPECT_EQ(facts["codec_tag_string"], tag);
        }
        EXPECT_EQ(facts["width"], "856");
        EXPECT_EQ(facts["height"], "608");
        EXPECT_EQ(facts["r_frame_rate"], "25/1");
        // This is the number of frames ffprobe actually read, not a count declared in a header, so
        // a truncated file would show here.
        EXPECT_EQ(facts["nb_read_frames"], "3");
        // Lossy coders in the 4:2:0 chroma every player reads; the lossless
        // ones keep RGB.
        const std::string encoder = c.encoder;
        const std::string format = facts["pix_fmt"];
        // A compressor outside these three groups, such as msvideo1, has no expectation for its
        // pixel layout.
        if (encoder == "mjpeg") {
            EXPECT_EQ(format, "yuvj420p");
        } else if (encoder == "mpeg4" || encoder == "libx264") {
            EXPECT_EQ(format, "yuv420p");
        } else if (encoder == "utvideo" || encoder == "ffv1" || encoder.empty()) {
            EXPECT_TRUE(format.find("rgb") != std::string::npos ||
                        format.find("gbr") != std::string::npos ||
                        format.find("bgr") != std::string::npos)
                << format;
        }
        fs::remove(path);
    }
}

// Uncompressed frames must match exactly, with no tolerance. The decoded picture is RGB from the
// top row down, while the writer was given four-byte pixels with blue first from the bottom row
// up, so this covers both channel order and orientation.
TEST(AviWriter, FullFramesComeBackAtTheirPlaceTheRightWayUp) {
    const fs::path path = folder() / "raw_pixels.avi";
    writeFrames(path, {}, 3);
    const auto frames = avi_probe::decodeFrames(path.string(), kWidth, kHeight);
    ASSERT_EQ(frames.size(), 3u);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const auto& rgb = frames[frame];
        for (const auto& [x, y] :
             {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {10, 20}, {300, 250}}) {
            // At (0, 0) an upside-down picture would give green 607 mod 256 = 95 instead of 0. At
            // (300, 250) blue is 300 - 256 = 44.
            const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
            EXPECT_EQ(p[0], frame * 40) << x << "," << y;
            EXPECT_EQ(p[1], y % 256) << x << "," << y;
            EXPECT_EQ(p[2], x % 256) << x << "," << y;
        }
    }
    fs::remove(path);
}

TEST(AviWriter, FullFramesDeclareTheBottomUpBitmapAndTheStreamHeader) {
    const fs::path path = folder() / "raw_headers.avi";
    writeFrames(path, {}, 2);
    const std::string bytes = readFile(path);

    // A chunk is a four-letter name, a 4-byte length and then its data, so the length is at +4 and
    // the bitmap header at +8.
    const std::size_t strf = bytes.find("strf");
    ASSERT_NE(strf, std::string::npos);
    EXPECT_EQ(at<std::uint32_t>(bytes, strf + 4), 40u);
    const auto header = avi::toBytes(avi::frameHeader(kWidth, kHeight));
    EXPECT_EQ(bytes.substr(strf + 8, 40), std::string(header.begin(), header.end()));

    const std::size_t strh = bytes.find("strh");
    ASSERT_NE(strh, std::string::npos);
    // Skips the chunk's name and length; the offsets below count from the start of the stream
    // header itself.
    const std::size_t h = strh + 8;
    const avi::StreamHeader expected = avi::streamHeader(kWidth, kHeight, 25);
    EXPECT_EQ(at<std::uint32_t>(bytes, h + 0), expected.type);
    EXPECT_EQ(at<std::uint32_t>(bytes, h + 4), expected.handler);
    EXPECT_EQ(at<std::uint32_t>(bytes, h + 20), expected.scale);
    EXPECT_EQ(at<std::uint32_t>(bytes, h + 24), expected.rate);
    EXPECT_EQ(at<std::uint32_t>(bytes, h + 32), 2u); // length: the frames written
    EXPECT_EQ(at<std::uint32_t>(bytes, h + 36), expected.suggestedBufferSize);
    // The frame rectangle is four 16-bit values: left, top, right, bottom.
    EXPECT_EQ(at<std::int16_t>(bytes, h + 48), 0);
    EXPECT_EQ(at<std::int16_t>(bytes, h + 50), 0);
    EXPECT_EQ(at<std::int16_t>(bytes, h + 52), expected.frameRight);
    EXPECT_EQ(at<std::int16_t>(bytes, h + 54), expected.frameBottom);

    // Every sample is a whole frame of the header's size.
    const std::size_t chunk = bytes.find("00dc", bytes.find("movi"));
    // The search begins at the movi list, where the samples are, so the same letters earlier in
    // the file cannot match. The 00 is the stream number.
    ASSERT_NE(chunk, std::string::npos);
    EXPECT_EQ(at<std::uint32_t>(bytes, chunk + 4), avi::imageSize(kWidth, kHeight));
    fs::remove(path);
}

TEST(AviWriter, SamplesAreNumberedFromZeroInEachFile) {
    const fs::path path = folder() / "numbered.avi";
    // The second round reuses the path, so the new writer must replace the old file and start
    // counting again; a count carried over would show as 2 at the start.
    for (int round = 0; round < 2; ++round) {
        avi::AviWriter writer(path.string(), 64, 48, 25, {});
        EXPECT_EQ(writer.framesWritten(), 0);
        // The writer receives only a pointer, so the pattern must be made in the writer's own
        // size: 64 * 48 * 4 = 12288 bytes.
        writer.writeFrame(pattern(0, 64, 48).data());
        writer.writeFrame(pattern(1, 64, 48).data());
        EXPECT_EQ(writer.framesWritten(), 2);
        writer.finish();
        // The writer is still alive here, so finish alone must leave a complete file on disk,
        // without waiting for the destructor.
        EXPECT_EQ(avi_probe::probe(path.string())["nb_read_frames"], "2");
    }
    fs::remove(path);
}

TEST(AviWriter, EachFailureToStartIsToldApart) {
    struct Case {
        const char* name;
        fs::path path;
        int width;
        avi::CompressorOptions options;
        avi::OpenFailure failure;
    };
    const fs::path dir = folder();
    // Each case spoils one thing and keeps the rest usable, so the failure reported can be tied to
    // its stage. The height is 48 throughout, a multiple of 4, so in the msvideo1 case only the
    // width of 66 is at odds with the blocks.
    const Case cases[] = {
        {"no such folder", dir / "missing" / "x.avi", 64, {}, avi::OpenFailure::CreateFile},
        {"no width", dir / "zero.avi", 0, {}, avi::OpenFailure::CreateStream},
        {"no such encoder",
         dir / "none.avi",
         64,
         {"no-such-coder"},
         avi::OpenFailure::NoCompressor},
        // Microsoft Video 1 codes blocks of 4 x 4 pixels.
        {"size the encoder refuses",
         dir / "odd.avi",
         66,
         {"msvideo1"},
         avi::OpenFailure::MakeCompressor},
        // A code the AVI muxer knows for another coder.
        {"code of another coder",
         dir / "tag.avi",
         64,
         {"mjpeg", avi::fourcc('D', 'I', 'V', 'X')},
         avi::OpenFailure::SetFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            avi::AviWriter writer(c.path.string(), c.width, 48, 25, c.options);
            // Reached only when the constructor did not throw. An exception of another type is not
            // caught below and fails the test as well.
            ADD_FAILURE() << "opened";
        } catch (const avi::OpenError& e) {
            EXPECT_EQ(e.failure(), c.failure) << e.what();
        }
        // Some failures may come after the file was created. Removing a path that does not exist
        // is no error, so this also holds for the missing folder.
        fs::remove(c.path);
    }
}

} // namespace
