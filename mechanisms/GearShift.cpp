/*
 * Makes two independent motion programs, each from its own motion, pair of timers and stop values.
 */
#include "mechanisms/GearShift.h"

#include "viewer/MotionProgram.h"

namespace mechanisms {

GearShift::GearShift(viewer::TFormMehanizm& window, const GearShiftMotions& motions,
                     TimerSlot timer1, TimerSlot timer2, TimerSlot timer4, TimerSlot timer5)
    : m_selection(makeProgram(window, motions.selection, std::move(timer1), std::move(timer2),
                              motions.selectionStop)),
      m_engagement(makeProgram(window, motions.engagement, std::move(timer4), std::move(timer5),
                               motions.engagementStop)) {}

// Defined where MotionProgram.h is included, because deleting through the unique_ptr members needs
// the complete type.
GearShift::~GearShift() = default;

} // namespace mechanisms
