#include "mechanisms/motions/AllMotions.h"

#include "mechanisms/motions/MasterOporaMotions.h"
#include "mechanisms/motions/MehPereklMotions.h"
#include "mechanisms/motions/MehPrivZadMotions.h"
#include "mechanisms/motions/OporaMotions.h"
#include "mechanisms/motions/PrivSCbolMotions.h"
#include "mechanisms/motions/TyagaPeredMotions.h"

namespace mechanisms {

// Only addresses are taken, so the tables' units may initialise in any order.
constexpr WindowMotion kMasterOporaSelectionMotion{
    "TFormMasterOpora", "selection", "Timer1", "Timer2", 1, &kMasterOporaSelection};
constexpr WindowMotion kMasterOporaEngagementMotion{
    "TFormMasterOpora", "engagement", "Timer4", "Timer5", 1, &kMasterOporaEngagement};
constexpr WindowMotion kMehPereklSelectionMotion{
    "TFormMehPerekl", "selection", "Timer1", "Timer2", 1, &kMehPereklSelection};
constexpr WindowMotion kMehPereklEngagementMotion{
    "TFormMehPerekl", "engagement", "Timer4", "Timer5", 1, &kMehPereklEngagement};
constexpr WindowMotion kTyagaPeredSelectionMotion{
    "TFormTyagaPered",    "selection", "Timer1", "Timer2", kTyagaPeredSelectionInterval,
    &kTyagaPeredSelection};
constexpr WindowMotion kTyagaPeredEngagementMotion{
    "TFormTyagaPered",     "engagement", "Timer4", "Timer5", kTyagaPeredEngagementInterval,
    &kTyagaPeredEngagement};
constexpr WindowMotion kMehPrivZadSelectionMotion{
    "TFormMehPrivZad",    "selection", "Timer1", "Timer2", kMehPrivZadSelectionInterval,
    &kMehPrivZadSelection};
constexpr WindowMotion kMehPrivZadEngagementMotion{
    "TFormMehPrivZad",     "engagement", "Timer4", "Timer5", kMehPrivZadEngagementInterval,
    &kMehPrivZadEngagement};
constexpr WindowMotion kPrivSCbolPedalMotion{
    "TFormPrivSCbol", "pedal", "Timer1", "Timer2", kPrivSCbolPedalInterval, &kPrivSCbolPedal};
constexpr WindowMotion kOporaSelectionMotion{"TFormOpora", "selection", "Timer1",
                                             "Timer2",     1,           &kOporaSelection};
constexpr WindowMotion kOporaEngagementMotion{"TFormOpora",     "engagement", "Timer4", "Timer5", 1,
                                              &kOporaEngagement};

namespace {

constexpr WindowMotion kMotions[] = {
    kMasterOporaSelectionMotion, kMasterOporaEngagementMotion, kMehPereklSelectionMotion,
    kMehPereklEngagementMotion,  kTyagaPeredSelectionMotion,   kTyagaPeredEngagementMotion,
    kMehPrivZadSelectionMotion,  kMehPrivZadEngagementMotion,  kPrivSCbolPedalMotion,
    kOporaSelectionMotion,       kOporaEngagementMotion,
};

} // namespace

const std::span<const WindowMotion> kAllMotions{kMotions};

} // namespace mechanisms
