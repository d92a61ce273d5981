/*
 * Sets process-wide Qt state, builds the windows under a splash, tears them down and turns
 * termination signals into event-loop work. The window pointers are globals that createWindows
 * fills and destroyWindows clears; the main window's targets and the recording panels reach them
 * through lambdas. For signals, the handler writes one byte into a socket pair, and a notifier on
 * the other end runs the action as ordinary Qt code.
 */
#include "app/Application.h"

#include "app/ErrorBox.h"
#include "app/FirstPaint.h"
#include "app/Forms.h"
#include "app/InformationWindows.h"
#include "app/Startup.h"
#include "app/UnitGlavn.h"
#include "app/UnitZastavka.h"
#include "mechanisms/MechanismWindows.h"
#include "platform/render/SharedContext.h"
#include "platform/skin/Errors.h"
#include "platform/skin/Skins.h"
#include "viewer/UnitVideo.h"
#include "viewer/UnitVideo1.h"
#include "viewer/core/StlReader.h"

#include <QApplication>
#include <QLocale>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace app {

TFormGlavn* FormGlavn = nullptr;
TFormZastavka* FormZastavka = nullptr;
TForm_o_prilojenii* Form_o_prilojenii = nullptr;
TForm_versii* Form_versii = nullptr;

void prepareApplication() {
    // No display name: Qt would append it to every window title, and the titles
    // are the windows' own captions exactly.
    QApplication::setApplicationName("transmission");
    // The desktop matches the windows with the menu entry and its icon by this.
    QGuiApplication::setDesktopFileName(QStringLiteral(TM_APP_ID));
    QLocale::setDefault(QLocale::system());
    skin::installFontSubstitutes();
    viewer::registerStlFormat();
    installErrorBox();
}

namespace {
// The lambda refers to the global pointer itself, not to its current value, so it can be made
// before the window exists and yields whatever the pointer holds when called.
template <typename Window> TFormGlavn::WindowRef refTo(Window*& reference) {
    return [&reference] { return static_cast<QWidget*>(reference); };
}
template <typename Window> viewer::RecordingPanel::BoundWindow boundTo(Window*& reference) {
    return [&reference] { return static_cast<viewer::TFormMehanizm*>(reference); };
}
} // namespace

void createWindows() {
    using namespace mechanisms;
    TFormGlavn::Targets targets;
    targets.buttons = {refTo(FormMasterOpora), refTo(FormMehPerekl), refTo(FormMehPrivZad),
                       refTo(FormTyagaPered),  refTo(FormPrivSCbol), refTo(FormMost103),
                       refTo(FormSharnirGuka), refTo(FormOpora)};
    targets.about = refTo(Form_o_prilojenii);
    targets.versions = refTo(Form_versii);

    // Comes first because the other shell windows receive it in their constructors; its targets
    // are therefore looked up later.
    FormGlavn = new TFormGlavn(targets);
    FormZastavka = new TFormZastavka(FormGlavn);
    viewer::FormVideo = new viewer::TFormVideo(boundTo(FormMasterOpora), FormGlavn);
    viewer::FormVideo1 = new viewer::TFormVideo1(boundTo(FormMehPerekl), FormGlavn);
    Form_o_prilojenii = new TForm_o_prilojenii(FormGlavn);
    Form_versii = new TForm_versii(FormGlavn);

    FormZastavka->show();
    // Pending events are handled here so that the splash can appear before the creation steps
    // start.
    QApplication::processEvents();
    createMechanismWindows(*FormZastavka, mechanismCreationSteps());
    FormZastavka->close();
}

void destroyWindows() {
    for (const CreationStep& step : mechanismCreationSteps())
        step.destroy();
    // The main window owns the splash, the recording panels and the information windows.
    delete FormGlavn;
    // Deleting the main window took the windows it owns along, so these pointers would dangle; the
    // termination action tests FormGlavn before using it.
    FormGlavn = nullptr;
    FormZastavka = nullptr;
    viewer::FormVideo = nullptr;
    viewer::FormVideo1 = nullptr;
    Form_o_prilojenii = nullptr;
    Form_versii = nullptr;
}

void prepareOpenGLAfterFirstPaint(QWidget* window) {
    onFirstPaint(window, [] { QTimer::singleShot(0, qApp, [] { render::sharedContext(); }); });
}

namespace {
// Index 0 is the end the notifier reads, index 1 the end the handler writes; -1 means not created
// yet.
int g_signalPipe[2] = {-1, -1};

void onTerminationSignal(int signal) {
    // A handler may call only async-signal-safe functions such as write, so it just passes the
    // number on, 15 for SIGTERM.
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &byte, 1);
}
} // namespace

void onTerminationSignals(std::function<void(int signal)> action) {
    // The pair is made once and reused by later calls. If that fails, no handler is installed.
    if (g_signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    static QSocketNotifier* notifier = nullptr;
    // Deleting the old notifier drops its connection and with it the earlier action; on the first
    // call the pointer is null and delete does nothing.
    delete notifier;
    notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [action = std::move(action)] {
        char byte = 0;
        [[maybe_unused]] const auto n = ::read(g_signalPipe[0], &byte, 1);
        action(static_cast<unsigned char>(byte));
    });
    struct sigaction handler {};
    handler.sa_handler = onTerminationSignal;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &handler, nullptr);
}

void closeMainWindowOnTerminationSignals() {
    onTerminationSignals([](int) {
        // Without a visible main window there is nothing to close, so the event loop is ended
        // directly.
        if (FormGlavn && FormGlavn->isVisible())
            FormGlavn->close();
        else
            QApplication::quit();
    });
}

} // namespace app
