#include "app/RecordMode.h"

#include "app/Application.h"
#include "app/SingleWindow.h"
#include "platform/avi/Compressors.h"
#include "platform/render/SceneViewer.h"
#include "platform/skin/Controls.h"
#include "platform/skin/Errors.h"
#include "platform/timing/MotionClock.h"
#include "viewer/ControlLayout.h"
#include "viewer/GLAVIRecorder.h"
#include "viewer/RecordMotion.h"
#include "viewer/TFormMehanizm.h"
#include "viewer/core/ModelFolder.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace app {

namespace {

// Motion time between two frames of the file.
constexpr qint64 kFrameMs = 1000 / kFramesPerSecond;
// Longest wait for the next frame before the recording is given up.
constexpr int kStallSeconds = 30;

avi::CompressorOptions compressorOptions(const RecordRequest& request) {
    const std::string& name = request.compressor;
    const avi::Compressor* c = avi::findCompressor(name == "raw" ? std::string() : name);
    if (!c)
        throw std::logic_error("unknown compressor " + name);
    return avi::defaultOptions(*c, request.container);
}

std::string signalName(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    }
    return "signal " + std::to_string(signal);
}

} // namespace

void answerWithoutDialogs(viewer::TAVIRecorder& recorder, const QString& file,
                          const avi::CompressorOptions& options, bool overwrite) {
    recorder.setFilename(file);
    recorder.setCompressor(viewer::acShowDialog);
    recorder.ask.fileName = [] { return QString(); };
    recorder.ask.confirm = [overwrite](const QString&) { return overwrite; };
    recorder.ask.compressor = [options](avi::Container) {
        return std::optional<avi::CompressorOptions>(options);
    };
}

int runRecording(const RecordRequest& request) {
    if (const viewer::ModelFolderSearch search = viewer::searchModelFolder(); !search.found) {
        std::fprintf(stderr, "transmission: %s\n", viewer::modelsNotFoundMessage(search).c_str());
        return 1;
    }
    const auto say = [](const std::string& text) {
        std::fprintf(stderr, "transmission: %s\n", text.c_str());
    };
    // Set by the first way the run ends; the rest is then only said.
    std::optional<int> exitCode;
    std::function<void(int code, std::string why)> endRun;
    skin::setErrorHandler([&](const std::exception& e) {
        say(e.what());
        endRun(1, {});
    });
    // The window's timers and idle clock count on this clock, which moves
    // by one frame's time before each frame is drawn.
    skin::MotionClock motionClock;

    SingleWindow single(request.window);
    viewer::TFormMehanizm* window = &single.window();
    viewer::TAVIRecorder* recorder = window->AVIRecorder1;
    if (!recorder)
        throw std::logic_error(request.window + " has no recorder");

    const QString file = QFileInfo(QString::fromLocal8Bit(request.file)).absoluteFilePath();
    answerWithoutDialogs(*recorder, file, compressorOptions(request), request.overwrite);
    const viewer::RecordMotion& motion = single.motion(request.motion);

    // A frame is taken only from a redraw after the motion clock has moved
    // on: redraws in between (the window redraws continuously) are not
    // recorded.
    render::SceneViewer& viewer = *window->GLSceneViewer1;
    const std::function<void()> drawn = viewer.onPostRender;
    bool recording = false;
    bool moved = false; // the clock has moved since the last frame taken

    // The recording is closed outside the drawing, keeping the frames it has:
    // at its end, at a termination signal, and after a failed write.
    endRun = [&](int code, std::string why) {
        if (exitCode)
            return;
        exitCode = code;
        recording = false;
        QTimer::singleShot(0, qApp, [&, why]() mutable {
            if (recorder->recording()) {
                window->RecordingActive = true;
                if (recorder->frameCounter() == 0) {
                    window->RecordingActive = false;
                    recorder->CloseAviFile(true);
                    why += why.empty() ? "" : " before any frame; nothing kept";
                } else {
                    try {
                        window->stopRecording();
                        if (!why.empty())
                            why += "; the frames so far are kept in " +
                                   recorder->fileNameInUse().toStdString() +
                                   " (frames: " + std::to_string(recorder->framesKept()) + ")";
                    } catch (const std::exception& e) {
                        say(e.what());
                        *exitCode = std::max(*exitCode, 1);
                    }
                }
            }
            if (!why.empty())
                say(why);
            QApplication::exit(*exitCode);
        });
    };
    onTerminationSignals(
        [&](int signal) { endRun(128 + signal, "recording stopped by " + signalName(signal)); });

    const auto moveOn = [&] {
        motionClock.advance(kFrameMs);
        moved = true;
        viewer.requestFrame();
    };
    viewer.onPostRender = [&, drawn] {
        const bool take = recording && moved;
        window->RecordingActive = take;
        drawn();
        if (!take)
            return;
        moved = false;
        if (recorder->frameCounter() < request.frames) {
            QTimer::singleShot(0, qApp, [&] { skin::runGuarded(moveOn); });
            return;
        }
        endRun(0, {});
    };

    // A window system that never lets the viewer draw would keep the
    // recording waiting for ever.
    QTimer stall;
    std::int64_t framesSeen = -1;
    QObject::connect(&stall, &QTimer::timeout, qApp, [&] {
        const std::int64_t frames = recorder->frameCounter();
        if (frames == framesSeen)
            skin::runGuarded([] {
                throw std::runtime_error("the window drew no frame for " +
                                         std::to_string(kStallSeconds) +
                                         " s: it cannot draw on this display");
            });
        framesSeen = frames;
    });
    stall.start(kStallSeconds * 1000);

    window->show();
    QTimer::singleShot(0, qApp, [&] {
        skin::runGuarded([&] {
            motion.start(*window);
            window->startRecording(nullptr);
            if (!window->RecordingActive)
                throw std::runtime_error(request.file + " exists; --overwrite replaces it");
            recording = true;
            moveOn();
        });
    });
    const int looped = QApplication::exec();
    const int code = exitCode.value_or(looped == 0 ? 1 : looped);
    if (!exitCode)
        say("recording ended early; nothing kept");
    // A recording still open removes its unfinished file with its window.
    viewer.onPostRender = drawn;
    window->RecordingActive = recorder->recording();
    single.destroy();
    skin::setErrorHandler({});
    return code;
}

} // namespace app
