/*
 * Defines the global pointer and the constructor of the two windows that only pass their frame to
 * the base class.
 */
#include "mechanisms/MechanismWindows.h"

#include "mechanisms/layouts/Most103Layout.h"
#include "mechanisms/layouts/SharnirGukaLayout.h"

namespace mechanisms {

// For Most103 this gives FormMost103 and a constructor using kMost103Frame.
#define TM_MECHANISM_WINDOW(Name)                                                                  \
    TForm##Name* Form##Name = nullptr;                                                             \
    TForm##Name::TForm##Name(QWidget* parent) : viewer::TFormMehanizm(k##Name##Frame, parent) {}

TM_MECHANISM_WINDOW(SharnirGuka)
TM_MECHANISM_WINDOW(Most103)

#undef TM_MECHANISM_WINDOW

} // namespace mechanisms
