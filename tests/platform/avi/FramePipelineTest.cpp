// The writer thread: frames keep their order, and a frame that would pass a
// real file size limit (in a child process) is refused, reported once, and the
// frames before it still make a whole file.

#include "platform/avi/FramePipeline.h"
#include "tests/support/AviProbe.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path tempFile(const char* name) {
    const fs::path dir = fs::temp_directory_path() / ("avi_tests_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

TEST(FramePipeline, FramesAreWrittenInTheOrderTheyCame) {
    const fs::path path = tempFile("order.avi");
    avi::FramePipeline pipeline(
        std::make_unique<avi::AviWriter>(path.string(), 64, 48, 25, avi::CompressorOptions{}), 2);
    constexpr int kFrames = 12; // more than there are buffers
    for (int i = 0; i < kFrames; ++i) {
        avi::FramePipeline::Buffer frame = pipeline.takeBuffer();
        ASSERT_EQ(frame.size(), 64u * 48u * 4u);
        std::fill(frame.begin(), frame.end(), static_cast<std::uint8_t>(i * 20));
        pipeline.push(std::move(frame));
    }
    pipeline.finish();
    const auto frames = avi_probe::decodeFrames(path.string(), 64, 48);
    ASSERT_EQ(frames.size(), std::size_t{kFrames});
    for (int i = 0; i < kFrames; ++i)
        EXPECT_EQ(frames[i][0], i * 20) << i;
    fs::remove(path);
}

// In a child process, with files limited to 3,000,000 bytes: the first frame of
// 1,561,344 bytes fits, the second does not and is refused before any of it is
// written; the file ends with the first, and decodes whole.
void recordPastTheLimit(const std::string& path) {
    std::signal(SIGXFSZ, SIG_IGN); // a write past the limit would fail with EFBIG
    const rlimit limit{3'000'000, 3'000'000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // One buffer: taking it back waits until the frame before is written.
    avi::FramePipeline pipeline(
        std::make_unique<avi::AviWriter>(path, 856, 608, 25, avi::CompressorOptions{}), 1);
    std::optional<std::string> failure;
    avi::FramePipeline::Buffer frame = pipeline.takeBuffer();
    for (int frames = 0; !failure && frames < 5; ++frames) {
        pipeline.push(std::move(frame));
        frame = pipeline.takeBuffer(); // the frame pushed is written now
        failure = pipeline.takeFailure();
    }
    if (!failure)
        std::exit(11);
    if (pipeline.takeFailure())
        std::exit(12); // reported once
    std::fprintf(stderr, "write: %s\n", failure->c_str());
    pipeline.giveBack(std::move(frame));
    try {
        pipeline.finish();
    } catch (const avi::WriteError& e) {
        std::fprintf(stderr, "finish: %s\n", e.what());
        std::exit(13);
    }
    std::fprintf(stderr, "frames: %lld\ndecode: [%s]\n",
                 static_cast<long long>(pipeline.framesWritten()),
                 avi_probe::decodeErrors(path).c_str());
    fs::remove(path);
    std::exit(3);
}

TEST(FramePipelineDeathTest, AFramePastTheFileSizeLimitIsRefusedAndTheFramesBeforeItKept) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path path = tempFile("limited.avi");
    EXPECT_EXIT(recordPastTheLimit(path.string()), testing::ExitedWithCode(3),
                "write: File too large\nframes: 1\ndecode: \\[decoded\n\\]\n");
    fs::remove(path);
}

} // namespace
