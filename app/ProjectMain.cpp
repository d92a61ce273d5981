// The program: every window is created once at start-up, the mechanism windows
// under the splash; then the message loop shows the main window. With
// `--record` it records one window's motion instead and ends, with
// `--snapshot` it draws one window's view into a picture (see --help).

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/Display.h"
#include "app/Forms.h"
#include "app/LaunchTiming.h"
#include "app/RecordMode.h"
#include "app/SnapshotMode.h"
#include "app/Startup.h"
#include "app/UnitGlavn.h"
#include "platform/render/SceneViewer.h"
#include "viewer/core/ModelFolder.h"
#include "viewer/core/ModelPrefetch.h"

#include <QApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

namespace {

// A text that did not reach its reader is a failure (a full disk, a closed pipe).
int printOrFail(const std::string& text, const char* what) {
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "transmission: cannot write the %s: %s\n", what, std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const app::CommandLine command = app::parseCommandLine(argc, argv);
    switch (command.kind) {
    case app::CommandLine::Kind::Help:
        return printOrFail(app::helpText(), "help");
    case app::CommandLine::Kind::Version:
        return printOrFail(app::versionText(), "version");
    case app::CommandLine::Kind::Invalid:
        std::fprintf(stderr, "transmission: %s (see transmission --help)\n", command.error.c_str());
        return 2;
    case app::CommandLine::Kind::Program:
    case app::CommandLine::Kind::Record:
    case app::CommandLine::Kind::Snapshot:
        break;
    }

    const bool drawsForFile = command.kind != app::CommandLine::Kind::Program;
    std::string usage = "transmission";
    for (int i = 1; i < argc; ++i)
        usage += std::string(" ") + argv[i];
    const app::DisplayCheck display = app::checkDisplay(drawsForFile, usage);
    if (!display.error.empty()) {
        std::fprintf(stderr, "transmission: %s\n", display.error.c_str());
        return 1;
    }

    // The part files are read on a second thread while the window system
    // starts on this one.
    std::optional<viewer::ModelPrefetch> prefetch;
    if (command.kind == app::CommandLine::Kind::Program)
        if (const auto folder = viewer::searchModelFolder().found)
            prefetch.emplace(app::modelPathsInCreationOrder(*folder));

    render::installDefaultSurfaceFormat();
    QApplication application(argc, argv);
    app::prepareApplication();
    int code = 0;
    if (std::string why; !app::platformDrawsOpenGL(why)) {
        std::fprintf(stderr, "transmission: %s\n", why.c_str());
        return 1;
    }
    if (command.kind == app::CommandLine::Kind::Record) {
        code = app::runRecording(command.record);
    } else if (command.kind == app::CommandLine::Kind::Snapshot) {
        code = app::runSnapshot(command.snapshot);
    } else {
        app::createWindows();
        app::closeMainWindowOnTerminationSignals();
        if (app::launchTimingAsked())
            app::reportLaunchTiming(app::FormGlavn);
        app::prepareOpenGLAfterFirstPaint(app::FormGlavn);
        app::FormGlavn->show();
        code = QApplication::exec();
    }
    // Every way out passes here: a recording still open deletes its file.
    app::destroyWindows();
    return code;
}
