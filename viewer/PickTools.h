#pragma once

// Picking, length measurement and transparency, for the windows that have those
// tools: a click shows the name of the part under the mouse and sets the slider
// from its alpha; the slider fades the picked part; the measure button starts a
// two-click measurement between surface points, kept in the frame of `Scene`.
// The markers and the measuring line are picked like any part drawn: a click
// on a marker names nothing and measures to the marker's surface.

#include <QLocale>
#include <QString>

#include <optional>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace render {
struct PickHit;
} // namespace render
namespace scene {
class Lines;
class SceneObject;
} // namespace scene
namespace skin {
class SkinButton;
class SkinLabel;
class SkinSlider;
} // namespace skin

namespace viewer {

class TFormMehanizm;

// Slider value for a part's alpha: 100 - round(alpha * 100), the product rounded
// to single precision first, then to the nearest integer with halves to even.
int sliderValueForAlpha(float alpha);
// Alpha for a slider value: (100 - value) / 100, formed in extended precision.
float alphaForSliderValue(int value);
// Straight distance, formed in extended precision and stored as a single.
float measuredLength(const glm::vec4& a, const glm::vec4& b);
// The length label: rounded to two decimals and at most six significant digits
// (half away from zero), exactly two decimals, the locale's thousands and
// decimal separators, then " mm". A million or more uses the general format.
QString formatLength(float length, const QLocale& locale = QLocale());

// The window's own controls the tools work with.
struct PickControls {
    skin::SkinButton* measureButton = nullptr;
    skin::SkinLabel* lengthLabel = nullptr;
    skin::SkinLabel* nameLabel = nullptr;
    skin::SkinSlider* slider = nullptr;
};

// The state and handlers of the tools for one window. The window routes its
// click, measure button and slider change here; the markers `O_T1`, `O_T2` and
// the line `O_L` are the window's scene objects.
class PickTools {
public:
    PickTools(TFormMehanizm& window, const PickControls& controls);

    // Click on the viewer, at the position the mouse handler remembered.
    void click();
    void measureButtonClick();
    void sliderChange();

    // 0 idle, 1 waiting for the first point, 2 waiting for the second.
    int measureStep() const { return m_measureStep; }
    // The part the latest click picked; null after a click on the background.
    scene::SceneObject* pickedObject() const { return m_pickedObject; }
    // In the frame of `Scene`.
    const glm::vec4& measurePoint1() const { return m_measurePoint1; }
    const glm::vec4& measurePoint2() const { return m_measurePoint2; }
    float measuredLength() const { return m_measuredLength; }

private:
    // The point under the mouse on the picked part, in the frame of `Scene`.
    glm::vec4 surfacePoint(const render::PickHit& hit) const;
    // Where the ray misses the part's mesh: the drawn surface under the cursor.
    glm::vec3 drawnSurfacePoint(const render::PickHit& hit) const;

    TFormMehanizm& m_window;
    PickControls m_controls;
    scene::SceneObject& m_marker1;
    scene::SceneObject& m_marker2;
    scene::Lines& m_line;

    int m_measureStep = 0;
    scene::SceneObject* m_pickedObject = nullptr;
    glm::vec4 m_measurePoint1{0.0f};
    glm::vec4 m_measurePoint2{0.0f};
    float m_measuredLength = 0.0f;
};

} // namespace viewer
