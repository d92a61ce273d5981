#include "mechanisms/motions/AllMotions.h"

#include "mechanisms/motions/MasterOporaMotions.h"
#include "mechanisms/motions/MehPereklMotions.h"
#include "mechanisms/motions/MehPrivZadMotions.h"
#include "mechanisms/motions/OporaMotions.h"
#include "mechanisms/motions/PrivSCbolMotions.h"
#include "mechanisms/motions/TyagaPeredMotions.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace mechanisms {

namespace {

// Only addresses are taken, so the tables' units may initialise in any order.
constexpr WindowMotion kMotions[] = {
    {"TFormMasterOpora", "selection", "Timer1", "Timer2", 1, &kMasterOporaSelection},
    {"TFormMasterOpora", "engagement", "Timer4", "Timer5", 1, &kMasterOporaEngagement},
    {"TFormMehPerekl", "selection", "Timer1", "Timer2", 1, &kMehPereklSelection},
    {"TFormMehPerekl", "engagement", "Timer4", "Timer5", 1, &kMehPereklEngagement},
    {"TFormTyagaPered", "selection", "Timer1", "Timer2", kTyagaPeredSelectionInterval, &kTyagaPeredSelection},
    {"TFormTyagaPered", "engagement", "Timer4", "Timer5", kTyagaPeredEngagementInterval, &kTyagaPeredEngagement},
    {"TFormMehPrivZad", "selection", "Timer1", "Timer2", kMehPrivZadSelectionInterval, &kMehPrivZadSelection},
    {"TFormMehPrivZad", "engagement", "Timer4", "Timer5", kMehPrivZadEngagementInterval, &kMehPrivZadEngagement},
    {"TFormPrivSCbol", "pedal", "Timer1", "Timer2", kPrivSCbolPedalInterval, &kPrivSCbolPedal},
    {"TFormOpora", "selection", "Timer1", "Timer2", 1, &kOporaSelection},
    {"TFormOpora", "engagement", "Timer4", "Timer5", 1, &kOporaEngagement},
};

} // namespace

const std::span<const WindowMotion> kAllMotions{kMotions};

const WindowMotion& windowMotion(const char* className, const char* name) {
    for (const WindowMotion& m : kMotions)
        if (std::string_view(m.className) == className && std::string_view(m.name) == name)
            return m;
    throw std::logic_error(std::string(className) + " has no motion named " + name);
}

} // namespace mechanisms
