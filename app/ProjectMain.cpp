// The program: every window is created once at start-up, the mechanism windows
// under the splash; then the message loop shows the main window. With
// `--record` it records one window's motion instead and ends (see --help).

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/Forms.h"
#include "app/LaunchTiming.h"
#include "app/RecordMode.h"
#include "app/Startup.h"
#include "app/UnitGlavn.h"
#include "platform/render/SceneViewer.h"
#include "viewer/ModelFolder.h"
#include "viewer/ModelPrefetch.h"

#include <QApplication>

#include <cstdio>
#include <optional>

int main(int argc, char** argv) {
    const app::CommandLine command = app::parseCommandLine(argc, argv);
    switch (command.kind) {
    case app::CommandLine::Kind::Help:
        std::fputs(app::helpText().c_str(), stdout);
        return 0;
    case app::CommandLine::Kind::Version:
        std::fputs(app::versionText().c_str(), stdout);
        return 0;
    case app::CommandLine::Kind::Invalid:
        std::fprintf(stderr, "transmission: %s (see transmission --help)\n", command.error.c_str());
        return 2;
    case app::CommandLine::Kind::Program:
    case app::CommandLine::Kind::Record:
        break;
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
    if (command.kind == app::CommandLine::Kind::Record) {
        code = app::runRecording(command.record);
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
