#include "app/RecordMode.h"

#include "app/Application.h"
#include "app/Startup.h"
#include "mechanisms/layouts/AllLayouts.h"
#include "platform/avi/Compressors.h"
#include "platform/render/SceneViewer.h"
#include "platform/skin/Controls.h"
#include "platform/skin/Errors.h"
#include "viewer/ControlLayout.h"
#include "viewer/GLAVIRecorder.h"
#include "viewer/ModelFolder.h"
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

std::size_t windowIndex(const std::string& className) {
    for (std::size_t i = 0; i < mechanisms::kAllLayouts.size(); ++i)
        if (className == mechanisms::kAllLayouts[i].frame->className)
            return i;
    throw std::logic_error("unknown window " + className);
}

const viewer::RecordMotion& motionOf(const viewer::FrameLayout& layout, const std::string& name) {
    for (const viewer::RecordMotion& m : layout.recordMotions)
        if (name == m.name)
            return m;
    throw std::logic_error("unknown motion " + name);
}

avi::CompressorOptions compressorOptions(const std::string& name) {
    const avi::Compressor* c = avi::findCompressor(name == "raw" ? std::string() : name);
    if (!c)
        throw std::logic_error("unknown compressor " + name);
    return avi::defaultOptions(*c);
}

} // namespace

void answerWithoutDialogs(viewer::TAVIRecorder& recorder, const QString& file,
                          const avi::CompressorOptions& options) {
    recorder.setFilename(file);
    recorder.setCompressor(viewer::acShowDialog);
    recorder.ask.fileName = [] { return QString(); };
    recorder.ask.confirm = [](const QString&) { return true; };
    recorder.ask.compressor = [options] { return std::optional<avi::CompressorOptions>(options); };
}

int runRecording(const RecordRequest& request) {
    if (const viewer::ModelFolderSearch search = viewer::searchModelFolder(); !search.found) {
        std::fprintf(stderr, "transmission: %s\n", viewer::modelsNotFoundMessage(search).c_str());
        return 1;
    }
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

    // Start-up creates the windows in the layouts' order.
    const std::size_t index = windowIndex(request.window);
    const std::vector<CreationStep> steps = mechanismCreationSteps();
    const viewer::FrameLayout& layout = *mechanisms::kAllLayouts[index].frame;
    viewer::TFormMehanizm* window = steps[index].create();
    window->create();
    viewer::TAVIRecorder* recorder = window->AVIRecorder1;
    if (window->objectName() != QLatin1String(request.window.c_str()) || !recorder)
        throw std::logic_error("start-up and the layouts list the windows differently");

    const QString file = QFileInfo(QString::fromLocal8Bit(request.file)).absoluteFilePath();
    answerWithoutDialogs(*recorder, file, compressorOptions(request.compressor));
    const viewer::RecordMotion& motion = motionOf(layout, request.motion);

    // Counted after each frame is drawn and appended; the file is closed
    // outside the drawing.
    render::SceneViewer& viewer = *window->GLSceneViewer1;
    const std::function<void()> drawn = viewer.onPostRender;
    viewer.onPostRender = [&, drawn] {
        drawn();
        if (window->RecordingActive && recorder->frameCounter() >= request.frames) {
            window->RecordingActive = false;
            QTimer::singleShot(0, qApp, [&] {
                skin::runGuarded([&] {
                    window->stopRecording();
                    finished = true;
                    QApplication::exit(0);
                });
            });
        }
    };

    if (!failed) {
        window->show();
        QTimer::singleShot(0, qApp, [&] {
            skin::runGuarded([&] {
                viewer::startRecordMotion(*window, motion);
                window->startRecording(nullptr);
                if (!window->RecordingActive)
                    throw std::runtime_error("the recording did not start");
                started = true;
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
    steps[index].destroy();
    if (started && !finished)
        QFile::remove(file);
    skin::setErrorHandler({});
    return finished ? 0 : 1;
}

} // namespace app
