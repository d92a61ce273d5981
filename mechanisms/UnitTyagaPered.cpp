#include "mechanisms/UnitTyagaPered.h"

#include "mechanisms/layouts/TyagaPeredLayout.h"
#include "mechanisms/motions/AllMotions.h"
#include "viewer/WindowTables.h"

namespace mechanisms {

TFormTyagaPered* FormTyagaPered = nullptr;

namespace {

using W = TFormTyagaPered;
using namespace viewer::control_rows;

constexpr viewer::WindowControl<W> kControls[] = {
    {framedLabel("bsSkinLabel1", kPanel, {24, 24, 113, 25}, "Выбора передачи"), &W::bsSkinLabel1},
    {startButton("bsSkinButton1", kPanel, {40, 56}),
     &W::bsSkinButton1,
     &W::bsSkinButton1Click,
     {viewer::Click::Starts, &W::Timer1}},
    {stopButton("bsSkinButton2", kPanel, {80, 56}),
     &W::bsSkinButton2,
     &W::bsSkinButton2Click,
     {viewer::Click::Stops, &W::Timer1}},
    {plainLabel("bsSkinStdLabel1", kPanel, {8, 96, 139, 13}, "Угол рычага водителя:"),
     &W::bsSkinStdLabel1},
    {readOut("bsSkinNumericEdit1", kPanel, {24, 112, 41, 19}, 3), &W::bsSkinNumericEdit1},
    {framedLabel("bsSkinLabel7", kPanel, {64, 112, 57, 17}, "градусы"), &W::bsSkinLabel7},
    {framedLabel("bsSkinLabel2", kPanel, {8, 176, 137, 25}, "Включения передачи"),
     &W::bsSkinLabel2},
    {startButton("bsSkinButton3", kPanel, {40, 208}),
     &W::bsSkinButton3,
     &W::bsSkinButton3Click,
     {viewer::Click::Starts, &W::Timer4}},
    {stopButton("bsSkinButton4", kPanel, {80, 208}),
     &W::bsSkinButton4,
     &W::bsSkinButton4Click,
     {viewer::Click::Stops, &W::Timer4}},
    {plainLabel("bsSkinStdLabel3", kPanel, {8, 248, 139, 13}, "Угол рычага водителя:"),
     &W::bsSkinStdLabel3},
    {readOut("bsSkinNumericEdit3", kPanel, {32, 264, 41, 19}), &W::bsSkinNumericEdit3},
    {framedLabel("bsSkinLabel5", kPanel, {72, 264, 57, 17}, "градусы"), &W::bsSkinLabel5},
    {plainLabel("bsSkinStdLabel4", kPanel, {56, 296, 57, 13}, "Ход тяги:"), &W::bsSkinStdLabel4},
    {readOut("bsSkinNumericEdit4", kPanel, {32, 312, 41, 19}), &W::bsSkinNumericEdit4},
    {framedLabel("bsSkinLabel6", kPanel, {72, 312, 57, 17}, "мм"), &W::bsSkinLabel6},
    {viewer::recordGroup("bsSkinGroupBox2", kPanel, {8, 352, 137, 97},
                         {{16, 48}, {80, 48}, "Save file"}, 13)},
};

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
