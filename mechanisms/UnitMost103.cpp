/*
 * Turns the ticks of one clock into poses of a gear train, next to a rotation of the view that
 * runs on a timer of its own. The train's buttons only enable or disable the clock; while enabled,
 * it calls GLCadencer1Progress, which works out the pose for StepCount, puts it on the scene and
 * counts on. StepCount is the only motion state this class itself keeps between ticks.
 */
#include "mechanisms/UnitMost103.h"

#include "mechanisms/layouts/Most103Layout.h"
#include "mechanisms/motions/Most103Motion.h"
#include "platform/scene/DummyCube.h"
#include "platform/timing/IdleClock.h"
#include "viewer/WindowTables.h"

namespace mechanisms {

TFormMost103* FormMost103 = nullptr;

namespace {

using W = TFormMost103;
using namespace viewer::control_rows;
using viewer::ButtonPicture;

// A group's row stands ahead of the rows that name it as their parent. The record group's row
// binds no member, so this class keeps no pointer to that group.
constexpr viewer::WindowControl<W> kControls[] = {
    // The longest caption, a size smaller than the other groups' so that it fits.
    {groupBox("bsSkinGroupBox6", kPanel, {8, 32, 169, 81}, "Вращение без поворота авто", 11),
     &W::bsSkinGroupBox6},
    {startButton("bsSkinButton1", "bsSkinGroupBox6", {24, 32}),
     &W::bsSkinButton1,
     &W::bsSkinButton1Click,
     {viewer::Click::Starts, &W::GLCadencer1}},
    {stopButton("bsSkinButton2", "bsSkinGroupBox6", {104, 32}),
     &W::bsSkinButton2,
     &W::bsSkinButton2Click,
     {viewer::Click::Stops, &W::GLCadencer1}},
    {viewer::recordGroup("bsSkinGroupBox2", kPanel, {16, 336, 161, 97},
                         {{16, 48}, {96, 48}, "Сохранение файла AVI"}, 13)},
    {groupBox("bsSkinGroupBox3", kPanel, {16, 448, 161, 73}, "Вращение видовое", 13),
     &W::bsSkinGroupBox3},
    {pictureButton("bsSkinButton3", "bsSkinGroupBox3", {16, 32}, "Запустить", ButtonPicture::Start),
     &W::bsSkinButton3,
     &W::bsSkinButton3Click,
     {viewer::Click::Starts, &W::Timer6}},
    {pictureButton("bsSkinButton4", "bsSkinGroupBox3", {96, 32}, "Остановить", ButtonPicture::Stop),
     &W::bsSkinButton4,
     &W::bsSkinButton4Click,
     {viewer::Click::Stops, &W::Timer6}},
};

constexpr viewer::RecordMotion kRecordMotions[] = {
    {"train", viewer::press<&W::bsSkinButton1>},
};

} // namespace

const std::span<const viewer::RecordMotion> TFormMost103::recordMotions{kRecordMotions};

std::span<const viewer::WindowControl<TFormMost103>> TFormMost103::controls() {
    return kControls;
}

TFormMost103::TFormMost103(QWidget* parent)
    : ClockWindow(kMost103Frame, {{16, 128, 161, 81}, {16, 224, 161, 97}, "Прозрачность модели"},
                  parent) {
    viewer::buildControls(*this, kControls);
    setViewRotation(kMost103ViewRotation);
}

// Enabling a running clock changes nothing; the counter is never reset, so a
// new start goes on from the pose a stop froze.
void TFormMost103::bsSkinButton1Click() {
    GLCadencer1->setEnabled(true);
}
void TFormMost103::bsSkinButton2Click() {
    GLCadencer1->setEnabled(false);
}

void TFormMost103::GLCadencer1Progress(double, double) {
    updateFpsCaption();
    // Posed first and counted after, so the first tick shows step 0. Three ticks show steps 0, 1
    // and 2 and leave the counter at 3, which is the step shown first after a stop and a new
    // start.
    setDriveAxlePose(*Scene, driveAxlePose(StepCount));
    ++StepCount;
}

void TFormMost103::bsSkinButton3Click() {
    startViewRotation();
}
void TFormMost103::bsSkinButton4Click() {
    stopViewRotation();
}

} // namespace mechanisms
