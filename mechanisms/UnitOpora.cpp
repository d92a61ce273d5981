/*
 * Routes the buttons and timers of a window to the two halves of one GearShift object, selection
 * and engagement. Buttons 1 and 2 with Timer1 and Timer2 serve the selection; buttons 10 and 9
 * with Timer4 and Timer5 serve the engagement. In each pair of timers the first drives the forward
 * ticks and the second the return ticks. Measurement and transparency go to the pick tools
 * instead, and the constructor has to set up both targets before a handler can use them.
 */
#include "mechanisms/UnitOpora.h"

#include "mechanisms/layouts/OporaLayout.h"
#include "mechanisms/motions/AllMotions.h"
#include "mechanisms/motions/OporaMotions.h"
#include "platform/timing/WindowTimer.h"
#include "viewer/MotionProgram.h"
#include "viewer/PickTools.h"
#include "viewer/ToolGroupRows.h"
#include "viewer/WindowTables.h"

namespace mechanisms {

TFormOpora* FormOpora = nullptr;

namespace {

using W = TFormOpora;
using namespace viewer::control_rows;

// The engagement's buttons are numbered 10 (start) and 9 (stop).
constexpr auto kControls = viewer::joinedRows(
    viewer::firstMotionRows<W>("Выбора передачи"),
    std::to_array<viewer::WindowControl<W>>({
        {framedLabel("bsSkinLabel2", kPanel, {8, 96, 137, 25}, "Включения передачи"),
         &W::bsSkinLabel2},
        {startButton("bsSkinButton10", kPanel, {40, 128}),
         &W::bsSkinButton10,
         &W::bsSkinButton10Click,
         {viewer::Click::Starts, &W::Timer4}},
        {stopButton("bsSkinButton9", kPanel, {80, 128}),
         &W::bsSkinButton9,
         &W::bsSkinButton9Click,
         {viewer::Click::Stops, &W::Timer4}},
    }));

// One description serves twice: kToolRows is made from it, and the constructor hands it to
// pickControls, so the widgets built and the widgets the pick tools look for cannot drift apart.
constexpr auto kTools = viewer::transparencyLabelFont(
    viewer::narrowToolGroups<W>({8, 176, 129, 81}, {8, 272, 129, 97}), 12);
constexpr auto kToolRows = viewer::toolGroupRows(kTools);

} // namespace

std::span<const viewer::WindowControl<TFormOpora>> TFormOpora::controls() {
    return kControls;
}

std::span<const viewer::WindowControl<TFormOpora>> TFormOpora::toolControls() {
    return kToolRows;
}

TFormOpora::TFormOpora(QWidget* parent) : viewer::TFormMehanizm(kOporaFrame, parent) {
    bsSkinGroupBox1 = controlPanel;
    viewer::buildControls(*this, kControls);
    viewer::buildControls(*this, kToolRows);
    // The handlers reach through m_gears without checking it, and it is empty until this line, so
    // it must be filled before a click or a tick arrives.
    m_gears.emplace(*this, GearShiftMotions{kOporaSelectionMotion, kOporaEngagementMotion,
                                            kOporaSelectionStop, kOporaEngagementStop});
    setPickTools(viewer::pickControls(*this, kTools));
}

TFormOpora::~TFormOpora() = default;

void TFormOpora::bsSkinButton1Click() {
    m_gears->selection().start();
}
void TFormOpora::bsSkinButton2Click() {
    m_gears->selection().stop();
}
void TFormOpora::Timer1Timer() {
    m_gears->selection().forwardTick();
}
void TFormOpora::Timer2Timer() {
    m_gears->selection().returnTick();
}

void TFormOpora::bsSkinButton10Click() {
    m_gears->engagement().start();
}
void TFormOpora::bsSkinButton9Click() {
    m_gears->engagement().stop();
}
void TFormOpora::Timer4Timer() {
    m_gears->engagement().forwardTick();
}
void TFormOpora::Timer5Timer() {
    m_gears->engagement().returnTick();
}

void TFormOpora::bsSkinButton6Click() {
    pickTools().measureButtonClick();
}
void TFormOpora::bsSkinSlider1Change() {
    pickTools().sliderChange();
}

} // namespace mechanisms
