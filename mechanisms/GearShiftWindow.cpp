/*
 * Routes the start and stop buttons and the timer ticks to one of two motion programs: buttons 1
 * and 2 with Timer1 and Timer2 to selection, the rest to engagement.
 */
#include "mechanisms/GearShiftWindow.h"

#include "platform/skin/Controls.h"
#include "viewer/MotionProgram.h"

namespace mechanisms {

namespace {

using W = GearShiftWindow;

// Selection stands first because the first entry is the default.
constexpr viewer::RecordMotion kRecordMotions[] = {
    {"selection", viewer::press<&W::bsSkinButton1>},
    {"engagement", viewer::press<&W::bsSkinButton3>},
};

} // namespace

const std::span<const viewer::RecordMotion> GearShiftWindow::recordMotions{kRecordMotions};

// The timer pointers are declared before m_gears, so they are already initialised, but still null,
// when it is constructed; a derived constructor builds the controls only afterwards.
GearShiftWindow::GearShiftWindow(const viewer::FrameLayout& layout, const GearShiftMotions& motions,
                                 QWidget* parent)
    : viewer::TFormMehanizm(layout, parent), m_gears(*this, motions) {}

GearShiftWindow::~GearShiftWindow() = default;

void GearShiftWindow::bsSkinButton1Click() {
    m_gears.selection().start();
}
void GearShiftWindow::bsSkinButton2Click() {
    m_gears.selection().stop();
}
void GearShiftWindow::Timer1Timer() {
    m_gears.selection().forwardTick();
}
void GearShiftWindow::Timer2Timer() {
    m_gears.selection().returnTick();
}

void GearShiftWindow::bsSkinButton3Click() {
    m_gears.engagement().start();
}
void GearShiftWindow::bsSkinButton4Click() {
    m_gears.engagement().stop();
}
void GearShiftWindow::Timer4Timer() {
    m_gears.engagement().forwardTick();
}
void GearShiftWindow::Timer5Timer() {
    m_gears.engagement().returnTick();
}

} // namespace mechanisms
