/*
 * Finds a window's recordable motions from its frame, through a table that pairs the two.
 */
#include "mechanisms/RecordMotions.h"

#include "mechanisms/MechanismWindows.h"
#include "mechanisms/layouts/MasterOporaLayout.h"
#include "mechanisms/layouts/MehPereklLayout.h"
#include "mechanisms/layouts/MehPrivZadLayout.h"
#include "mechanisms/layouts/Most103Layout.h"
#include "mechanisms/layouts/PrivSCbolLayout.h"
#include "mechanisms/layouts/SharnirGukaLayout.h"
#include "mechanisms/layouts/TyagaPeredLayout.h"

namespace mechanisms {

std::span<const viewer::RecordMotion> recordMotions(const viewer::FrameLayout& frame) {
    // The motions are static members of the window classes, so the table needs no window to exist;
    // it is filled on the first call.
    struct Window {
        const viewer::FrameLayout* frame;
        std::span<const viewer::RecordMotion> motions;
    };
    // The support of the rod drive has none: it records nothing.
    static const Window windows[] = {
        {&kTyagaPeredFrame, TFormTyagaPered::recordMotions},
        {&kSharnirGukaFrame, TFormSharnirGuka::recordMotions},
        {&kMehPrivZadFrame, TFormMehPrivZad::recordMotions},
        {&kPrivSCbolFrame, TFormPrivSCbol::recordMotions},
        {&kMasterOporaFrame, TFormMasterOpora::recordMotions},
        {&kMehPereklFrame, TFormMehPerekl::recordMotions},
        {&kMost103Frame, TFormMost103::recordMotions},
    };
    // Frames are compared by address, not by content, so a copy of kMost103Frame would match no
    // row.
    for (const Window& w : windows)
        if (w.frame == &frame)
            return w.motions;
    // A frame outside the table gives an empty span, not an error.
    return {};
}

} // namespace mechanisms
