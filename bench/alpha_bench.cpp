// One frame of the closing radar effect at the main window's client size
// (934 x 567): ours (angle table, one lookup per channel), the same rules with
// trigonometry and float maths per pixel, Qt's own way (a conical gradient
// composed in as the alpha), and the plain copy every frame starts with (the
// floor). Prints the times and their ratios.
#include "app/AlphaEffectsPixels.h"

#include <QConicalGradient>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 934;
constexpr int kHeight = 567;

// Milliseconds a frame by benchmark name, filled while the benchmarks run and read by main for the
// ratios.
std::map<std::string, double> g_msPerFrame;

// Keeps each run's time for main and still prints the usual console table.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The adjusted time comes in the run's own unit, so 850 microseconds are stored as 0.85; a
        // unit other than microseconds is taken to be milliseconds already.
        for (const Run& run : runs)
            if (run.iterations > 0)
                g_msPerFrame[run.benchmark_name()] =
                    run.GetAdjustedRealTime() *
                    (run.time_unit == benchmark::kMicrosecond ? 1e-3 : 1.0);
        ConsoleReporter::ReportRuns(runs);
    }
};

// The captured picture: an opaque pattern, so no lookup is trivially zero.
QImage capturedPicture() {
    // qRgb sets alpha to 255, so the colours are valid premultiplied values as they stand. The
    // pixel at x 300, y 10 gets 44, 10, 54.
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x)
            line[x] = qRgb(x & 255, y & 255, (x + y) & 255);
    }
    return image;
}

// Passes a pointer into the image's own pixels, so the image must outlive the view. The work
// images are deep copies, so bits() has no shared data to detach in the timed loops.
app::AlphaPicture view(QImage& image) {
    return {image.bits(), image.width(), image.height(), image.bytesPerLine()};
}

// Angle steps a 500 ms effect would see at about 60 frames a second.
int angleFor(long long frame) {
    // Steps of 12 degrees make a full turn in 30 frames: frame 29 gives 348, frame 30 gives 0
    // again.
    return static_cast<int>(frame * 12 % 360);
}

// The painter is built and prepared once, before the loop, so only the copy and RenderFrame are
// timed.
void BM_RadarFrame_Ours(benchmark::State& state) {
    const QImage captured = capturedPicture();
    QImage work = captured.copy();
    app::AlphaFXPainter painter(kWidth, kHeight, app::afxRadarCounterClockwise90, 1, {}, true);
    painter.PrepareEffect(view(work));
    long long frame = 0;
    for (auto _ : state) {
        std::memcpy(work.bits(), captured.constBits(),
                    static_cast<std::size_t>(captured.sizeInBytes()));
        painter.RenderFrame(view(work), 0, 0, angleFor(frame++), 0);
        // Reads the alpha byte of the centre pixel (467, 283), so the compiler has to keep the
        // frame's result. The index works because a row of 934 four-byte pixels has no padding.
        benchmark::DoNotOptimize(work.constBits()[4 * (kWidth * kHeight / 2) + 3]);
    }
}

// The same alpha rules with the angle from atan2 and floats per pixel.
void BM_RadarFrame_TrigPerPixel(benchmark::State& state) {
    const QImage captured = capturedPicture();
    QImage work = captured.copy();
    const int cx = kWidth / 2;
    const int cy = kHeight / 2;
    long long frame = 0;
    for (auto _ : state) {
        // The loop below scales the pixels in place; without a fresh copy each frame would darken
        // the one before.
        std::memcpy(work.bits(), captured.constBits(),
                    static_cast<std::size_t>(captured.sizeInBytes()));
        const int phi = angleFor(frame++);
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t* p = work.scanLine(y);
            for (int x = 0; x < kWidth; ++x, p += 4) {
                // Image rows grow downwards, so cy - y turns the axis up and the angle grows
                // counterclockwise from the right.
                double degrees =
                    std::atan2(double(cy - y), double(x - cx)) * 180 / std::numbers::pi;
                if (degrees < 0)
                    degrees += 360;
                // Moves zero from the right to the top. The sum lies in 270 to 630, so one
                // subtraction brings it to 0 to 359: a pixel straight up goes from 90 to 360 to 0,
                // one to the right from 0 to 270.
                int theta = static_cast<int>(std::lround(degrees)) - 90 + 360;
                if (theta >= 360)
                    theta -= 360;
                const int a = app::AlphaFXPainter::radarAlpha(theta, phi, 255, 0);
                // Dividing by 256 and truncating keeps each colour at or below the new alpha, as
                // the premultiplied format requires: at alpha 255 a channel of 200 becomes 199.
                const float f = static_cast<float>(a) / 256.0f;
                p[0] = static_cast<std::uint8_t>(static_cast<float>(p[0]) * f);
                p[1] = static_cast<std::uint8_t>(static_cast<float>(p[1]) * f);
                p[2] = static_cast<std::uint8_t>(static_cast<float>(p[2]) * f);
                p[3] = static_cast<std::uint8_t>(a);
            }
        }
        benchmark::DoNotOptimize(work.constBits()[4 * (kWidth * kHeight / 2) + 3]);
    }
}

// Qt's way to a radar wipe: a conical gradient composed in as the alpha.
void BM_RadarFrame_QtConicalGradient(benchmark::State& state) {
    const QImage captured = capturedPicture();
    QImage work = captured.copy();
    long long frame = 0;
    for (auto _ : state) {
        std::memcpy(work.bits(), captured.constBits(),
                    static_cast<std::size_t>(captured.sizeInBytes()));
        // Gradient stops run from 0 to 1 over the turn, starting at the top (90 degrees) and going
        // counterclockwise like the angles above.
        const double phi = angleFor(frame++) / 360.0;
        QConicalGradient gradient(kWidth / 2.0, kHeight / 2.0, 90);
        gradient.setColorAt(0, QColor(0, 0, 0, 127));
        // The edge ramps from clear to opaque over 8 degrees: at 12 degrees the stops sit at 4/360
        // and 12/360. At angle 0 the clamp puts three stops at 0, where the last one set replaces
        // the others, so the whole frame stays opaque.
        gradient.setColorAt(std::max(0.0, phi - 8 / 360.0), QColor(0, 0, 0, 0));
        gradient.setColorAt(phi, QColor(0, 0, 0, 255));
        gradient.setColorAt(1, QColor(0, 0, 0, 255));
        QPainter painter(&work);
        // Multiplies the picture by the gradient's alpha; the black of the stops has no effect.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(work.rect(), gradient);
        painter.end();
        benchmark::DoNotOptimize(work.constBits()[4 * (kWidth * kHeight / 2) + 3]);
    }
}

// The same copy the other benchmarks begin each frame with, so main can show how much the effect
// adds to it.
void BM_CopyOnly(benchmark::State& state) {
    const QImage captured = capturedPicture();
    QImage work = captured.copy();
    for (auto _ : state) {
        std::memcpy(work.bits(), captured.constBits(),
                    static_cast<std::size_t>(captured.sizeInBytes()));
        benchmark::DoNotOptimize(work.constBits()[7]);
    }
}

// main looks the times up by these function names, and the reporter's conversion relies on the
// microsecond unit.
BENCHMARK(BM_RadarFrame_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RadarFrame_TrigPerPixel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RadarFrame_QtConicalGradient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyOnly)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto ms = [](const char* name) {
        const auto it = g_msPerFrame.find(name);
        // A benchmark left out by a filter has no entry and reads as 0, which the checks below use
        // to skip its line.
        return it == g_msPerFrame.end() ? 0.0 : it->second;
    };
    // Every ratio needs this time, so without it nothing more is printed.
    const double ours = ms("BM_RadarFrame_Ours");
    if (ours <= 0)
        return 0;
    std::printf("\nradar frame %d x %d: ours %.3f ms", kWidth, kHeight, ours);
    if (const double copy = ms("BM_CopyOnly"); copy > 0)
        std::printf(", copy alone %.3f ms -> ours / copy = %.2f", copy, ours / copy);
    std::printf("\n");
    if (const double trig = ms("BM_RadarFrame_TrigPerPixel"); trig > 0)
        std::printf("trigonometry per pixel %.3f ms -> trig / ours = %.2fx\n", trig, trig / ours);
    if (const double qt = ms("BM_RadarFrame_QtConicalGradient"); qt > 0)
        std::printf("Qt conical gradient %.3f ms -> Qt / ours = %.2fx\n", qt, qt / ours);
    // 500 ms at 64 frames a second is 32 frames; at 1 ms each they take 32 of 500 ms, or 6.4%.
    std::printf("500 ms effect at about 64 frames a second: %.1f%% of one core for the frames\n",
                ours * 32 / 500 * 100);
    return 0;
}
