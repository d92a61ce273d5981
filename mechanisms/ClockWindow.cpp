/*
 * Sets up the tools and the clock that its derived windows share: the constructor turns the
 * groups' places into rows and builds the controls, then each clock step goes to the derived
 * window's GLCadencer1Progress.
 */
#include "mechanisms/ClockWindow.h"

#include "platform/skin/Controls.h"
#include "platform/timing/IdleClock.h"
#include "viewer/ToolGroupRows.h"

namespace mechanisms {

ClockWindow::ClockWindow(const viewer::FrameLayout& layout, const ToolGroups& groups,
                         QWidget* parent)
    : viewer::TFormMehanizm(layout, parent) {
    using W = ClockWindow;
    bsSkinGroupBox1 = controlPanel;
    auto tools = viewer::wideToolGroups<W>(groups.measure, groups.transparency,
                                           {"bsSkinLabel6", &W::bsSkinLabel6});
    // The caption has to be in place before toolGroupRows reads the groups.
    tools.transparencyCaption = groups.transparencyCaption;
    const auto rows = viewer::toolGroupRows(tools);
    viewer::buildControls(*this, rows);
    m_toolControls.assign(rows.begin(), rows.end());
    setPickTools(viewer::pickControls(*this, tools));
    // GLCadencer1Progress is pure virtual here, so the clock must not run before the derived
    // window is constructed.
    GLCadencer1->onProgress = [this](double deltaTime, double newTime) {
        GLCadencer1Progress(deltaTime, newTime);
    };
}

ClockWindow::~ClockWindow() = default;

void ClockWindow::bsSkinButton7Click() {
    pickTools().measureButtonClick();
}
void ClockWindow::bsSkinSlider1Change() {
    pickTools().sliderChange();
}

} // namespace mechanisms
