#include "viewer/ReadOuts.h"

#include "platform/skin/Controls.h"
#include "viewer/ControlLayout.h"
#include "viewer/TFormMehanizm.h"

namespace viewer {

ReadOuts::ReadOuts(const TFormMehanizm& window, std::span<const ReadOutLayout> layout) {
    for (const ReadOutLayout& r : layout) {
        auto* box = control<skin::SkinNumericEdit>(window, r.box);
        if (r.fromBox)
            m_readOuts.push_back({box, nullptr, r.property, r.origin,
                                  control<skin::SkinNumericEdit>(window, r.fromBox), r.divisor});
        else
            m_readOuts.push_back(
                {box, &window.object(r.object), r.property, r.origin, nullptr, r.divisor});
    }
}

double ReadOuts::shown(float value, float origin) {
    return static_cast<double>(static_cast<long double>(value) - static_cast<long double>(origin));
}

double ReadOuts::derived(double value, long double divisor) {
    return static_cast<double>(static_cast<long double>(value) / divisor);
}

// A derived box reads the other box's value, not its text: typing into a
// read-out changes nothing.
void ReadOuts::write() const {
    for (const Bound& r : m_readOuts)
        r.box->setValue(r.fromBox ? derived(r.fromBox->value(), r.divisor)
                                  : shown(propertyValue(*r.object, r.property), r.origin));
}

} // namespace viewer
