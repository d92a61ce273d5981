#include "mechanisms/UnitPrivSCbol.h"

#include "mechanisms/WindowPrograms.h"
#include "mechanisms/layouts/PrivSCbolLayout.h"
#include "mechanisms/motions/AllMotions.h"
#include "mechanisms/motions/PrivSCbolMotions.h"
#include "platform/timing/WindowTimer.h"
#include "viewer/MotionProgram.h"
#include "viewer/PickTools.h"
#include "viewer/WindowTables.h"

namespace mechanisms {

TFormPrivSCbol* FormPrivSCbol = nullptr;

namespace {

using W = TFormPrivSCbol;
using viewer::ButtonPicture;
using namespace viewer::control_rows;

constexpr viewer::WindowControl<W> kControls[] = {
    {framedLabel("bsSkinLabel1", kPanel, {24, 24, 113, 25}, "Нажатие педали"), &W::bsSkinLabel1},
    {startButton("bsSkinButton1", kPanel, {40, 56}),
     &W::bsSkinButton1,
     &W::bsSkinButton1Click,
     {viewer::Click::Starts, &W::Timer1}},
    {stopButton("bsSkinButton2", kPanel, {80, 56}),
     &W::bsSkinButton2,
     &W::bsSkinButton2Click,
     {viewer::Click::Stops, &W::Timer1}},
    {plainLabel("bsSkinStdLabel1", kPanel, {40, 96, 80, 13}, "Угол педали:"), &W::bsSkinStdLabel1},
    {readOut("bsSkinNumericEdit1", kPanel, {24, 112, 41, 19}, 3), &W::bsSkinNumericEdit1},
    {framedLabel("bsSkinLabel7", kPanel, {64, 112, 57, 17}, "град"), &W::bsSkinLabel7},
    {plainLabel("bsSkinStdLabel3", kPanel, {8, 144, 150, 13}, "Перемещ-е толк-ля ПГУ:"),
     &W::bsSkinStdLabel3},
    {readOut("bsSkinNumericEdit3", kPanel, {24, 168, 41, 19}), &W::bsSkinNumericEdit3},
    {framedLabel("bsSkinLabel5", kPanel, {64, 168, 57, 17}, "мм"), &W::bsSkinLabel5},
    {plainLabel("bsSkinStdLabel4", kPanel, {40, 200, 70, 13}, "Ход муфты:"), &W::bsSkinStdLabel4},
    {readOut("bsSkinNumericEdit4", kPanel, {24, 224, 41, 19}), &W::bsSkinNumericEdit4},
    {framedLabel("bsSkinLabel6", kPanel, {64, 224, 57, 17}, "мм"), &W::bsSkinLabel6},
    {groupBox("bsSkinGroupBox4", kPanel, {16, 264, 153, 81}, "Измерение длин", 13),
     &W::bsSkinGroupBox4},
    {pictureButton("bsSkinButton7", "bsSkinGroupBox4", {16, 32},
                   "Измерить длину между указанными точками", ButtonPicture::Measure),
     &W::bsSkinButton7,
     &W::bsSkinButton7Click,
     {viewer::Click::StartsMeasuring}},
    {withHint(framedLabel("bsSkinLabel2", "bsSkinGroupBox4", {56, 40, 89, 17}, "", 13),
              "Ваша длина"),
     &W::bsSkinLabel2},
    {groupBox("bsSkinGroupBox5", kPanel, {16, 352, 153, 97}, "Прозрачность", 13),
     &W::bsSkinGroupBox5},
    {framedLabel("bsSkinLabel3", "bsSkinGroupBox5", {8, 32, 137, 17}, "", 11), &W::bsSkinLabel3},
    {withHint(slider("bsSkinSlider1", "bsSkinGroupBox5", {8, 64, 137, 17}),
              "Изменение прозрачности"),
     &W::bsSkinSlider1,
     &W::bsSkinSlider1Change,
     {viewer::Click::FadesPicked}},
    {viewer::recordGroup("bsSkinGroupBox2", kPanel, {16, 472, 153, 97},
                         {{16, 48}, {80, 48}, "Сохранение файла AVI"}, 13)},
    {groupBox("bsSkinGroupBox3", kPanel, {16, 584, 153, 73}, "Вращение видовое", 12),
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

// The sleeve's travel is the booster pusher's over the lever ratio, read back
// from the box just written, not from the sleeve in the scene.
constexpr viewer::ReadOutLayout kReadOuts[] = {
    {"bsSkinNumericEdit1", "Pedal", viewer::Property::RollAngle},
    {"bsSkinNumericEdit3", "FFTolkatelPGU", viewer::Property::PositionX},
    {.box = "bsSkinNumericEdit4", .object = nullptr, .property = {},
     .fromBox = "bsSkinNumericEdit3", .divisor = 1.59L},
};

} // namespace

std::span<const viewer::WindowControl<TFormPrivSCbol>> TFormPrivSCbol::controls() {
    return kControls;
}

TFormPrivSCbol::TFormPrivSCbol(QWidget* parent) : viewer::TFormMehanizm(kPrivSCbolFrame, parent) {
    bsSkinGroupBox1 = controlPanel;
    viewer::buildControls(*this, kControls);
    m_pedal = makeProgram(*this, kPrivSCbolPedalMotion, {Timer1, [this] { Timer1Timer(); }},
                          {Timer2, [this] { Timer2Timer(); }});
    setReadOuts(kReadOuts);
    setViewRotation(kPrivSCbolViewRotation);
    setSteadyTurn(kPrivSCbolSteadyTurn);
    setPickTools(viewer::PickControls{bsSkinButton7, bsSkinLabel2, bsSkinLabel3, bsSkinSlider1});
}

TFormPrivSCbol::~TFormPrivSCbol() = default;

void TFormPrivSCbol::bsSkinButton1Click() { m_pedal->start(); }
void TFormPrivSCbol::bsSkinButton2Click() { m_pedal->stop(); }
void TFormPrivSCbol::Timer1Timer() { m_pedal->forwardTick(); }
void TFormPrivSCbol::Timer2Timer() { m_pedal->returnTick(); }

// The turn is never reset: the assembly stays at the angle reached.
void TFormPrivSCbol::bsSkinButton3Click() { Timer6->setEnabled(true); }
void TFormPrivSCbol::bsSkinButton4Click() { Timer6->setEnabled(false); }

void TFormPrivSCbol::bsSkinButton7Click() { pickTools().measureButtonClick(); }
void TFormPrivSCbol::bsSkinSlider1Change() { pickTools().sliderChange(); }

} // namespace mechanisms
