#pragma once

// Motion programs of the master support (`TFormMasterOpora`): gear selection on
// Timer1/Timer2, gear engagement on Timer4/Timer5, all at 1 ms.
//
// Both programs follow the shared pattern exactly. Both start buttons put the
// eight selection values back to their layout values (engagement's own two are
// not reset), so the two layouts share one rest table.

#include "viewer/core/MotionSteps.h"

namespace mechanisms {

extern const viewer::MotionLayout kMasterOporaSelection;  // bsSkinButton1/2, Timer1/2
extern const viewer::MotionLayout kMasterOporaEngagement; // bsSkinButton3/4, Timer4/5

} // namespace mechanisms
