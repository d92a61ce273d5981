// What keeping disk room ahead of a recording costs: full frames (856 x 608,
// 24-bit) written to a file in the temporary folder, with the room kept ahead
// as the AVI writer keeps it, against the same writes alone.

#include "platform/avi/DiskRoom.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kFrameBytes = 856 * 608 * 3;
constexpr int kFrames = 100;

void writeFrames(benchmark::State& state, bool keepRoom) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("disk_room_bench_" + std::to_string(::getpid())))
            .string();
    const std::vector<char> frame(kFrameBytes, 7);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        avi::DiskRoom room(path);
        std::int64_t written = 0;
        for (int i = 0; i < kFrames; ++i) {
            if (keepRoom &&
                room.reserve(written + static_cast<std::int64_t>(kFrameBytes) + 70000)) {
                state.SkipWithError("no room");
                break;
            }
            written += ::write(fd, frame.data(), frame.size());
        }
        room.release();
        ::close(fd);
        ::unlink(path.c_str());
    }
    state.SetBytesProcessed(state.iterations() * kFrames * static_cast<std::int64_t>(kFrameBytes));
}

// The floor: the writes alone.
void BM_FullFramesWritten(benchmark::State& state) {
    writeFrames(state, false);
}
void BM_FullFramesWrittenWithRoomKept(benchmark::State& state) {
    writeFrames(state, true);
}

BENCHMARK(BM_FullFramesWritten)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_FullFramesWrittenWithRoomKept)->Unit(benchmark::kMillisecond)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
