#include "app/RecordMode.h"

#include "app/Application.h"
#include "app/SingleWindow.h"
#include "platform/avi/Compressors.h"
#include "platform/render/SceneViewer.h"
#include "platform/skin/Controls.h"
#include "platform/skin/Errors.h"
#include "platform/skin/MotionClock.h"
#include "viewer/ControlLayout.h"
#include "viewer/GLAVIRecorder.h"
#include "viewer/RecordGroup.h"
#include "viewer/TFormMehanizm.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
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

} // namespace

void answerWithoutDialogs(viewer::TAVIRecorder& recorder, const QString& file,
                          const avi::CompressorOptions& options) {
    recorder.setFilename(file);
    recorder.setCompressor(viewer::acShowDialog);
    recorder.ask.fileName = [] { return QString(); };
    recorder.ask.confirm = [](const QString&) { return true; };
    recorder.ask.compressor = [options](avi::Container) {
        return std::optional<avi::CompressorOptions>(options);
    };
}

int runRecording(const RecordRequest& request) {
    bool failed = false;
    bool started = false;
    bool finished = false;
    skin::setErrorHandler([&failed](const std::exception& e) {
        std::fprintf(stderr, "transmission: %s\n", e.what());
        if (!failed)
            QMetaObject::invokeMethod(qApp, [] { QApplication::exit(1); }, Qt::QueuedConnection);
        failed = true;
    });
    closeMainWindowOnTerminationSignals();
    // The window's timers and idle clock count on this clock, which moves
    // by one frame's time before each frame is drawn.
    skin::MotionClock motionClock;

    SingleWindow single(request.window);
    viewer::TFormMehanizm* window = &single.window();
    viewer::TAVIRecorder* recorder = window->AVIRecorder1;
    if (!recorder)
        throw std::logic_error(request.window + " has no recorder");

    const QString file = QFileInfo(QString::fromLocal8Bit(request.file)).absoluteFilePath();
    answerWithoutDialogs(*recorder, file, compressorOptions(request));
    const viewer::RecordMotion& motion = single.motion(request.motion);

    // A frame is taken only from a redraw after the motion clock has moved
    // on: redraws in between (the window redraws continuously) are not
    // recorded. The file is closed outside the drawing.
    render::SceneViewer& viewer = *window->GLSceneViewer1;
    const std::function<void()> drawn = viewer.onPostRender;
    bool recording = false;
    bool moved = false; // the clock has moved since the last frame taken
    const auto moveOn = [&] {
        motionClock.advance(kFrameMs);
        moved = true;
        viewer.update();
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
        recording = false;
        QTimer::singleShot(0, qApp, [&] {
            skin::runGuarded([&] {
                window->RecordingActive = true;
                window->stopRecording();
                finished = true;
                QApplication::exit(0);
            });
        });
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

    if (!failed) {
        window->show();
        QTimer::singleShot(0, qApp, [&] {
            skin::runGuarded([&] {
                viewer::startRecordMotion(*window, motion);
                window->startRecording(nullptr);
                if (!window->RecordingActive)
                    throw std::runtime_error("the recording did not start");
                started = true;
                recording = true;
                moveOn();
            });
        });
        QApplication::exec();
    }
    if (!finished && !failed)
        std::fprintf(stderr, "transmission: recording ended early; %s not kept\n",
                     qPrintable(file));
    // A recording still open deletes its file with its window; one that could
    // not be completed is no use either.
    viewer.onPostRender = drawn;
    window->RecordingActive = window->AVIRecorder1->recording();
    single.destroy();
    if (started && !finished)
        QFile::remove(file);
    skin::setErrorHandler({});
    return finished ? 0 : 1;
}

} // namespace app
