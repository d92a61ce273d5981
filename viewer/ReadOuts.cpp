/*
 * Binds a window's table of number boxes to their sources once, then copies current values into
 * the boxes on each write(). The constructor turns object names into pointers, so a tick needs no
 * lookup by name; write() takes shown() for a scene property and derived() for another box.
 */
#include "viewer/ReadOuts.h"

#include "platform/skin/Controls.h"
#include "viewer/TFormMehanizm.h"

#include <stdexcept>
#include <string>

namespace viewer {

ReadOuts::ReadOuts(const TFormMehanizm& window, std::span<const ReadOutBoxes> layout) {
    for (const ReadOutBoxes& r : layout) {
        if (!r.box || (!r.object && !r.fromBox))
            throw std::logic_error(std::string(window.layout().className) +
                                   ": a read-out without its box or its source");
        m_readOuts.push_back({r.box, r.fromBox ? nullptr : &window.object(r.object), r.property,
                              r.origin, r.fromBox, r.divisor});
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
    // Order counts: a derived row after its source box gets this tick's value, while one before it
    // would get the previous tick's.
    for (const Bound& r : m_readOuts)
        r.box->setValue(r.fromBox ? derived(r.fromBox->value(), r.divisor)
                                  : shown(propertyValue(*r.object, r.property), r.origin));
}

} // namespace viewer
