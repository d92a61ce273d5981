#include "mechanisms/GearShiftWindow.h"

#include "mechanisms/WindowPrograms.h"
#include "platform/timing/WindowTimer.h"
#include "viewer/MotionProgram.h"

namespace mechanisms {

GearShiftWindow::GearShiftWindow(const viewer::FrameLayout& layout, QWidget* parent)
    : viewer::TFormMehanizm(layout, parent) {
    m_selection = makeProgram(*this, "selection", Timer1, Timer2);
    m_engagement = makeProgram(*this, "engagement", Timer4, Timer5);
    // The handlers the program's timers run are this window's named ones.
    Timer1->onTimer = [this] { Timer1Timer(); };
    Timer2->onTimer = [this] { Timer2Timer(); };
    Timer4->onTimer = [this] { Timer4Timer(); };
    Timer5->onTimer = [this] { Timer5Timer(); };
}

GearShiftWindow::~GearShiftWindow() = default;

void GearShiftWindow::bsSkinButton1Click() {
    m_selection->start();
}
void GearShiftWindow::bsSkinButton2Click() {
    m_selection->stop();
}
void GearShiftWindow::Timer1Timer() {
    m_selection->forwardTick();
}
void GearShiftWindow::Timer2Timer() {
    m_selection->returnTick();
}

void GearShiftWindow::bsSkinButton3Click() {
    m_engagement->start();
}
void GearShiftWindow::bsSkinButton4Click() {
    m_engagement->stop();
}
void GearShiftWindow::Timer4Timer() {
    m_engagement->forwardTick();
}
void GearShiftWindow::Timer5Timer() {
    m_engagement->returnTick();
}

} // namespace mechanisms
