/*
 * Drives the real mechanism windows through scripted button clicks and timer ticks, and captures
 * the whole screen after each stage. Control runs from main through one block per window: show the
 * window, play its motions to their limits, fade parts, measure between two parts, then hide it.
 * Each stage builds on the state the previous one left, so the order of the calls decides what the
 * pictures show.
 */
#include "app/Startup.h"
#include "mechanisms/MechanismWindows.h"
#include "platform/render/SceneViewer.h"
#include "platform/skin/Controls.h"
#include "platform/skin/Errors.h"
#include "platform/skin/Skins.h"
#include "platform/skin/WindowTimer.h"
#include "viewer/PickTools.h"
#include "viewer/StlReader.h"
#include "tests/mechanisms/gui/WindowTestSupport.h"

#include <QApplication>
#include <QLocale>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>

using namespace mechanisms;
// Spins the event loop instead of sleeping, so that paints and timers are still served during the
// wait.
static void settle(int ms = 600) {
    QElapsedTimer c; c.start();
    while (c.elapsed() < ms) QApplication::processEvents();
}
static void shot(const char* name) {
    settle();
    QProcess::execute("import", {"-window", "root", QString("/tmp/ui10shots/") + name + ".png"});
}
// The click comes first because the slider names no part itself. If no pixel of the part is found,
// the slider stays untouched and the script goes on to its next shot.
static void pickAndFade(viewer::TFormMehanizm& w, const char* part, int slider) {
    auto p = window_tests::visiblePixel(w, part);
    if (!p) { std::printf("no pixel for %s\n", part); return; }
    window_tests::clickAt(w, *p);
    w.findChild<skin::SkinSlider*>("bsSkinSlider1")->setValue(slider);
}
// Both pixels are looked up before either click, and a frame is rendered between the clicks.
static void measure(viewer::TFormMehanizm& w, const char* measureButton, const char* a, const char* b) {
    w.findChild<skin::SkinButton*>(measureButton)->click();
    auto pa = window_tests::visiblePixel(w, a);
    auto pb = window_tests::visiblePixel(w, b);
    if (!pa || !pb) { std::printf("no pixel for measure\n"); return; }
    window_tests::clickAt(w, *pa);
    w.GLSceneViewer1->renderOnce();
    window_tests::clickAt(w, *pb);
}
int main(int argc, char** argv) {
    render::installDefaultSurfaceFormat();
    QApplication app(argc, argv);
    viewer::registerStlFormat();
    skin::installFontSubstitutes();
    QLocale::setDefault(QLocale(QLocale::Russian));
    skin::setErrorHandler([](const std::exception& e) { std::fprintf(stderr, "%s\n", e.what()); });
    // Creates all the windows whatever the argument says, since the blocks below dereference the
    // global form pointers unchecked.
    for (const app::CreationStep& step : app::mechanismCreationSteps()) step.create()->create();
    const std::string which = argc > 1 ? argv[1] : "all";
    if (which == "all" || which == "clutch") {
        auto& w = *FormPrivSCbol;
        w.move(0, 0); w.show(); settle(); w.Timer7->tick();
        shot("clutch_rest");
        w.bsSkinButton1Click(); window_tests::ticksToLimit(*w.Timer1); w.bsSkinButton2Click(); w.Timer7->tick();
        shot("clutch_full_press");
        pickAndFade(w, "FFKarSCepl", 80);
        shot("clutch_faded_housing");
        pickAndFade(w, "SCnepodv", 85);
        shot("clutch_faded_housing_and_gearbox");
        measure(w, "bsSkinButton7", "Pedal", "FlanecT_180");
        shot("clutch_measure");
        // Each shot takes the root window, so this one must leave the screen before the next is
        // captured.
        w.hide();
    }
    if (which == "all" || which == "support") {
        auto& w = *FormOpora;
        w.move(0, 0); w.show(); settle();
        shot("support_rest");
        w.bsSkinButton1Click(); window_tests::ticksToLimit(*w.Timer1);
        shot("support_selection_forward");
        window_tests::ticksToLimit(*w.Timer2);
        shot("support_selection_return");
        w.bsSkinButton2Click();
        w.bsSkinButton10Click(); window_tests::ticksToLimit(*w.Timer4);
        shot("support_engagement_forward");
        window_tests::ticksToLimit(*w.Timer5);
        shot("support_engagement_return");
        w.bsSkinButton9Click();
        pickAndFade(w, "FF1703038_037", 80);
        shot("support_faded_housing");
        measure(w, "bsSkinButton6", "FF1703644", "FF1703645");
        shot("support_measure");
    }
    return 0;
}
