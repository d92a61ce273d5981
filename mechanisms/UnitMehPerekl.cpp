/*
 * Describes the window's panel as one table of control rows and a second table that ties four
 * read-outs to properties of named parts. The constructor builds the controls first, then connects
 * the read-outs and sets the view rotation. Read-outs 2 and 3 watch the same part, FFValik: one
 * shows its position along Z, the other its roll angle. Gear motions are handled by
 * GearShiftWindow, while the view rotation runs through functions inherited from the frame.
 */
#include "mechanisms/UnitMehPerekl.h"

#include "mechanisms/layouts/MehPereklLayout.h"
#include "mechanisms/motions/AllMotions.h"
#include "mechanisms/motions/MehPereklMotions.h"
#include "viewer/UnitVideo1.h"
#include "viewer/WindowTables.h"

namespace mechanisms {

// The constructor below does not set this pointer; it stays null until other code assigns it.
TFormMehPerekl* FormMehPerekl = nullptr;

namespace {

using W = TFormMehPerekl;
using namespace viewer::control_rows;

// Each read-out stands 16 below its caption, with its unit label 40 to the right of the read-out:
// caption 1 is at (16, 96), its box at (24, 112) and the unit at (64, 112). Moving one of the
// three means moving the others. The row of bsSkinGroupBox2 comes before the two buttons that name
// it as their parent.
constexpr auto kControls = viewer::joinedRows(
    viewer::firstMotionRows<W>("Выбора передачи"),
    std::to_array<viewer::WindowControl<W>>({
        {plainLabel("bsSkinStdLabel1", kPanel, {16, 96, 122, 13}, "Угол 2-плеч рычага:"),
         &W::bsSkinStdLabel1},
        {readOut("bsSkinNumericEdit1", kPanel, {24, 112, 41, 19}), &W::bsSkinNumericEdit1},
        {framedLabel("bsSkinLabel7", kPanel, {64, 112, 57, 17}, "градусы"), &W::bsSkinLabel7},
        {plainLabel("bsSkinStdLabel2", kPanel, {16, 144, 103, 13}, "Ход рычага КПП:"),
         &W::bsSkinStdLabel2},
        {readOut("bsSkinNumericEdit2", kPanel, {24, 160, 41, 19}), &W::bsSkinNumericEdit2},
        {framedLabel("bsSkinLabel8", kPanel, {64, 160, 57, 17}, "мм"), &W::bsSkinLabel8},
    }),
    viewer::secondMotionRows<W>(192, kPanel, {40, 224}),
    std::to_array<viewer::WindowControl<W>>({
        {plainLabel("bsSkinStdLabel3", kPanel, {24, 264, 110, 13}, "Угол рычага КПП:"),
         &W::bsSkinStdLabel3},
        {readOut("bsSkinNumericEdit3", kPanel, {32, 280, 41, 19}), &W::bsSkinNumericEdit3},
        {framedLabel("bsSkinLabel5", kPanel, {72, 280, 57, 17}, "градусы"), &W::bsSkinLabel5},
        {plainLabel("bsSkinStdLabel4", kPanel, {24, 312, 117, 13}, "Ход наконеч троса:"),
         &W::bsSkinStdLabel4},
        {readOut("bsSkinNumericEdit4", kPanel, {32, 328, 41, 19}), &W::bsSkinNumericEdit4},
        {framedLabel("bsSkinLabel6", kPanel, {72, 328, 57, 17}, "мм"), &W::bsSkinLabel6},
        {groupBox("bsSkinGroupBox2", kPanel, {8, 360, 137, 89}, "Вращение видовое", 13),
         &W::bsSkinGroupBox2},
        // The start hint begins with a Latin "P", as the layout has it.
        {pictureButton("bsSkinButton6", "bsSkinGroupBox2", {16, 40}, "PЗапустить вращение",
                       viewer::ButtonPicture::Start),
         &W::bsSkinButton6,
         &W::bsSkinButton6Click,
         {viewer::Click::Starts, &W::Timer6}},
        {pictureButton("bsSkinButton7", "bsSkinGroupBox2", {88, 40}, "Остановить",
                       viewer::ButtonPicture::Stop),
         &W::bsSkinButton7,
         &W::bsSkinButton7Click,
         {viewer::Click::Stops, &W::Timer6}},
        {framedLabel("bsSkinLabel3", kPanel, {8, 464, 137, 25}, "Записать AVI файл:"),
         &W::bsSkinLabel3},
        // The record button takes the panel's hint setting, which shows none.
        {hintNotShown(
             pictureButton("bsSkinButton5", kPanel, {64, 496}, "", viewer::ButtonPicture::Record),
             "Запись"),
         &W::bsSkinButton5,
         &W::bsSkinButton5Click,
         {viewer::Click::ShowsRecordPanel}},
    }));

// Read-out 4 shows the large joint's travel as the travel of the cable end.
constexpr viewer::ReadOutLayout<W> kReadOuts[] = {
    {&W::bsSkinNumericEdit1, "FFRychag2pl", viewer::Property::TurnAngle},
    {&W::bsSkinNumericEdit2, "FFValik", viewer::Property::PositionZ},
    {&W::bsSkinNumericEdit3, "FFValik", viewer::Property::RollAngle},
    {&W::bsSkinNumericEdit4, "FFSharBol", viewer::Property::PositionX},
};

} // namespace

// The span points at a table with static storage, so it stays valid without a window.
std::span<const viewer::WindowControl<TFormMehPerekl>> TFormMehPerekl::controls() {
    return kControls;
}

// As no stop values are passed, stopping either gear motion puts no part back.
TFormMehPerekl::TFormMehPerekl(QWidget* parent)
    : GearShiftWindow(kMehPereklFrame, {kMehPereklSelectionMotion, kMehPereklEngagementMotion},
                      parent) {
    // Has to come first: kReadOuts names its boxes through member pointers, and those members are
    // null until the controls are built.
    viewer::buildControls(*this, kControls);
    setReadOuts(kReadOuts);
    setViewRotation(kMehPereklViewRotation);
}

// This button and the next are marked in their rows as starting and stopping Timer6, so a change
// to what they do must be matched there.
void TFormMehPerekl::bsSkinButton6Click() {
    startViewRotation();
}
void TFormMehPerekl::bsSkinButton7Click() {
    stopViewRotation();
}

// The panel is a separate global object, so a press before it exists is ignored.
void TFormMehPerekl::bsSkinButton5Click() {
    if (viewer::FormVideo1)
        viewer::FormVideo1->showPanel();
}

} // namespace mechanisms
