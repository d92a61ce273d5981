#include "viewer/PickTools.h"

#include "platform/render/SceneViewer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/Lines.h"
#include "platform/scene/Projection.h"
#include "platform/skin/Controls.h"
#include "viewer/TFormMehanizm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace viewer {

int sliderValueForAlpha(float alpha) {
    const float product = alpha * 100.0f; // single precision first
    // Far outside the slider's range the value only needs to clamp the same way.
    const float bounded = std::clamp(std::isnan(product) ? 0.0f : product, -1.0e6f, 1.0e6f);
    return 100 - static_cast<int>(std::nearbyint(bounded)); // halves to even
}

float alphaForSliderValue(int value) {
    return static_cast<float>(static_cast<long double>(100 - value) / 100.0L);
}

float measuredLength(const glm::vec4& a, const glm::vec4& b) {
    const long double dx = static_cast<long double>(a.x) - b.x;
    const long double dy = static_cast<long double>(a.y) - b.y;
    const long double dz = static_cast<long double>(a.z) - b.z;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

namespace {

// Adds one to a string of decimal digits.
void incrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

QString formatLength(float length, const QLocale& locale) {
    const QString unit = QStringLiteral(" mm");
    if (std::isnan(length))
        return QStringLiteral("NAN") + unit;
    if (std::isinf(length))
        return (length > 0 ? QStringLiteral("INF") : QStringLiteral("-INF")) + unit;
    if (std::fabs(length) >= 1.0e6f)
        return locale.toString(static_cast<double>(length), 'g', 6) + unit;

    // The exact decimal expansion of the single, so a value that lies exactly
    // halfway rounds away from zero and nothing else does.
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%.60f", std::fabs(static_cast<double>(length)));
    const std::string text = buffer;
    const std::size_t dot = text.find('.');
    const std::string integerDigits = text.substr(0, dot);
    const std::string fraction = text.substr(dot + 1);

    // Two decimals, fewer where six significant digits end sooner.
    const int integerCount = integerDigits == "0" ? 0 : static_cast<int>(integerDigits.size());
    const int decimals = std::min(2, 6 - integerCount);
    std::string kept = integerDigits + fraction.substr(0, static_cast<std::size_t>(decimals));
    if (fraction[static_cast<std::size_t>(decimals)] >= '5')
        incrementDigits(kept);
    const std::size_t integerEnd = kept.size() - static_cast<std::size_t>(decimals);
    const std::string wholePart = kept.substr(0, integerEnd);
    std::string decimalPart = kept.substr(integerEnd);
    decimalPart.resize(2, '0');
    if (wholePart.size() > 6) // rounded up to a million
        return locale.toString(static_cast<double>(length), 'g', 6) + unit;

    QLocale grouping = locale;
    grouping.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString result = grouping.toString(std::stoull(wholePart)) + locale.decimalPoint() +
                     QString::fromStdString(decimalPart);
    if (length < 0.0f && (kept.find_first_not_of('0') != std::string::npos))
        result.prepend(locale.negativeSign());
    return result + unit;
}

// ---------------------------------------------------------------------------

PickTools::PickTools(TFormMehanizm& window, const PickControls& controls)
    : m_window(window), m_controls(controls), m_marker1(window.object("O_T1")),
      m_marker2(window.object("O_T2")), m_line(window.object<scene::Lines>("O_L")) {}

void PickTools::click() {
    const MouseState& mouse = m_window.mouse;
    const std::optional<render::PickHit> hit =
        m_window.GLSceneViewer1->pick(mouse.mouseX, mouse.mouseY);
    // A copy drawn by a proxy reports its master's part: the user sees that part,
    // so it is what gets named and faded. The hit's pointer is const only because
    // the renderer reads the tree; the part is this window's to change.
    m_pickedObject = hit ? const_cast<scene::SceneObject*>(hit->object) : nullptr;
    m_controls.nameLabel->setText(m_pickedObject ? QString::fromStdString(m_pickedObject->hint())
                                                 : QString());
    skin::fitTextToLabel(m_controls.nameLabel);
    if (!m_pickedObject)
        return;
    // Raises the slider's change event only when the value is new.
    m_controls.slider->setValue(sliderValueForAlpha(m_pickedObject->material().diffuse.a));

    if (m_measureStep == 2) {
        m_measurePoint2 = surfacePoint(*hit);
        m_marker2.setPosition(glm::vec3(m_measurePoint2));
        m_marker2.setVisible(true);
        m_line.setNode(0, m_measurePoint1);
        m_line.setNode(1, m_measurePoint2);
        m_line.setVisible(true);
        m_measureStep = 0;
        m_measuredLength = viewer::measuredLength(m_measurePoint1, m_measurePoint2);
        m_controls.lengthLabel->setText(formatLength(m_measuredLength));
    }
    if (m_measureStep == 1) {
        m_measurePoint1 = surfacePoint(*hit);
        m_marker1.setPosition(glm::vec3(m_measurePoint1));
        m_marker1.setVisible(true);
        m_measureStep = 2;
    }
}

void PickTools::measureButtonClick() {
    m_measureStep = 1;
    m_marker1.setVisible(false);
    m_marker2.setVisible(false);
    m_line.setVisible(false);
}

void PickTools::sliderChange() {
    if (m_pickedObject)
        m_pickedObject->setColorComponent(scene::MaterialColor::Diffuse, 3,
                                          alphaForSliderValue(m_controls.slider->value()));
}

glm::vec4 PickTools::surfacePoint(const render::PickHit& hit) const {
    const render::SceneViewer& viewer = *m_window.GLSceneViewer1;
    const MouseState& mouse = m_window.mouse;
    const scene::Ray ray = m_window.GLCamera1->screenToRay(static_cast<float>(mouse.mouseX),
                                                           static_cast<float>(mouse.mouseY),
                                                           viewer.width(), viewer.height());
    const std::optional<scene::RayHit> onMesh = hit.proxy
                                                    ? hit.object->rayCastIntersect(ray, hit.matrix)
                                                    : hit.object->rayCastIntersect(ray);
    const glm::vec3 world = onMesh ? onMesh->point : drawnSurfacePoint(hit);
    return m_window.Scene->absoluteToLocal(glm::vec4(world, 1.0f));
}

glm::vec3 PickTools::drawnSurfacePoint(const render::PickHit& hit) const {
    render::SceneViewer& viewer = *m_window.GLSceneViewer1;
    const scene::Camera& camera = *m_window.GLCamera1;
    const MouseState& mouse = m_window.mouse;
    const int w = viewer.width(), h = viewer.height();
    // The cursor's own pixel in the last frame where it shows the part; where it
    // shows the background (the part was drawn only beside it) or something
    // nearer, the pick's depth.
    const std::optional<float> drawn = viewer.depthAt(mouse.mouseX, mouse.mouseY);
    const float depth = drawn && *drawn < 1.0f && *drawn >= hit.depth ? *drawn : hit.depth;
    const glm::vec3 windowPoint(static_cast<float>(mouse.mouseX) + 0.5f,
                                static_cast<float>(h - mouse.mouseY) - 0.5f, depth);
    return scene::screenToWorld(windowPoint, camera.viewMatrix(), camera.projection(w, h).matrix,
                                scene::Viewport{0, 0, w, h});
}

} // namespace viewer
