#pragma once

// The eight mechanism windows. Each is the shared frame built from its own
// layout, with its controls and motions in its own unit.

#include "mechanisms/UnitMasterOpora.h"
#include "mechanisms/UnitMehPerekl.h"
#include "mechanisms/UnitMehPrivZad.h"
#include "mechanisms/UnitMost103.h"
#include "mechanisms/UnitOpora.h"
#include "mechanisms/UnitPrivSCbol.h"
#include "mechanisms/UnitSharnirGuka.h"
#include "mechanisms/UnitTyagaPered.h"
