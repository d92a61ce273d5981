#pragma once

// The two programs of the gearbox-drive pattern: gear selection on
// Timer1/Timer2 and gear engagement on Timer4/Timer5, each timer running the
// window's handler of its name. Which buttons start and stop them is the
// window's.

#include "mechanisms/WindowPrograms.h"
#include "viewer/core/MotionSteps.h"

#include <memory>
#include <span>

namespace mechanisms {

struct WindowMotion;

struct GearShiftMotions {
    const WindowMotion& selection;
    const WindowMotion& engagement;
    // What each stop puts back once both its timers are off (none: the parts stay).
    std::span<const viewer::RestValue> selectionStop = {};
    std::span<const viewer::RestValue> engagementStop = {};
};

class GearShift {
public:
    template <typename W>
    GearShift(W& window, const GearShiftMotions& motions)
        : GearShift(window, motions, {window.Timer1, [&window] { window.Timer1Timer(); }},
                    {window.Timer2, [&window] { window.Timer2Timer(); }},
                    {window.Timer4, [&window] { window.Timer4Timer(); }},
                    {window.Timer5, [&window] { window.Timer5Timer(); }}) {}
    ~GearShift();

    viewer::MotionProgram& selection() const { return *m_selection; }
    viewer::MotionProgram& engagement() const { return *m_engagement; }

private:
    GearShift(viewer::TFormMehanizm& window, const GearShiftMotions& motions, TimerSlot timer1,
              TimerSlot timer2, TimerSlot timer4, TimerSlot timer5);

    std::unique_ptr<viewer::MotionProgram> m_selection;
    std::unique_ptr<viewer::MotionProgram> m_engagement;
};

} // namespace mechanisms
