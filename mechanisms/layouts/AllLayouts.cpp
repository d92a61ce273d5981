/*
 * Gathers the addresses of the windows' frames, each with its unit and form name, into one
 * constant table. A frame may be read through its pointer only once its own unit has been
 * initialised.
 */
#include "mechanisms/layouts/AllLayouts.h"

#include "mechanisms/layouts/MasterOporaLayout.h"
#include "mechanisms/layouts/MehPereklLayout.h"
#include "mechanisms/layouts/MehPrivZadLayout.h"
#include "mechanisms/layouts/Most103Layout.h"
#include "mechanisms/layouts/OporaLayout.h"
#include "mechanisms/layouts/PrivSCbolLayout.h"
#include "mechanisms/layouts/SharnirGukaLayout.h"
#include "mechanisms/layouts/TyagaPeredLayout.h"

namespace mechanisms {

namespace {

// Only addresses are taken here, so the other units' initialisation order
// does not matter.
constexpr WindowLayout kWindows[] = {
    {"UnitTyagaPered", "FormTyagaPered", &kTyagaPeredFrame},
    {"UnitSharnirGuka", "FormSharnirGuka", &kSharnirGukaFrame},
    {"UnitMehPrivZad", "FormMehPrivZad", &kMehPrivZadFrame},
    {"UnitPrivSCbol", "FormPrivSCbol", &kPrivSCbolFrame},
    {"UnitMasterOpora", "FormMasterOpora", &kMasterOporaFrame},
    {"UnitMehPerekl", "FormMehPerekl", &kMehPereklFrame},
    {"UnitMost103", "FormMost103", &kMost103Frame},
    {"UnitOpora", "FormOpora", &kOporaFrame},
};

} // namespace

// The header's extern declaration gives this const external linkage; without that include it would
// be local to this unit. The span owns nothing and views the static table.
const std::span<const WindowLayout> kAllLayouts{kWindows};

} // namespace mechanisms
