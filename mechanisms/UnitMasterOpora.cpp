/*
 * Builds the window from two compile-time tables, one for its own controls and one for the tool
 * groups. The gear buttons and timers are handled in GearShiftWindow, which gets this window's two
 * motions. What is left here is opening the recording panel and passing measurement and
 * transparency events to the pick tools.
 */
#include "mechanisms/UnitMasterOpora.h"

#include "mechanisms/layouts/MasterOporaLayout.h"
#include "mechanisms/motions/AllMotions.h"
#include "platform/skin/Controls.h"
#include "viewer/PickTools.h"
#include "viewer/ToolGroupRows.h"
#include "viewer/UnitVideo.h"
#include "viewer/WindowTables.h"

namespace mechanisms {

TFormMasterOpora* FormMasterOpora = nullptr;

namespace {

using W = TFormMasterOpora;
using viewer::ButtonPicture;
using namespace viewer::control_rows;

// The engagement buttons belong to the window and lie over the panel under
// their heading. The record button takes the panel's hint setting, which shows
// none; so do the tools' length label and slider.
constexpr auto kControls = viewer::joinedRows(
    viewer::firstMotionRows<W>("Выбора передачи"),
    viewer::secondMotionRows<W>(96, nullptr, {48, 136}),
    std::to_array<viewer::WindowControl<W>>({
        {framedLabel("bsSkinLabel3", kPanel, {8, 168, 137, 25}, "Записать AVI файл:"),
         &W::bsSkinLabel3},
        {hintNotShown(pictureButton("bsSkinButton5", kPanel, {64, 200}, "", ButtonPicture::Record),
                      "Запись"),
         &W::bsSkinButton5,
         &W::bsSkinButton5Click,
         {viewer::Click::ShowsRecordPanel}},
    }));

// Kept apart from the rows made from it because the constructor needs both: the rows to build the
// controls, and the groups to tell pickControls which controls the tools use.
constexpr auto kTools =
    viewer::hintsNotShown(viewer::narrowToolGroups<W>({8, 256, 129, 81}, {8, 352, 129, 97}));
constexpr auto kToolRows = viewer::toolGroupRows(kTools);

} // namespace

std::span<const viewer::WindowControl<TFormMasterOpora>> TFormMasterOpora::controls() {
    return kControls;
}

std::span<const viewer::WindowControl<TFormMasterOpora>> TFormMasterOpora::toolControls() {
    return kToolRows;
}

// Only the two motions are given, so both stop lists stay empty and a stop leaves the parts where
// they are.
TFormMasterOpora::TFormMasterOpora(QWidget* parent)
    : GearShiftWindow(kMasterOporaFrame,
                      {kMasterOporaSelectionMotion, kMasterOporaEngagementMotion}, parent) {
    bsSkinGroupBox1 = controlPanel;
    // Set before any row is built, so that controls taking the panel's hint setting find it
    // already off.
    skin::setShowHint(bsSkinGroupBox1, false);
    viewer::buildControls(*this, kControls);
    viewer::buildControls(*this, kToolRows);
    setPickTools(viewer::pickControls(*this, kTools));
}

TFormMasterOpora::~TFormMasterOpora() = default;

// Without a recording panel the press does nothing.
void TFormMasterOpora::bsSkinButton5Click() {
    if (viewer::FormVideo)
        viewer::FormVideo->showPanel();
}

void TFormMasterOpora::bsSkinButton6Click() {
    pickTools().measureButtonClick();
}
void TFormMasterOpora::bsSkinSlider1Change() {
    pickTools().sliderChange();
}

} // namespace mechanisms
