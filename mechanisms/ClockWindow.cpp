#include "mechanisms/ClockWindow.h"

#include "platform/skin/Controls.h"
#include "platform/timing/IdleClock.h"
#include "viewer/PickTools.h"
#include "viewer/WindowTables.h"

#include <iterator>

namespace mechanisms {

ClockWindow::ClockWindow(const viewer::FrameLayout& layout, const ToolGroups& groups,
                         QWidget* parent)
    : viewer::TFormMehanizm(layout, parent) {
    using W = ClockWindow;
    using namespace viewer::control_rows;
    bsSkinGroupBox1 = controlPanel;
    const viewer::WindowControl<W> tools[] = {
        {groupBox("bsSkinGroupBox4", kPanel, groups.measure, "Измерение длин", 13),
         &W::bsSkinGroupBox4},
        {pictureButton("bsSkinButton7", "bsSkinGroupBox4", {16, 32},
                       "Измерить длину между указанными точками", viewer::ButtonPicture::Measure),
         &W::bsSkinButton7,
         &W::bsSkinButton7Click,
         {viewer::Click::StartsMeasuring}},
        {withHint(framedLabel("bsSkinLabel2", "bsSkinGroupBox4", {56, 40, 89, 17}, "", 13),
                  "Ваша длина"),
         &W::bsSkinLabel2},
        {groupBox("bsSkinGroupBox5", kPanel, groups.transparency, groups.transparencyCaption, 13),
         &W::bsSkinGroupBox5},
        {framedLabel("bsSkinLabel6", "bsSkinGroupBox5", {8, 32, 137, 17}, "", 13),
         &W::bsSkinLabel6},
        {withHint(slider("bsSkinSlider1", "bsSkinGroupBox5", {8, 64, 137, 17}),
                  "Изменение прозрачности"),
         &W::bsSkinSlider1,
         &W::bsSkinSlider1Change,
         {viewer::Click::FadesPicked}},
    };
    viewer::buildControls(*this, tools);
    m_toolControls.assign(std::begin(tools), std::end(tools));
    setPickTools(viewer::PickControls{bsSkinButton7, bsSkinLabel2, bsSkinLabel6, bsSkinSlider1});
    GLCadencer1->onProgress = [this](double deltaTime, double newTime) {
        GLCadencer1Progress(deltaTime, newTime);
    };
}

ClockWindow::~ClockWindow() = default;

void ClockWindow::bsSkinButton7Click() { pickTools().measureButtonClick(); }
void ClockWindow::bsSkinSlider1Change() { pickTools().sliderChange(); }

} // namespace mechanisms
