// What recording costs. The master-support window (viewer 862 x 608, frames of
// 856 x 608) runs its selection motion with continuous redraw, first without
// recording (the floor) and then recording with each compressor, in turns (and
// H.264 into an MP4 file, the path of the save dialog's MP4 choice); for
// each, the frame rate, its ratio to the floor, and the time the drawing thread
// spends in the recorder's after-draw hook a frame (the hand-over).
// Then the writer thread's share, apart: the conversion and the encoding of
// one frame of the window's own picture, against a plain copy of the frame.
// Run from a folder holding ModeliAnimation/, under a display:
//   cd build && xvfb-run -a -s "-screen 0 1600x1000x24" bench/record_bench [seconds]
#include "app/RecordMode.h"
#include "app/Startup.h"
#include "platform/avi/AviWriter.h"
#include "platform/avi/Compressors.h"
#include "platform/render/SceneViewer.h"
#include "platform/skin/Controls.h"
#include "platform/skin/Errors.h"
#include "viewer/ControlLayout.h"
#include "viewer/GLAVIRecorder.h"
#include "viewer/TFormMehanizm.h"
#include "viewer/core/StlReader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Compressor {
    const char* label;
    const char* encoder; // "" for full frames
    avi::Container container = avi::Container::Avi;
};
const Compressor kCompressors[] = {{"full frames", ""},
                                   {"Video 1", "msvideo1"},
                                   {"MJPEG", "mjpeg"},
                                   {"MPEG-4", "mpeg4"},
                                   {"MP4 H.264", "libx264", avi::Container::Mp4}};

// The bench's file for a compressor's container; its extension chooses it.
std::string fileFor(const Compressor& c) {
    return QDir::temp()
        .filePath(QStringLiteral("record_bench") + avi::extensionOf(c.container))
        .toStdString();
}

struct Run {
    long frames = 0;
    double seconds = 0;
    Clock::duration inHook{}; // the after-draw hook

    float fps() const { return seconds > 0 ? static_cast<float>(frames / seconds) : 0.0f; }
    double hookMs() const {
        return frames ? std::chrono::duration<double, std::milli>(inHook).count() / frames : 0;
    }
};

// Continuous redraw for `seconds`, counting frames and timing the after-draw
// hook, added to `run`.
void measure(viewer::TFormMehanizm& window, double seconds, Run& run) {
    render::SceneViewer& viewer = *window.GLSceneViewer1;
    const std::function<void()> hook = viewer.onPostRender;
    viewer.onPostRender = [&] {
        const auto start = Clock::now();
        hook();
        run.inHook += Clock::now() - start;
        ++run.frames;
    };
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000)
        QApplication::processEvents();
    run.seconds += clock.nsecsElapsed() / 1e9;
    viewer.onPostRender = hook;
}

avi::CompressorOptions optionsFor(const Compressor& compressor) {
    const avi::Compressor* c = avi::findCompressor(compressor.encoder);
    avi::CompressorOptions options =
        c ? avi::defaultOptions(*c) : avi::CompressorOptions{compressor.encoder};
    options.container = compressor.container;
    return options;
}

// Milliseconds a frame for conversion and for encoding and writing, over
// `frames` frames of `picture` (32-bit, top row first).
std::pair<double, double> writerCost(const QImage& picture, const Compressor& compressor,
                                     int frames) {
    const std::string file = fileFor(compressor);
    avi::AviWriter writer(file, picture.width(), picture.height(), 25, optionsFor(compressor));
    Clock::duration converting{}, writing{};
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        writer.convert(picture.constBits());
        const auto converted = Clock::now();
        writer.write();
        writing += Clock::now() - converted;
        converting += converted - start;
    }
    writer.finish();
    QFile::remove(QString::fromStdString(file));
    const auto ms = [frames](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / frames;
    };
    return {ms(converting), ms(writing)};
}

double plainCopyMs(const QImage& picture, int frames) {
    std::vector<std::uint8_t> copy(picture.sizeInBytes());
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        std::memcpy(copy.data(), picture.constBits(), copy.size());
        copy[static_cast<std::size_t>(i) % copy.size()] ^= 1; // kept
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

} // namespace

int main(int argc, char** argv) {
    render::installDefaultSurfaceFormat();
    QApplication application(argc, argv);
    viewer::registerStlFormat();
    skin::setErrorHandler([](const std::exception& e) { std::fprintf(stderr, "%s\n", e.what()); });
    const double seconds = argc > 1 ? std::atof(argv[1]) : 4.0;

    viewer::TFormMehanizm* window = nullptr;
    std::vector<app::CreationStep> steps = app::mechanismCreationSteps();
    for (const app::CreationStep& step : steps) {
        viewer::TFormMehanizm* made = step.create();
        if (made->objectName() == QLatin1String("TFormMasterOpora")) {
            window = made;
            break;
        }
    }
    if (!window)
        return 1;
    window->create();
    window->show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500) // the first frames upload the meshes
        QApplication::processEvents();
    viewer::control<skin::SkinButton>(*window, "bsSkinButton1")->click(); // selection

    std::printf("Window %s, viewer %dx%d, %.0f s a run\n", qPrintable(window->objectName()),
                window->GLSceneViewer1->width(), window->GLSceneViewer1->height(), seconds);
    // Recording runs alternate with runs without, a floor run before and
    // after each, so that both sides see the same machine however its load
    // drifts.
    std::printf("%-12s %8s %8s %7s %14s\n", "recording", "off fps", "on fps", "ratio",
                "hook ms/frame");
    const int rounds = 3;
    const double slice = seconds / rounds;
    for (const Compressor& c : kCompressors) {
        if (!avi::isAvailable(c.encoder))
            continue;
        viewer::TAVIRecorder& recorder = *window->AVIRecorder1;
        Run floor, run;
        std::int64_t recorded = 0;
        measure(*window, slice / 2, floor);
        for (int round = 0; round < rounds; ++round) {
            app::answerWithoutDialogs(recorder, QString::fromStdString(fileFor(c)), optionsFor(c));
            window->startRecording(nullptr);
            measure(*window, slice, run);
            window->stopRecording();
            recorded += recorder.frameCounter();
            measure(*window, round + 1 < rounds ? slice : slice / 2, floor);
        }
        std::printf("%-12s %8.1f %8.1f %7.2f %14.3f  (%dx%d, %lld frames)\n", c.label, floor.fps(),
                    run.fps(), floor.fps() > 0 ? run.fps() / floor.fps() : 0.0f, run.hookMs(),
                    recorder.width(), recorder.height(), static_cast<long long>(recorded));
    }

    // The writer thread's work on the window's own picture.
    const QImage picture = window->GLSceneViewer1->grabFrame()
                               .convertToFormat(QImage::Format_RGB32)
                               .copy(0, 0, 856, 608);
    const int frames = 100;
    const double copyMs = plainCopyMs(picture, frames);
    std::printf("\nOne %dx%d frame on the writer thread, against a plain copy of it (%.3f ms)\n",
                picture.width(), picture.height(), copyMs);
    std::printf("%-12s %12s %12s %12s\n", "compressor", "convert ms", "encode ms", "x copy");
    for (const Compressor& c : kCompressors) {
        if (!avi::isAvailable(c.encoder))
            continue;
        const auto [convertMs, encodeMs] = writerCost(picture, c, frames);
        std::printf("%-12s %12.3f %12.3f %12.1f\n", c.label, convertMs, encodeMs,
                    (convertMs + encodeMs) / copyMs);
    }
    for (const Compressor& c : kCompressors)
        QFile::remove(QString::fromStdString(fileFor(c)));
    for (const app::CreationStep& step : steps)
        step.destroy();
    return 0;
}
