#include "mechanisms/UnitOpora.h"

#include "mechanisms/layouts/OporaLayout.h"
#include "mechanisms/motions/AllMotions.h"
#include "mechanisms/motions/OporaMotions.h"
#include "platform/timing/WindowTimer.h"
#include "viewer/MotionProgram.h"
#include "viewer/PickTools.h"
#include "viewer/WindowTables.h"

namespace mechanisms {

TFormOpora* FormOpora = nullptr;

namespace {

using W = TFormOpora;
using viewer::ButtonPicture;
using namespace viewer::control_rows;

// The engagement's buttons are numbered 10 (start) and 9 (stop).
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
    {framedLabel("bsSkinLabel2", kPanel, {8, 96, 137, 25}, "Включения передачи"), &W::bsSkinLabel2},
    {startButton("bsSkinButton10", kPanel, {40, 128}),
     &W::bsSkinButton10,
     &W::bsSkinButton10Click,
     {viewer::Click::Starts, &W::Timer4}},
    {stopButton("bsSkinButton9", kPanel, {80, 128}),
     &W::bsSkinButton9,
     &W::bsSkinButton9Click,
     {viewer::Click::Stops, &W::Timer4}},
    {groupBox("bsSkinGroupBox2", kPanel, {8, 176, 129, 81}, "Измерение длин", 13),
     &W::bsSkinGroupBox2},
    {pictureButton("bsSkinButton6", "bsSkinGroupBox2", {8, 32},
                   "Измерить длину между указанными точками", ButtonPicture::Measure),
     &W::bsSkinButton6,
     &W::bsSkinButton6Click,
     {viewer::Click::StartsMeasuring}},
    {withHint(framedLabel("bsSkinLabel5", "bsSkinGroupBox2", {48, 40, 73, 17}, "", 13),
              "Ваша длина"),
     &W::bsSkinLabel5},
    {groupBox("bsSkinGroupBox3", kPanel, {8, 272, 129, 97}, "Прозрачность", 13),
     &W::bsSkinGroupBox3},
    {framedLabel("bsSkinLabel6", "bsSkinGroupBox3", {8, 32, 113, 17}, ""), &W::bsSkinLabel6},
    {withHint(slider("bsSkinSlider1", "bsSkinGroupBox3", {8, 56, 113, 17}),
              "Изменение прозрачности"),
     &W::bsSkinSlider1,
     &W::bsSkinSlider1Change,
     {viewer::Click::FadesPicked}},
};

} // namespace

std::span<const viewer::WindowControl<TFormOpora>> TFormOpora::controls() {
    return kControls;
}

TFormOpora::TFormOpora(QWidget* parent) : viewer::TFormMehanizm(kOporaFrame, parent) {
    bsSkinGroupBox1 = controlPanel;
    viewer::buildControls(*this, kControls);
    m_gears.emplace(*this, GearShiftMotions{kOporaSelectionMotion, kOporaEngagementMotion,
                                            kOporaSelectionStop, kOporaEngagementStop});
    setPickTools(viewer::PickControls{bsSkinButton6, bsSkinLabel5, bsSkinLabel6, bsSkinSlider1});
}

TFormOpora::~TFormOpora() = default;

void TFormOpora::bsSkinButton1Click() { m_gears->selection().start(); }
void TFormOpora::bsSkinButton2Click() { m_gears->selection().stop(); }
void TFormOpora::Timer1Timer() { m_gears->selection().forwardTick(); }
void TFormOpora::Timer2Timer() { m_gears->selection().returnTick(); }

void TFormOpora::bsSkinButton10Click() { m_gears->engagement().start(); }
void TFormOpora::bsSkinButton9Click() { m_gears->engagement().stop(); }
void TFormOpora::Timer4Timer() { m_gears->engagement().forwardTick(); }
void TFormOpora::Timer5Timer() { m_gears->engagement().returnTick(); }

void TFormOpora::bsSkinButton6Click() { pickTools().measureButtonClick(); }
void TFormOpora::bsSkinSlider1Change() { pickTools().sliderChange(); }

} // namespace mechanisms
