#pragma once

// The read-outs of a mechanism window as data: which box shows which property
// of which scene object, measured from which origin. A 100 ms timer writes
// them all; the boxes are outputs only, nothing reads them back.

#include "viewer/core/MotionSteps.h"

#include <span>
#include <vector>

namespace skin {
class SkinNumericEdit;
} // namespace skin

namespace viewer {

class TFormMehanizm;

// One read-out of a window of class W, its boxes named by the window's members.
template <typename W> struct ReadOutLayout {
    skin::SkinNumericEdit* W::*box;
    const char* object; // the scene object read; null where `fromBox` gives the value
    Property property;
    float origin = 0.0f; // shown as value − origin, formed in extended precision
    // A box that shows another box's value, written before it in the table,
    // over `divisor` (formed in extended precision), instead of a scene value.
    skin::SkinNumericEdit* W::*fromBox = nullptr;
    long double divisor = 1.0L;
};

// A read-out with its boxes found: the table row the window's members give.
struct ReadOutBoxes {
    skin::SkinNumericEdit* box;
    const char* object;
    Property property;
    float origin;
    const skin::SkinNumericEdit* fromBox;
    long double divisor;
};

template <typename W>
std::vector<ReadOutBoxes> readOutBoxes(const W& window, std::span<const ReadOutLayout<W>> layout) {
    std::vector<ReadOutBoxes> rows;
    for (const ReadOutLayout<W>& r : layout)
        rows.push_back({window.*r.box, r.object, r.property, r.origin,
                        r.fromBox ? window.*r.fromBox : nullptr, r.divisor});
    return rows;
}

class ReadOuts {
public:
    // Objects are looked up once; a box not built or a missing object is a
    // layout fault and throws std::logic_error.
    ReadOuts(const TFormMehanizm& window, std::span<const ReadOutBoxes> layout);

    // One tick of the read-out timer: every box in the table's order.
    void write() const;

    // The value a box is given for a property's value.
    static double shown(float value, float origin);
    // The value a box is given for another box's value.
    static double derived(double value, long double divisor);

private:
    struct Bound {
        skin::SkinNumericEdit* box;
        const scene::SceneObject* object;
        Property property;
        float origin;
        const skin::SkinNumericEdit* fromBox;
        long double divisor;
    };
    std::vector<Bound> m_readOuts;
};

} // namespace viewer
