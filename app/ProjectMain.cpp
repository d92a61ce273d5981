// The program: every window is created once at start-up, the mechanism windows
// under the splash; then the message loop shows the main window.

#include "app/Application.h"
#include "app/Forms.h"
#include "app/UnitGlavn.h"
#include "platform/render/SceneViewer.h"

#include <QApplication>

int main(int argc, char** argv) {
    render::installDefaultSurfaceFormat();
    QApplication application(argc, argv);
    app::prepareApplication();
    app::createWindows();
    app::closeMainWindowOnTerminationSignals();
    app::FormGlavn->show();
    return QApplication::exec();
}
