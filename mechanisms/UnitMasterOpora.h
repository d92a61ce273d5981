#pragma once

// Window of the master support of the cable gearbox drive: gear selection and
// gear engagement swing the housing, cross-piece, shackle, lever and joints.

#include "mechanisms/GearShiftWindow.h"

#include <memory>

namespace skin {
class SkinGroupBox;
class SkinLabel;
class SkinSlider;
} // namespace skin
namespace viewer {
class PickTools;
} // namespace viewer

namespace mechanisms {

class TFormMasterOpora : public GearShiftWindow {
public:
    explicit TFormMasterOpora(QWidget* parent = nullptr);
    ~TFormMasterOpora() override;

    // Record.
    void bsSkinButton5Click();
    // Picking, measurement and transparency.
    void GLSceneViewer1Click() override;
    void bsSkinButton6Click();
    void bsSkinSlider1Change();

    viewer::PickTools& pickTools() const { return *m_pickTools; }

    skin::SkinGroupBox* bsSkinGroupBox1 = nullptr; // the frame's control panel
    skin::SkinGroupBox* bsSkinGroupBox2 = nullptr;
    skin::SkinGroupBox* bsSkinGroupBox3 = nullptr;
    skin::SkinLabel* bsSkinLabel1 = nullptr;
    skin::SkinLabel* bsSkinLabel2 = nullptr;
    skin::SkinLabel* bsSkinLabel3 = nullptr;
    skin::SkinLabel* bsSkinLabel5 = nullptr;
    skin::SkinLabel* bsSkinLabel6 = nullptr;
    skin::SkinButton* bsSkinButton5 = nullptr;
    skin::SkinButton* bsSkinButton6 = nullptr;
    skin::SkinSlider* bsSkinSlider1 = nullptr;

private:
    std::unique_ptr<viewer::PickTools> m_pickTools;
};

extern TFormMasterOpora* FormMasterOpora;

} // namespace mechanisms
