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

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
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
    recorder.ask.compressor = [options] { return std::optional<avi::CompressorOptions>(options); };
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
    answerWithoutDialogs(*recorder, file, compressorOptions(request.compressor), request.overwrite);
    const viewer::RecordMotion& motion = motionOf(layout, request.motion);

    // The recording is closed outside the drawing, keeping the frames it has:
    // at its end, at a termination signal, and after a failed write.
    endRun = [&](int code, std::string why) {
        if (exitCode)
            return;
        exitCode = code;
        QTimer::singleShot(0, qApp, [&, why]() mutable {
            if (window->RecordingActive) {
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

    render::SceneViewer& viewer = *window->GLSceneViewer1;
    const std::function<void()> drawn = viewer.onPostRender;
    viewer.onPostRender = [&, drawn] {
        drawn();
        if (window->RecordingActive && recorder->frameCounter() >= request.frames)
            endRun(0, {});
    };

    window->show();
    QTimer::singleShot(0, qApp, [&] {
        skin::runGuarded([&] {
            viewer::startRecordMotion(*window, motion);
            window->startRecording(nullptr);
            if (!window->RecordingActive)
                throw std::runtime_error(request.file + " exists; --overwrite replaces it");
        });
    });
    const int looped = QApplication::exec();
    const int code = exitCode.value_or(looped == 0 ? 1 : looped);
    if (!exitCode)
        say("recording ended early; nothing kept");
    // A recording still open removes its unfinished file with its window.
    viewer.onPostRender = drawn;
    steps[index].destroy();
    skin::setErrorHandler({});
    return code;
}

} // namespace app
