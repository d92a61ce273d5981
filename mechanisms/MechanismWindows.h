#pragma once

// The eight mechanism windows. Each is the shared frame built from its own
// layout; a window's controls and motions live in its own unit as they arrive.

#include "mechanisms/UnitMasterOpora.h"
#include "mechanisms/UnitMehPerekl.h"
#include "mechanisms/UnitMehPrivZad.h"
#include "mechanisms/UnitOpora.h"
#include "mechanisms/UnitPrivSCbol.h"
#include "mechanisms/UnitTyagaPered.h"
#include "viewer/TFormMehanizm.h"

namespace mechanisms {

#define TM_MECHANISM_WINDOW(Name)                                                                  \
    class TForm##Name : public viewer::TFormMehanizm {                                             \
    public:                                                                                        \
        explicit TForm##Name(QWidget* parent = nullptr);                                           \
    };                                                                                             \
    extern TForm##Name* Form##Name;

TM_MECHANISM_WINDOW(SharnirGuka)
TM_MECHANISM_WINDOW(Most103)

#undef TM_MECHANISM_WINDOW

} // namespace mechanisms
