/*
 * Binds each motion program to its window, its pair of timers and its tick interval, then gathers
 * the bindings into one list. Two small builders fill in the label and timers for the usual
 * selection and engagement programs, and the pedal is written out by hand. The records only point
 * at the motion tables, which stay in their own units.
 */
#include "mechanisms/motions/AllMotions.h"

#include "mechanisms/motions/MasterOporaMotions.h"
#include "mechanisms/motions/MehPereklMotions.h"
#include "mechanisms/motions/MehPrivZadMotions.h"
#include "mechanisms/motions/OporaMotions.h"
#include "mechanisms/motions/PrivSCbolMotions.h"
#include "mechanisms/motions/TyagaPeredMotions.h"

namespace mechanisms {

namespace {

// The gearbox-drive windows' two programs, on the timers the pattern names.
constexpr WindowMotion selection(const char* window, const viewer::MotionLayout& layout,
                                 int intervalMs = 1) {
    // The address of the argument is kept, so it must be an object of static storage; a temporary
    // would stop the constexpr records below from compiling.
    return {window, "selection", "Timer1", "Timer2", intervalMs, &layout};
}
constexpr WindowMotion engagement(const char* window, const viewer::MotionLayout& layout,
                                  int intervalMs = 1) {
    return {window, "engagement", "Timer4", "Timer5", intervalMs, &layout};
}

} // namespace

// Only addresses are taken, so the tables' units may initialise in any order.
constexpr WindowMotion kMasterOporaSelectionMotion =
    selection("TFormMasterOpora", kMasterOporaSelection);
constexpr WindowMotion kMasterOporaEngagementMotion =
    engagement("TFormMasterOpora", kMasterOporaEngagement);
constexpr WindowMotion kMehPereklSelectionMotion = selection("TFormMehPerekl", kMehPereklSelection);
constexpr WindowMotion kMehPereklEngagementMotion =
    engagement("TFormMehPerekl", kMehPereklEngagement);
constexpr WindowMotion kTyagaPeredSelectionMotion =
    selection("TFormTyagaPered", kTyagaPeredSelection, kTyagaPeredSelectionInterval);
constexpr WindowMotion kTyagaPeredEngagementMotion =
    engagement("TFormTyagaPered", kTyagaPeredEngagement, kTyagaPeredEngagementInterval);
// This interval is 40 ms. Leaving the argument out would still compile, but would fall back to 1
// ms.
constexpr WindowMotion kMehPrivZadSelectionMotion =
    selection("TFormMehPrivZad", kMehPrivZadSelection, kMehPrivZadSelectionInterval);
constexpr WindowMotion kMehPrivZadEngagementMotion =
    engagement("TFormMehPrivZad", kMehPrivZadEngagement, kMehPrivZadEngagementInterval);
// Spelled out because selection() would give the right timers but the wrong label.
constexpr WindowMotion kPrivSCbolPedalMotion{
    "TFormPrivSCbol", "pedal", "Timer1", "Timer2", kPrivSCbolPedalInterval, &kPrivSCbolPedal};
constexpr WindowMotion kOporaSelectionMotion = selection("TFormOpora", kOporaSelection);
constexpr WindowMotion kOporaEngagementMotion = engagement("TFormOpora", kOporaEngagement);

namespace {

// These are copies of the named records, so match entries by their names or layout pointer, not by
// their own address. A new program needs a row here as well as its own constant, or loops over the
// list will miss it.
constexpr WindowMotion kMotions[] = {
    kMasterOporaSelectionMotion, kMasterOporaEngagementMotion, kMehPereklSelectionMotion,
    kMehPereklEngagementMotion,  kTyagaPeredSelectionMotion,   kTyagaPeredEngagementMotion,
    kMehPrivZadSelectionMotion,  kMehPrivZadEngagementMotion,  kPrivSCbolPedalMotion,
    kOporaSelectionMotion,       kOporaEngagementMotion,
};

} // namespace

const std::span<const WindowMotion> kAllMotions{kMotions};

} // namespace mechanisms
