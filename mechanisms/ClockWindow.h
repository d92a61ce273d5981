#pragma once

// What the drive axle and the Hooke's joint windows share: their motion runs on
// the idle-time clock GLCadencer1, one step per idle turn, and their tools of
// picking, length measurement and transparency sit in bsSkinGroupBox4 and
// bsSkinGroupBox5 under the same names. The window's unit builds its own
// controls; the tools' groups are built here from their places.

#include "viewer/TFormMehanizm.h"
#include "viewer/WindowTables.h"
#include "viewer/core/FrameLayout.h"

#include <span>
#include <vector>

namespace skin {
class SkinButton;
class SkinGroupBox;
class SkinLabel;
class SkinSlider;
} // namespace skin

namespace mechanisms {

class ClockWindow : public viewer::TFormMehanizm {
public:
    ~ClockWindow() override;

    // One step of the window's motion; the times the clock passes are not used.
    virtual void GLCadencer1Progress(double deltaTime, double newTime) = 0;

    // Measurement and transparency, routed to pickTools().
    void bsSkinButton7Click();
    void bsSkinSlider1Change();

    skin::SkinGroupBox* bsSkinGroupBox1 = nullptr; // the frame's control panel
    skin::SkinGroupBox* bsSkinGroupBox4 = nullptr;
    skin::SkinButton* bsSkinButton7 = nullptr;
    skin::SkinLabel* bsSkinLabel2 = nullptr;
    skin::SkinGroupBox* bsSkinGroupBox5 = nullptr;
    skin::SkinLabel* bsSkinLabel6 = nullptr;
    skin::SkinSlider* bsSkinSlider1 = nullptr;

    // The rows the tools' groups are built from.
    std::span<const viewer::WindowControl<ClockWindow>> toolControls() const {
        return m_toolControls;
    }

protected:
    // Where the window puts the groups "Измерение длин" and the transparency
    // group, and that group's caption.
    struct ToolGroups {
        viewer::Rect measure;
        viewer::Rect transparency;
        const char* transparencyCaption;
    };
    ClockWindow(const viewer::FrameLayout& layout, const ToolGroups& groups, QWidget* parent);

private:
    std::vector<viewer::WindowControl<ClockWindow>> m_toolControls;
};

} // namespace mechanisms
