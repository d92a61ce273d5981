#pragma once

// The read-outs of a mechanism window as data: which box shows which property
// of which scene object, measured from which origin. A 100 ms timer writes
// them all; the boxes are outputs only, nothing reads them back.

#include "viewer/MotionSteps.h"

#include <span>
#include <vector>

namespace skin {
class SkinNumericEdit;
} // namespace skin

namespace viewer {

class TFormMehanizm;

struct ReadOutLayout {
    const char* box;    // the read-out control
    const char* object; // the scene object read
    Property property;
    float origin = 0.0f; // shown as value − origin, formed in extended precision
};

class ReadOuts {
public:
    // Boxes and objects are looked up once; a missing one is a layout fault and
    // throws std::logic_error.
    ReadOuts(const TFormMehanizm& window, std::span<const ReadOutLayout> layout);

    // One tick of the read-out timer: every box in the table's order.
    void write() const;

    // The value a box is given for a property's value.
    static double shown(float value, float origin);

private:
    struct Bound {
        skin::SkinNumericEdit* box;
        const scene::SceneObject* object;
        Property property;
        float origin;
    };
    std::vector<Bound> m_readOuts;
};

} // namespace viewer
