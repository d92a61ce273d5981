#include "mechanisms/UnitMasterOpora.h"

#include "mechanisms/layouts/MasterOporaLayout.h"
#include "mechanisms/motions/MasterOporaMotions.h"
#include "platform/scene/DummyCube.h"
#include "platform/skin/Controls.h"
#include "platform/skin/WindowTimer.h"
#include "viewer/ControlLayout.h"
#include "viewer/MotionProgram.h"
#include "viewer/PickTools.h"
#include "viewer/UnitVideo.h"

namespace mechanisms {

TFormMasterOpora* FormMasterOpora = nullptr;

namespace {

using viewer::ButtonPicture;
using viewer::ControlKind;
using viewer::ControlLayout;

constexpr auto kLabel = ControlKind::Label;
constexpr auto kButton = ControlKind::Button;
constexpr auto kGroup = ControlKind::GroupBox;
constexpr int kB = 33; // every button is 33 x 33
const char* const kPanel = "bsSkinGroupBox1";
const char* const kStartHint = "Включить анимацию";
const char* const kStopHint = "Остановить анимацию";

// The engagement buttons belong to the window and lie over the panel under
// their heading. The record button takes the panel's hint setting, which shows
// none; so do the length label and the slider.
constexpr ControlLayout kControls[] = {
    {"bsSkinLabel1", kLabel, kPanel, {24, 24, 113, 25}, "Выбора передачи", "", true, 12},
    {"bsSkinButton1", kButton, kPanel, {40, 56, kB, kB}, "", kStartHint, true, 0, ButtonPicture::Start},
    {"bsSkinButton2", kButton, kPanel, {80, 56, kB, kB}, "", kStopHint, true, 0, ButtonPicture::Stop},
    {"bsSkinLabel2", kLabel, kPanel, {8, 96, 137, 25}, "Включения передачи", "", true, 12},
    {"bsSkinButton3", kButton, nullptr, {48, 136, kB, kB}, "", kStartHint, true, 0, ButtonPicture::Start},
    {"bsSkinButton4", kButton, nullptr, {88, 136, kB, kB}, "", kStopHint, true, 0, ButtonPicture::Stop},
    {"bsSkinLabel3", kLabel, kPanel, {8, 168, 137, 25}, "Записать AVI файл:", "", true, 12},
    {"bsSkinButton5", kButton, kPanel, {64, 200, kB, kB}, "", "Запись", false, 0, ButtonPicture::Record},
    {"bsSkinGroupBox2", kGroup, kPanel, {8, 256, 129, 81}, "Измерение длин", "", true, 13},
    {"bsSkinButton6", kButton, "bsSkinGroupBox2", {8, 32, kB, kB}, "",
     "Измерить длину между указанными точками", true, 0, ButtonPicture::Measure},
    {"bsSkinLabel5", kLabel, "bsSkinGroupBox2", {48, 40, 73, 17}, "", "Ваша длина", false, 13},
    {"bsSkinGroupBox3", kGroup, kPanel, {8, 352, 129, 97}, "Прозрачность", "", true, 13},
    {"bsSkinLabel6", kLabel, "bsSkinGroupBox3", {8, 32, 113, 17}, "", "", true, 13},
    {"bsSkinSlider1", ControlKind::Slider, "bsSkinGroupBox3", {8, 56, 113, 17}, "",
     "Изменение прозрачности", false},
};

} // namespace

TFormMasterOpora::TFormMasterOpora(QWidget* parent)
    : viewer::TFormMehanizm(kMasterOporaFrame, parent) {
    bsSkinGroupBox1 = controlPanel;
    skin::setShowHint(bsSkinGroupBox1, false);
    viewer::buildControls(*this, kControls);
    using viewer::control;
    bsSkinGroupBox2 = control<skin::SkinGroupBox>(*this, "bsSkinGroupBox2");
    bsSkinGroupBox3 = control<skin::SkinGroupBox>(*this, "bsSkinGroupBox3");
    bsSkinLabel1 = control<skin::SkinLabel>(*this, "bsSkinLabel1");
    bsSkinLabel2 = control<skin::SkinLabel>(*this, "bsSkinLabel2");
    bsSkinLabel3 = control<skin::SkinLabel>(*this, "bsSkinLabel3");
    bsSkinLabel5 = control<skin::SkinLabel>(*this, "bsSkinLabel5");
    bsSkinLabel6 = control<skin::SkinLabel>(*this, "bsSkinLabel6");
    bsSkinButton1 = control<skin::SkinButton>(*this, "bsSkinButton1");
    bsSkinButton2 = control<skin::SkinButton>(*this, "bsSkinButton2");
    bsSkinButton3 = control<skin::SkinButton>(*this, "bsSkinButton3");
    bsSkinButton4 = control<skin::SkinButton>(*this, "bsSkinButton4");
    bsSkinButton5 = control<skin::SkinButton>(*this, "bsSkinButton5");
    bsSkinButton6 = control<skin::SkinButton>(*this, "bsSkinButton6");
    bsSkinSlider1 = control<skin::SkinSlider>(*this, "bsSkinSlider1");

    Timer1 = new skin::WindowTimer(1, false, this);
    Timer2 = new skin::WindowTimer(1, false, this);
    Timer4 = new skin::WindowTimer(1, false, this);
    Timer5 = new skin::WindowTimer(1, false, this);
    m_selection = std::make_unique<viewer::MotionProgram>(*Scene, *Timer1, *Timer2,
                                                          kMasterOporaSelection);
    m_engagement = std::make_unique<viewer::MotionProgram>(*Scene, *Timer4, *Timer5,
                                                           kMasterOporaEngagement);
    Timer1->onTimer = [this] { Timer1Timer(); };
    Timer2->onTimer = [this] { Timer2Timer(); };
    Timer4->onTimer = [this] { Timer4Timer(); };
    Timer5->onTimer = [this] { Timer5Timer(); };

    m_pickTools = std::make_unique<viewer::PickTools>(
        *this, viewer::PickControls{bsSkinButton6, bsSkinLabel5, bsSkinLabel6, bsSkinSlider1});

    bsSkinButton1->onClick = [this] { bsSkinButton1Click(); };
    bsSkinButton2->onClick = [this] { bsSkinButton2Click(); };
    bsSkinButton3->onClick = [this] { bsSkinButton3Click(); };
    bsSkinButton4->onClick = [this] { bsSkinButton4Click(); };
    bsSkinButton5->onClick = [this] { bsSkinButton5Click(); };
    bsSkinButton6->onClick = [this] { bsSkinButton6Click(); };
    bsSkinSlider1->onChange = [this] { bsSkinSlider1Change(); };
}

TFormMasterOpora::~TFormMasterOpora() = default;

void TFormMasterOpora::bsSkinButton1Click() { m_selection->start(); }
void TFormMasterOpora::bsSkinButton2Click() { m_selection->stop(); }
void TFormMasterOpora::Timer1Timer() { m_selection->forwardTick(); }
void TFormMasterOpora::Timer2Timer() { m_selection->returnTick(); }

// The selection parts go back to rest, then Timer4 on: engagement's rest table
// is the selection's eight values, its own two are never reset.
void TFormMasterOpora::bsSkinButton3Click() { m_engagement->start(); }
void TFormMasterOpora::bsSkinButton4Click() { m_engagement->stop(); }
void TFormMasterOpora::Timer4Timer() { m_engagement->forwardTick(); }
void TFormMasterOpora::Timer5Timer() { m_engagement->returnTick(); }

void TFormMasterOpora::bsSkinButton5Click() {
    if (viewer::FormVideo)
        viewer::FormVideo->showPanel();
}

void TFormMasterOpora::GLSceneViewer1Click() { m_pickTools->click(); }
void TFormMasterOpora::bsSkinButton6Click() { m_pickTools->measureButtonClick(); }
void TFormMasterOpora::bsSkinSlider1Change() { m_pickTools->sliderChange(); }

} // namespace mechanisms
