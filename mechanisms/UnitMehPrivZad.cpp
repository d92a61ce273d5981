#include "mechanisms/UnitMehPrivZad.h"

#include "mechanisms/layouts/MehPrivZadLayout.h"
#include "mechanisms/motions/AllMotions.h"
#include "viewer/WindowTables.h"

namespace mechanisms {

TFormMehPrivZad* FormMehPrivZad = nullptr;

namespace {

using W = TFormMehPrivZad;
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
    {plainLabel("bsSkinStdLabel1", kPanel, {0, 96, 165, 13}, "Перемещение рычага КПП:"),
     &W::bsSkinStdLabel1},
    {readOut("bsSkinNumericEdit1", kPanel, {24, 112, 41, 19}, 3), &W::bsSkinNumericEdit1},
    {framedLabel("bsSkinLabel7", kPanel, {64, 112, 57, 17}, "мм"), &W::bsSkinLabel7},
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
    {plainLabel("bsSkinStdLabel3", kPanel, {24, 248, 110, 13}, "Угол рычага КПП:"),
     &W::bsSkinStdLabel3},
    {readOut("bsSkinNumericEdit3", kPanel, {32, 264, 41, 19}), &W::bsSkinNumericEdit3},
    {framedLabel("bsSkinLabel5", kPanel, {72, 264, 57, 17}, "градусы"), &W::bsSkinLabel5},
    {plainLabel("bsSkinStdLabel4", kPanel, {32, 296, 99, 13}, "Ход хвостовика:"),
     &W::bsSkinStdLabel4},
    {readOut("bsSkinNumericEdit4", kPanel, {32, 312, 41, 19}), &W::bsSkinNumericEdit4},
    {framedLabel("bsSkinLabel6", kPanel, {72, 312, 57, 17}, "мм"), &W::bsSkinLabel6},
    {viewer::recordGroup("bsSkinGroupBox2", kPanel, {8, 352, 137, 97},
                         {{16, 48}, {80, 48}, "Save file"}, 13)},
};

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
    viewer::buildControls(*this, kControls);
    setReadOuts(kReadOuts);
}

} // namespace mechanisms
