/*
 * Runs a pedal motion and shows its figures, while other parts turn steadily without a button.
 * Button 1 starts the motion program in m_pedal and button 2 stops it; Timer1 and Timer2 call back
 * into this class, which passes their ticks on as the forward and the return ticks. Three
 * read-outs follow the motion, two taken from scene objects and the third worked out from the
 * second. View rotation, measurement and transparency are handled by the base class and its pick
 * tools, which the constructor sets up.
 */
#include "mechanisms/UnitPrivSCbol.h"

#include "mechanisms/WindowPrograms.h"
#include "mechanisms/layouts/PrivSCbolLayout.h"
#include "mechanisms/motions/AllMotions.h"
#include "mechanisms/motions/PrivSCbolMotions.h"
#include "platform/timing/WindowTimer.h"
#include "viewer/MotionProgram.h"
#include "viewer/PickTools.h"
#include "viewer/ToolGroupRows.h"
#include "viewer/WindowTables.h"

namespace mechanisms {

TFormPrivSCbol* FormPrivSCbol = nullptr;

namespace {

using W = TFormPrivSCbol;
using viewer::ButtonPicture;
using namespace viewer::control_rows;

// Joins the rows of the first motion to this window's own. The record group's row binds no member,
// so the class holds no pointer to that group.
constexpr auto kControls = viewer::joinedRows(
    viewer::firstMotionRows<W>("Нажатие педали"),
    std::to_array<viewer::WindowControl<W>>({
        {plainLabel("bsSkinStdLabel1", kPanel, {40, 96, 80, 13}, "Угол педали:"),
         &W::bsSkinStdLabel1},
        {readOut("bsSkinNumericEdit1", kPanel, {24, 112, 41, 19}, 3), &W::bsSkinNumericEdit1},
        {framedLabel("bsSkinLabel7", kPanel, {64, 112, 57, 17}, "град"), &W::bsSkinLabel7},
        {plainLabel("bsSkinStdLabel3", kPanel, {8, 144, 150, 13}, "Перемещ-е толк-ля ПГУ:"),
         &W::bsSkinStdLabel3},
        {readOut("bsSkinNumericEdit3", kPanel, {24, 168, 41, 19}), &W::bsSkinNumericEdit3},
        {framedLabel("bsSkinLabel5", kPanel, {64, 168, 57, 17}, "мм"), &W::bsSkinLabel5},
        {plainLabel("bsSkinStdLabel4", kPanel, {40, 200, 70, 13}, "Ход муфты:"),
         &W::bsSkinStdLabel4},
        {readOut("bsSkinNumericEdit4", kPanel, {24, 224, 41, 19}), &W::bsSkinNumericEdit4},
        {framedLabel("bsSkinLabel6", kPanel, {64, 224, 57, 17}, "мм"), &W::bsSkinLabel6},
        {viewer::recordGroup("bsSkinGroupBox2", kPanel, {16, 472, 153, 97},
                             {{16, 48}, {80, 48}, "Сохранение файла AVI"}, 13)},
        {groupBox("bsSkinGroupBox3", kPanel, {16, 584, 153, 73}, "Вращение видовое", 12),
         &W::bsSkinGroupBox3},
        {pictureButton("bsSkinButton3", "bsSkinGroupBox3", {16, 32}, "Запустить",
                       ButtonPicture::Start),
         &W::bsSkinButton3,
         &W::bsSkinButton3Click,
         {viewer::Click::Starts, &W::Timer6}},
        {pictureButton("bsSkinButton4", "bsSkinGroupBox3", {96, 32}, "Остановить",
                       ButtonPicture::Stop),
         &W::bsSkinButton4,
         &W::bsSkinButton4Click,
         {viewer::Click::Stops, &W::Timer6}},
    }));

// A recording presses the same buttons as a user does, so it runs through the same click handlers
// and needs no motion code of its own.
constexpr viewer::RecordMotion kRecordMotions[] = {
    {"pedal", viewer::press<&W::bsSkinButton1>},
    {"rotation", viewer::press<&W::bsSkinButton3>},
};

// Built after the rows above; the groups lie between the read-outs and the
// record group.
constexpr auto kTools =
    viewer::transparencyLabelFont(viewer::wideToolGroups<W>({16, 264, 153, 81}, {16, 352, 153, 97},
                                                            {"bsSkinLabel3", &W::bsSkinLabel3}),
                                  11);
// Derived from kTools, so a changed rectangle or font size there reaches the built rows without an
// edit here.
constexpr auto kToolRows = viewer::toolGroupRows(kTools);

// The sleeve's travel is the booster pusher's over the lever ratio, read back
// from the box just written, not from the sleeve in the scene.
constexpr viewer::ReadOutLayout<W> kReadOuts[] = {
    {&W::bsSkinNumericEdit1, "Pedal", viewer::Property::RollAngle},
    {&W::bsSkinNumericEdit3, "FFTolkatelPGU", viewer::Property::PositionX},
    {.box = &W::bsSkinNumericEdit4,
     .object = nullptr,
     .property = {},
     .fromBox = &W::bsSkinNumericEdit3,
     .divisor = 1.59L},
};

} // namespace

const std::span<const viewer::RecordMotion> TFormPrivSCbol::recordMotions{kRecordMotions};

std::span<const viewer::WindowControl<TFormPrivSCbol>> TFormPrivSCbol::controls() {
    return kControls;
}

std::span<const viewer::WindowControl<TFormPrivSCbol>> TFormPrivSCbol::toolControls() {
    return kToolRows;
}

TFormPrivSCbol::TFormPrivSCbol(QWidget* parent) : viewer::TFormMehanizm(kPrivSCbolFrame, parent) {
    bsSkinGroupBox1 = controlPanel;
    viewer::buildControls(*this, kControls);
    viewer::buildControls(*this, kToolRows);
    // Each timer is paired with a lambda that calls the window's own handler, and the handler goes
    // on to m_pedal. The lambdas capture this, so they may be called only while the window lives,
    // and m_pedal is null until makeProgram has returned.
    m_pedal = makeProgram(*this, kPrivSCbolPedalMotion, {Timer1, [this] { Timer1Timer(); }},
                          {Timer2, [this] { Timer2Timer(); }});
    // The order of the rows matters: the third divides what the second has put in its box. With
    // 15.9 in the pusher's box the sleeve's box gets 15.9 / 1.59 = 10.
    setReadOuts(kReadOuts);
    setViewRotation(kPrivSCbolViewRotation);
    setSteadyTurn(kPrivSCbolSteadyTurn);
    setPickTools(viewer::pickControls(*this, kTools));
}

// Defined here and not in the header, because the header only forward-declares MotionProgram and
// unique_ptr needs the complete type to delete it.
TFormPrivSCbol::~TFormPrivSCbol() = default;

void TFormPrivSCbol::bsSkinButton1Click() {
    m_pedal->start();
}
void TFormPrivSCbol::bsSkinButton2Click() {
    m_pedal->stop();
}
void TFormPrivSCbol::Timer1Timer() {
    m_pedal->forwardTick();
}
void TFormPrivSCbol::Timer2Timer() {
    m_pedal->returnTick();
}

void TFormPrivSCbol::bsSkinButton3Click() {
    startViewRotation();
}
void TFormPrivSCbol::bsSkinButton4Click() {
    stopViewRotation();
}

void TFormPrivSCbol::bsSkinButton7Click() {
    pickTools().measureButtonClick();
}
void TFormPrivSCbol::bsSkinSlider1Change() {
    pickTools().sliderChange();
}

} // namespace mechanisms
