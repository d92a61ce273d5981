#include "mechanisms/MechanismWindows.h"

#include "mechanisms/layouts/OporaLayout.h"
#include "mechanisms/layouts/PrivSCbolLayout.h"

namespace mechanisms {

#define TM_MECHANISM_WINDOW(Name)                                                                  \
    TForm##Name* Form##Name = nullptr;                                                             \
    TForm##Name::TForm##Name(QWidget* parent) : viewer::TFormMehanizm(k##Name##Frame, parent) {}

TM_MECHANISM_WINDOW(PrivSCbol)
TM_MECHANISM_WINDOW(Opora)

#undef TM_MECHANISM_WINDOW

} // namespace mechanisms
