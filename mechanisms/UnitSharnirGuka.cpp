/*
 * Animates a universal joint step by step and shows the angles of its two yokes. Showing the
 * window enables the clock and hiding it disables the clock; each tick passes DriveAngle, the
 * slider's value and the selected item to hookeJointStep, stores the new angle, poses the scene
 * and refreshes the boxes. DriveAngle is the state that carries the motion from tick to tick, so
 * the reset must clear it along with the scene objects. The radio group also turns its yoke
 * directly, without waiting for a tick.
 */
#include "mechanisms/UnitSharnirGuka.h"

#include "mechanisms/layouts/SharnirGukaLayout.h"
#include "mechanisms/motions/SharnirGukaMotion.h"
#include "platform/scene/DummyCube.h"
#include "platform/skin/Controls.h"
#include "platform/timing/IdleClock.h"
#include "viewer/WindowTables.h"

#include <QShowEvent>

#include <cmath>

namespace mechanisms {

TFormSharnirGuka* FormSharnirGuka = nullptr;

namespace {

using W = TFormSharnirGuka;
using namespace viewer::control_rows;

// Both the name of the group box and the parent named by its children's rows, kept in one place so
// that the two match.
constexpr const char* kGroup = "bsSkinGroupBox6";
// The position in this list is the index into kJointAngles, so both must keep the same order. A
// label without an entry there would leave the yoke unturned when clicked. Counted from zero, item
// 6 is "30", the one the recording selects.
constexpr const char* kJointAngleItems[] = {"0", "5", "10", "15", "20", "25", "30", "35"};

constexpr viewer::WindowControl<W> kControls[] = {
    {groupBox(kGroup, kPanel, {8, 32, 169, 193}, "Вращение шарнира", 13), &W::bsSkinGroupBox6},
    // The layout gives the speed slider no hint; this one says what it does.
    {withHint(slider("bsSkinSlider2", kGroup, {16, 31, 137, 35}), "Скорость вращения"),
     &W::bsSkinSlider2},
    {plainLabel("bsSkinStdLabel1", kGroup, {16, 72, 136, 13}, "Угол ведущего звена:"),
     &W::bsSkinStdLabel1},
    {integerReadOut("bsSkinNumericEdit1", kGroup, {32, 88, 41, 19}), &W::bsSkinNumericEdit1},
    {framedLabel("bsSkinLabel7", kGroup, {72, 88, 57, 17}, "град", 13), &W::bsSkinLabel7},
    {plainLabel("bsSkinStdLabel2", kGroup, {12, 112, 136, 13}, "Угол ведомого звена:"),
     &W::bsSkinStdLabel2},
    {integerReadOut("bsSkinNumericEdit2", kGroup, {32, 128, 41, 19}), &W::bsSkinNumericEdit2},
    {framedLabel("bsSkinLabel1", kGroup, {72, 128, 57, 17}, "град", 13), &W::bsSkinLabel1},
    {plainLabel("bsSkinStdLabel3", kGroup, {28, 152, 110, 13}, "Разница в углах:"),
     &W::bsSkinStdLabel3},
    {integerReadOut("bsSkinNumericEdit3", kGroup, {32, 168, 41, 19}), &W::bsSkinNumericEdit3},
    {framedLabel("bsSkinLabel3", kGroup, {72, 168, 57, 17}, "град", 13), &W::bsSkinLabel3},
    {viewer::recordGroup("bsSkinGroupBox2", kPanel, {16, 424, 153, 73},
                         {{16, 32}, {96, 32}, "Сохранение файла AVI"}, 13)},
    {hintNotShown(radioGroup("bsSkinRadioGroup1", kPanel, {16, 504, 161, 137},
                             "Выбор угла шарнира (гр)", kJointAngleItems, 2, 0, 13),
                  "Выберите угол в шарнире"),
     &W::bsSkinRadioGroup1,
     &W::bsSkinRadioGroup1Click,
     {viewer::Click::MovesScene}},
    {textButton("bsSkinButton8", kPanel, {8, 656, 177, 25}, "Исходное положение",
                "Восстановить исходное положение", 13),
     &W::bsSkinButton8,
     &W::bsSkinButton8Click,
     {viewer::Click::MovesScene}},
};

// The joint turns while its window is shown; `transmission --record` sets it
// at half speed and a joint angle of 30 degrees, where the uneven drive shows.
constexpr viewer::RecordMotion kRecordMotions[] = {
    {"turning",
     viewer::inOrder<viewer::set<&W::bsSkinRadioGroup1, 6>, viewer::set<&W::bsSkinSlider2, 50>>},
};

} // namespace

const std::span<const viewer::RecordMotion> TFormSharnirGuka::recordMotions{kRecordMotions};

std::span<const viewer::WindowControl<TFormSharnirGuka>> TFormSharnirGuka::controls() {
    return kControls;
}

TFormSharnirGuka::TFormSharnirGuka(QWidget* parent)
    : ClockWindow(kSharnirGukaFrame, {{16, 232, 153, 81}, {16, 320, 153, 97}, "Прозрачность"},
                  parent) {
    viewer::buildControls(*this, kControls);
    GLCadencer1->setMaxDeltaTime(1.0);
}

void TFormSharnirGuka::FormShow() {
    GLCadencer1->setEnabled(true);
}
void TFormSharnirGuka::FormClose() {
    GLCadencer1->setEnabled(false);
}

// Minimising is not hiding: only the window's own showing and hiding count.
void TFormSharnirGuka::showEvent(QShowEvent* event) {
    ClockWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFormSharnirGuka::hideEvent(QHideEvent* event) {
    ClockWindow::hideEvent(event);
    if (!event->spontaneous())
        FormClose();
}

void TFormSharnirGuka::GLCadencer1Progress(double, double) {
    updateFpsCaption();
    const HookeJointStep step =
        hookeJointStep(DriveAngle, bsSkinSlider2->value(), bsSkinRadioGroup1->itemIndex());
    DriveAngle = step.driveAngle;
    setHookeJointPose(*Scene, step.pose);
    // Comes last because the boxes are filled from the scene objects; before the new pose was set
    // they would show the angles of the previous step.
    writeReadOuts();
}

void TFormSharnirGuka::writeReadOuts() {
    bsSkinNumericEdit1->setValue(object("FlanM_VilkaKV").pitchAngle());
    bsSkinNumericEdit2->setValue(object("VilkaKV").pitchAngle());
    // The driven yoke starts 90 degrees ahead, which is taken off here. At the start pose this
    // gives 0 - 90 - 90 = -180, and folding makes it 0. The angles are read back from the two
    // boxes, not from the scene.
    bsSkinNumericEdit3->setValue(
        foldedDifference(bsSkinNumericEdit1->value() - bsSkinNumericEdit2->value() - 90.0));
}

double TFormSharnirGuka::foldedDifference(double d) {
    // Brings differences near minus half a turn back towards zero: -170 becomes 10. Written as a
    // negated test, it also takes in NaN, which stays NaN.
    if (!(d > -160.0))
        d = std::fabs(d + 180.0);
    // Tested after the first fold, since that one can end up here: -360 becomes 180 above and then
    // 0. A plain 170 gives 10, while 159 is left alone.
    if (d >= 160.0)
        d = std::fabs(d - 180.0);
    return std::fabs(d);
}

void TFormSharnirGuka::bsSkinRadioGroup1Click() {
    const int item = bsSkinRadioGroup1->itemIndex();
    // An index outside the table, such as a negative one, leaves the yoke as it stands.
    if (item >= 0 && item < static_cast<int>(kJointAngles.size()))
        object("GLVilkaKV").setTurnAngle(kJointAngles[static_cast<std::size_t>(item)].turnAngle);
}

void TFormSharnirGuka::bsSkinButton8Click() {
    scene::SceneObject& crossPivot = object("GLKrestovina");
    scene::SceneObject& cross = object("Krestovina");
    for (scene::SceneObject* o : {&crossPivot, &cross}) {
        o->setTurnAngle(0.0f);
        o->setRollAngle(0.0f);
        o->setPitchAngle(0.0f);
    }
    // The driven yoke rests at 90, not 0, a quarter turn from the driving one. The boxes are not
    // rewritten here; the next clock step does that.
    object("VilkaKV").setPitchAngle(90.0f);
    object("GLVilkaKV").setTurnAngle(0.0f);
    object("FlanM_VilkaKV").setPitchAngle(0.0f);
    bsSkinRadioGroup1->setItemIndex(0);
    // The next step starts from this value; if it were kept, the joint would jump back to where it
    // had been turning.
    DriveAngle = 0.0;
}

} // namespace mechanisms
