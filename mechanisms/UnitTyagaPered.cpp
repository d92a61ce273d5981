#include "mechanisms/UnitTyagaPered.h"

#include "mechanisms/RodDrivePanel.h"
#include "mechanisms/layouts/TyagaPeredLayout.h"
#include "mechanisms/motions/AllMotions.h"
#include "viewer/WindowTables.h"

namespace mechanisms {

TFormTyagaPered* FormTyagaPered = nullptr;

namespace {

using W = TFormTyagaPered;

constexpr auto kControls = rodDrivePanelRows<W>({
    .lever = {{8, 96, 139, 13}, "Угол рычага водителя:"},
    .leverUnit = "градусы",
    .angle = {{8, 248, 139, 13}, "Угол рычага водителя:"},
    .travel = {{56, 296, 57, 13}, "Ход тяги:"},
});

// The travel shown as the rod's is the bushing's, from its layout place.
constexpr viewer::ReadOutLayout<W> kReadOuts[] = {
    {&W::bsSkinNumericEdit1, "Rychag112", viewer::Property::PitchAngle},
    {&W::bsSkinNumericEdit3, "FFRychag112", viewer::Property::RollAngle},
    {&W::bsSkinNumericEdit4, "Vtulka520Val010", viewer::Property::PositionX, 135.0f},
};

} // namespace

std::span<const viewer::WindowControl<TFormTyagaPered>> TFormTyagaPered::controls() {
    return kControls;
}

// The assembly stands at its layout orientation: it does not follow the view
// rotation of the cable-drive shift window.
TFormTyagaPered::TFormTyagaPered(QWidget* parent)
    : RodDriveWindow(kTyagaPeredFrame, {kTyagaPeredSelectionMotion, kTyagaPeredEngagementMotion},
                     parent) {
    viewer::buildControls(*this, kControls);
    setReadOuts(kReadOuts);
}

} // namespace mechanisms
