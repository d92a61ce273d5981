#include "viewer/ReadOuts.h"

#include "platform/skin/Controls.h"
#include "viewer/ControlLayout.h"
#include "viewer/TFormMehanizm.h"

namespace viewer {

ReadOuts::ReadOuts(const TFormMehanizm& window, std::span<const ReadOutLayout> layout) {
    for (const ReadOutLayout& r : layout)
        m_readOuts.push_back({control<skin::SkinNumericEdit>(window, r.box),
                              &window.object(r.object), r.property, r.origin});
}

double ReadOuts::shown(float value, float origin) {
    return static_cast<double>(static_cast<long double>(value) - static_cast<long double>(origin));
}

void ReadOuts::write() const {
    for (const Bound& r : m_readOuts)
        r.box->setValue(shown(propertyValue(*r.object, r.property), r.origin));
}

} // namespace viewer
