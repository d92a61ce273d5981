#pragma once

// Window of the master support of the cable gearbox drive: gear selection and
// gear engagement swing the housing, cross-piece, shackle, lever and joints.

#include "viewer/TFormMehanizm.h"

#include <memory>

namespace skin {
class SkinButton;
class SkinGroupBox;
class SkinLabel;
class SkinSlider;
class WindowTimer;
} // namespace skin
namespace viewer {
class MotionProgram;
class PickTools;
} // namespace viewer

namespace mechanisms {

class TFormMasterOpora : public viewer::TFormMehanizm {
public:
    explicit TFormMasterOpora(QWidget* parent = nullptr);
    ~TFormMasterOpora() override;

    // Gear selection.
    void bsSkinButton1Click();
    void bsSkinButton2Click();
    void Timer1Timer();
    void Timer2Timer();
    // Gear engagement.
    void bsSkinButton3Click();
    void bsSkinButton4Click();
    void Timer4Timer();
    void Timer5Timer();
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
    skin::SkinButton* bsSkinButton1 = nullptr;
    skin::SkinButton* bsSkinButton2 = nullptr;
    skin::SkinButton* bsSkinButton3 = nullptr;
    skin::SkinButton* bsSkinButton4 = nullptr;
    skin::SkinButton* bsSkinButton5 = nullptr;
    skin::SkinButton* bsSkinButton6 = nullptr;
    skin::SkinSlider* bsSkinSlider1 = nullptr;
    skin::WindowTimer* Timer1 = nullptr;
    skin::WindowTimer* Timer2 = nullptr;
    skin::WindowTimer* Timer4 = nullptr;
    skin::WindowTimer* Timer5 = nullptr;

private:
    std::unique_ptr<viewer::MotionProgram> m_selection;
    std::unique_ptr<viewer::MotionProgram> m_engagement;
    std::unique_ptr<viewer::PickTools> m_pickTools;
};

extern TFormMasterOpora* FormMasterOpora;

} // namespace mechanisms
