/*
 * Assembles a rod drive window from tables: the rows in kControls become its widgets, the two
 * motions go to the RodDriveWindow base, and kReadOuts ties three number boxes to positions and an
 * angle of scene objects.
 */
#include "mechanisms/UnitMehPrivZad.h"

#include "mechanisms/RodDrivePanel.h"
#include "mechanisms/layouts/MehPrivZadLayout.h"
#include "mechanisms/motions/AllMotions.h"
#include "viewer/WindowTables.h"

namespace mechanisms {

TFormMehPrivZad* FormMehPrivZad = nullptr;

namespace {

using W = TFormMehPrivZad;

constexpr auto kControls = rodDrivePanelRows<W>({
    .lever = {{0, 96, 165, 13}, "Перемещение рычага КПП:"},
    .leverUnit = "мм",
    .angle = {{24, 248, 110, 13}, "Угол рычага КПП:"},
    .travel = {{32, 296, 99, 13}, "Ход хвостовика:"},
});

// The shank's travel is counted from its layout place, 224 fixed here.
constexpr viewer::ReadOutLayout<W> kReadOuts[] = {
    {&W::bsSkinNumericEdit1, "FFValik", viewer::Property::PositionZ},
    {&W::bsSkinNumericEdit3, "FFValik", viewer::Property::RollAngle},
    {&W::bsSkinNumericEdit4, "Hvostovik", viewer::Property::PositionX, 224.0f},
};

} // namespace

std::span<const viewer::WindowControl<TFormMehPrivZad>> TFormMehPrivZad::controls() {
    return kControls;
}

TFormMehPrivZad::TFormMehPrivZad(QWidget* parent)
    : RodDriveWindow(kMehPrivZadFrame, {kMehPrivZadSelectionMotion, kMehPrivZadEngagementMotion},
                     parent) {
    // The read-outs name their boxes by member pointers such as bsSkinNumericEdit1, so the
    // controls are built before the read-outs are set.
    viewer::buildControls(*this, kControls);
    setReadOuts(kReadOuts);
}

} // namespace mechanisms
