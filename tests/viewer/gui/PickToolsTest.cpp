// Picking, length measurement and transparency: the rounding and formatting
// rules on their own, then the tools in a window drawn by the real viewer.

#include "viewer/PickTools.h"

#include "platform/render/SceneViewer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/Lines.h"
#include "platform/skin/Controls.h"
#include "tests/support/QtEnvironment.h"
#include "viewer/TFormMehanizm.h"
#include "viewer/core/StlReader.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace viewer;

namespace {

// --- the rules without a window ---

TEST(PickRules, SliderValueFromAlpha) {
    struct Case {
        float alpha;
        int slider;
    };
    const Case cases[] = {
        {1.0f, 0},    {0.0f, 100},  {0.7f, 30},
        {0.5f, 50},   {0.015f, 98}, // 1.4999999665 is 1.5 in single precision, and 1.5 goes to 2
        {0.025f, 98},               // 2.5000000373 is 2.5 in single precision, and 2.5 goes to 2
        {0.035f, 96},               // 3.5 goes to 4
        {0.994f, 1},  {1.2f, -20},  // the slider clamps what lies outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(sliderValueForAlpha(c.alpha), c.slider) << c.alpha;
}

TEST(PickRules, AlphaFromSliderValueAndBack) {
    struct Case {
        int slider;
        float alpha;
    };
    const Case cases[] = {{0, 1.0f}, {30, 0.7f}, {100, 0.0f}, {55, 0.45f}, {99, 0.01f}, {1, 0.99f}};
    for (const Case& c : cases) {
        EXPECT_EQ(alphaForSliderValue(c.slider), c.alpha) << c.slider;
        EXPECT_EQ(sliderValueForAlpha(alphaForSliderValue(c.slider)), c.slider) << c.slider;
    }
}

TEST(PickRules, LengthFormedInExtendedPrecision) {
    EXPECT_EQ(measuredLength({0, 0, 0, 1}, {3, 4, 12, 1}), 13.0f);
    EXPECT_EQ(measuredLength({1, 2, 3, 1}, {1, 2, 3, 1}), 0.0f);
    // Coordinates whose squares single precision would lose.
    EXPECT_EQ(measuredLength({1e20f, 0, 0, 1}, {-1e20f, 0, 0, 1}), 2e20f);
}

TEST(PickRules, LengthLabelInTheLocale) {
    const QString nbsp(QChar(0x00a0));
    struct Case {
        QLocale::Language language;
        float length;
        QString text;
    };
    const Case cases[] = {
        {QLocale::Russian, 0.0f, "0,00 mm"},
        {QLocale::English, 0.0f, "0.00 mm"},
        {QLocale::English, 13.0f, "13.00 mm"},
        {QLocale::English, 0.125f, "0.13 mm"}, // exactly halfway: away from zero
        {QLocale::English, 2.675f, "2.67 mm"}, // a little below halfway in single
        {QLocale::English, 123.456f, "123.46 mm"},
        {QLocale::English, 1234.5f, "1,234.50 mm"},
        {QLocale::Russian, 1234.5f, "1" + nbsp + "234,50 mm"},
        {QLocale::English, 12345.678f, "12,345.70 mm"}, // six significant digits
        {QLocale::Russian, 12345.678f, "12" + nbsp + "345,70 mm"},
        {QLocale::English, 99999.953125f, "100,000.00 mm"}, // the carry runs through
        {QLocale::English, 999.995f, "999.99 mm"},          // 999.994995... in single
        {QLocale::English, 999999.9f, "1E+06 mm"},          // rounds up to a million
        {QLocale::English, 2.5e6f, "2.5E+06 mm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatLength(c.length, QLocale(c.language)), c.text) << c.length;
}

// --- the tools in a window ---

constexpr float kPlateZ = 0.0f;
constexpr float kBlockZ = 100.0f;

const SceneObjectLayout kScene[] = {
    {.name = "Plate",
     .kind = LayoutKind::FreeForm,
     .parent = "Scene",
     .hint = "Пластина",
     .diffuse = glm::vec4(0.2f, 0.6f, 1, 1),
     .transparency = true},
    {.name = "Block",
     .kind = LayoutKind::FreeForm,
     .parent = "Scene",
     .position = {0, 0, kBlockZ},
     .hint = "Блок",
     .diffuse = glm::vec4(1, 0.6f, 0, 1),
     .transparency = true},
    // A second plate below the first, drawn by a proxy.
    {.name = "Copy",
     .kind = LayoutKind::Proxy,
     .parent = "Scene",
     .position = {0, -250, 0},
     .master = "Plate"},
    {.name = "O_L",
     .kind = LayoutKind::Lines,
     .parent = "Scene",
     .visible = false,
     .size = 3,
     .lineNodes = 2,
     .lineColor = glm::vec4(1, 0, 0, 1)},
    {.name = "O_T2",
     .kind = LayoutKind::Sphere,
     .parent = "Scene",
     .diffuse = glm::vec4(1, 0, 0, 1),
     .visible = false,
     .size = 10},
    {.name = "O_T1",
     .kind = LayoutKind::Sphere,
     .parent = "Scene",
     .diffuse = glm::vec4(1, 0, 0, 1),
     .visible = false,
     .size = 10},
};

FrameLayout pickLayout() {
    FrameLayout l;
    l.className = "TFormPickTest";
    l.caption = "Окно";
    l.fpsCaption = "Окно = %.1f FPS";
    l.clientSize = {862, 608};
    l.position = {10, 10};
    l.hasMarkers = true;
    l.cameraPosition = {0, 0, 2000};
    l.scene = kScene;
    return l;
}
const FrameLayout kLayout = pickLayout();

// A rectangle in the object's plane z = 0, facing +Z.
void setQuad(scene::FreeForm& part, float x0, float y0, float x1, float y1) {
    auto mesh = std::make_unique<scene::MeshObject>();
    const glm::vec3 corners[] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0},
                                 {x0, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    for (const glm::vec3& c : corners) {
        mesh->vertices.push_back(c);
        mesh->normals.push_back({0, 0, 1});
    }
    part.meshObjects().clear();
    part.meshObjects().push_back(std::move(mesh));
    part.meshChanged();
}

// A window with the tools on controls of its own, as the five windows have them.
class PickWindow : public TFormMehanizm {
public:
    PickWindow() : TFormMehanizm(kLayout) {
        measureButton = new skin::SkinButton(controlPanel);
        lengthLabel = new skin::SkinLabel(controlPanel);
        nameLabel = new skin::SkinLabel(controlPanel);
        slider = new skin::SkinSlider(controlPanel);
        tools = std::make_unique<PickTools>(
            *this, PickControls{measureButton, lengthLabel, nameLabel, slider});
        measureButton->onClick = [this] { tools->measureButtonClick(); };
        slider->onChange = [this] {
            ++sliderChanges;
            tools->sliderChange();
        };
        // The plate reaches under the block at x -100 .. -20.
        setQuad(object<scene::FreeForm>("Plate"), -300, 40, -20, 200);
        setQuad(object<scene::FreeForm>("Block"), -100, 40, 300, 200);
    }
    void GLSceneViewer1Click() override { tools->click(); }

    void clickAt(QPoint p) {
        GLSceneViewer1MouseMove(DragButtons::None, p.x(), p.y());
        GLSceneViewer1Click();
    }

    skin::SkinButton* measureButton;
    skin::SkinLabel* lengthLabel;
    skin::SkinLabel* nameLabel;
    skin::SkinSlider* slider;
    std::unique_ptr<PickTools> tools;
    int sliderChanges = 0;
};

// The pixel (top-down) that shows a world point.
QPoint pixelOf(const TFormMehanizm& w, const glm::vec3& world) {
    const int width = w.GLSceneViewer1->width(), height = w.GLSceneViewer1->height();
    const glm::vec4 clip = w.GLCamera1->projection(width, height).matrix *
                           w.GLCamera1->viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>(std::lround((ndc.x * 0.5f + 0.5f) * width)),
            static_cast<int>(std::lround((0.5f - ndc.y * 0.5f) * height))};
}

// Where the ray through a pixel meets the plane z = planeZ, for the camera on
// the Z axis looking at the origin with Y up: one pixel spans 2 * 25.4 / 384 / f
// units per unit of distance.
glm::vec3 onPlane(const TFormMehanizm& w, QPoint p, float planeZ) {
    const float eyeZ = w.GLCamera1->position().z;
    const double perPixel = 2.0 * 25.4 / 384.0 / w.GLCamera1->focalLength() * (eyeZ - planeZ);
    const double x = (p.x() - w.GLSceneViewer1->width() / 2.0) * perPixel;
    const double y = (w.GLSceneViewer1->height() / 2.0 - p.y()) * perPixel;
    return {static_cast<float>(x), static_cast<float>(y), planeZ};
}

class PickToolsTest : public ::testing::Test {
public:
    void SetUp() override {
        w = std::make_unique<PickWindow>();
        w->GLSceneViewer1->renderOnce();
        m_locale = QLocale();
    }
    void TearDown() override { QLocale::setDefault(m_locale); }

    glm::vec3 point1() const { return glm::vec3(w->tools->measurePoint1()); }
    glm::vec3 point2() const { return glm::vec3(w->tools->measurePoint2()); }
    scene::SceneObject& marker1() const { return w->object("O_T1"); }
    scene::SceneObject& marker2() const { return w->object("O_T2"); }
    scene::Lines& line() const { return w->object<scene::Lines>("O_L"); }

    std::unique_ptr<PickWindow> w;
    QLocale m_locale;
};

const glm::vec3 kOnPlate(-200, 120, kPlateZ);
const glm::vec3 kOnBlock(150, 120, kBlockZ);
const glm::vec3 kPlateUnderBlock(-60, 120, kBlockZ);
const glm::vec3 kOnCopy(-200, -130, kPlateZ);
const glm::vec3 kBackground(-250, -300, 0);

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance,
                const char* what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " coordinate " << i;
}

TEST_F(PickToolsTest, AClickNamesThePartUnderTheRememberedMousePosition) {
    struct Case {
        glm::vec3 at;
        const char* picked; // nullptr: nothing
        QString name;
    };
    const Case cases[] = {
        {kOnPlate, "Plate", "Пластина"},     {kOnBlock, "Block", "Блок"},
        {kPlateUnderBlock, "Block", "Блок"}, // the nearer one
        {kOnCopy, "Plate", "Пластина"},      // a proxy's copy is its master's part
        {kBackground, nullptr, ""},
    };
    for (const Case& c : cases) {
        w->nameLabel->setText("stale");
        w->clickAt(pixelOf(*w, c.at));
        EXPECT_EQ(w->nameLabel->text(), c.name) << c.name.toStdString();
        if (c.picked)
            EXPECT_EQ(w->tools->pickedObject(), &w->object(c.picked)) << c.picked;
        else
            EXPECT_EQ(w->tools->pickedObject(), nullptr);
    }
}

TEST_F(PickToolsTest, AReleaseOfTheLeftButtonOverTheViewerIsAClick) {
    // Shown, the window system delivers the mouse to the viewer's native surface.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QWindow* surface = w->GLSceneViewer1->surface();
    ASSERT_NE(surface, nullptr);
    const QPoint at = pixelOf(*w, kOnBlock);
    auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), surface->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(surface, &e);
    };
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(w->nameLabel->text(), QString("Блок"));
}

TEST_F(PickToolsTest, SliderFollowsThePickedPartAndFadesIt) {
    auto& plate = w->object("Plate");
    auto& block = w->object("Block");
    plate.setColorComponent(scene::MaterialColor::Diffuse, 3, 0.7f);
    w->clickAt(pixelOf(*w, kOnPlate));
    EXPECT_EQ(w->slider->value(), 30);
    EXPECT_EQ(plate.material().diffuse.a, 0.7f);

    // A part whose alpha gives the same slider value raises no change: its
    // alpha is not rounded to whole hundredths.
    block.setColorComponent(scene::MaterialColor::Diffuse, 3, 0.7001f);
    const int changes = w->sliderChanges;
    w->clickAt(pixelOf(*w, kOnBlock));
    EXPECT_EQ(w->sliderChanges, changes);
    EXPECT_EQ(block.material().diffuse.a, 0.7001f);

    // A new value is applied back to the newly picked part in whole hundredths.
    block.setColorComponent(scene::MaterialColor::Diffuse, 3, 0.456f);
    w->clickAt(pixelOf(*w, kOnBlock));
    EXPECT_EQ(w->slider->value(), 54);
    EXPECT_EQ(block.material().diffuse.a, 0.46f);

    // Fully transparent, the block is still drawn and still hides the plate.
    w->slider->setValue(100);
    EXPECT_EQ(block.material().diffuse.a, 0.0f);
    EXPECT_EQ(plate.material().diffuse.a, 0.7f);
    w->GLSceneViewer1->renderOnce();
    w->clickAt(pixelOf(*w, kPlateUnderBlock));
    EXPECT_EQ(w->tools->pickedObject(), &block);
    EXPECT_EQ(w->slider->value(), 100);

    // Over the background the slider stays and then fades nothing.
    w->clickAt(pixelOf(*w, kBackground));
    EXPECT_EQ(w->slider->value(), 100);
    w->slider->setValue(20);
    EXPECT_EQ(block.material().diffuse.a, 0.0f);
    EXPECT_EQ(plate.material().diffuse.a, 0.7f);
}

TEST_F(PickToolsTest, TwoClicksMeasureBetweenSurfacePointsInTheFrameOfScene) {
    // Slid: the points are held in the frame of `Scene`.
    w->Scene->setPosition({5, -7, 0});
    w->GLSceneViewer1->renderOnce();
    const glm::vec3 sceneOrigin(5, -7, 0);

    w->measureButton->click();
    EXPECT_EQ(w->tools->measureStep(), 1);
    EXPECT_FALSE(marker1().visible());

    // The background changes no step.
    w->clickAt(pixelOf(*w, kBackground));
    EXPECT_EQ(w->tools->measureStep(), 1);
    EXPECT_FALSE(marker1().visible());

    const QPoint first = pixelOf(*w, kOnCopy + sceneOrigin);
    w->clickAt(first);
    EXPECT_EQ(w->tools->measureStep(), 2);
    const glm::vec3 p1 = onPlane(*w, first, kPlateZ) - sceneOrigin;
    expectNear(point1(), p1, 1e-3f, "first point");
    EXPECT_EQ(w->tools->measurePoint1().w, 1.0f);
    EXPECT_TRUE(marker1().visible());
    EXPECT_EQ(glm::vec3(marker1().position()), point1());
    EXPECT_FALSE(marker2().visible());
    EXPECT_FALSE(line().visible());
    EXPECT_EQ(w->lengthLabel->text(), QString());

    const QPoint second = pixelOf(*w, kOnBlock + sceneOrigin);
    w->clickAt(second);
    EXPECT_EQ(w->tools->measureStep(), 0);
    const glm::vec3 p2 = onPlane(*w, second, kBlockZ) - sceneOrigin;
    expectNear(point2(), p2, 1e-3f, "second point");
    EXPECT_TRUE(marker2().visible());
    EXPECT_EQ(glm::vec3(marker2().position()), point2());
    ASSERT_TRUE(line().visible());
    EXPECT_EQ(line().nodes().at(0), w->tools->measurePoint1());
    EXPECT_EQ(line().nodes().at(1), w->tools->measurePoint2());
    EXPECT_NEAR(w->tools->measuredLength(), glm::distance(p1, p2), 2e-3f);
    EXPECT_EQ(w->lengthLabel->text(), formatLength(w->tools->measuredLength()));

    // Idle again: a click names the part and measures nothing.
    w->clickAt(first);
    EXPECT_EQ(w->tools->measureStep(), 0);
    EXPECT_EQ(point2(), glm::vec3(w->tools->measurePoint2()));
    expectNear(point2(), p2, 1e-3f, "second point kept");

    // A new measurement hides the markers and the line, and keeps the last length.
    const QString last = w->lengthLabel->text();
    w->measureButton->click();
    EXPECT_EQ(w->tools->measureStep(), 1);
    EXPECT_FALSE(marker1().visible());
    EXPECT_FALSE(marker2().visible());
    EXPECT_FALSE(line().visible());
    EXPECT_EQ(w->lengthLabel->text(), last);
}

// The window's two quads read from files that also hold facets with vertices
// that are not finite (binary: +inf and NaN; ASCII: numbers beyond single
// precision): those facets are dropped, and the parts are picked and measured.
TEST_F(PickToolsTest, PartsReadWithNonFiniteVerticesArePickedAndMeasured) {
    registerStlFormat();
    auto& block = w->object<scene::FreeForm>("Block");
    auto& plate = w->object<scene::FreeForm>("Plate");
    block.loadFromFile(TM_TEST_DATA_DIR "/quad-nonfinite-binary.stl");
    plate.loadFromFile(TM_TEST_DATA_DIR "/quad-nonfinite-ascii.stl");
    ASSERT_EQ(block.triangleCount(), 2u);
    ASSERT_EQ(plate.triangleCount(), 2u);
    w->GLSceneViewer1->renderOnce();

    w->clickAt(pixelOf(*w, kOnBlock));
    EXPECT_EQ(w->nameLabel->text(), QString("Блок"));
    w->measureButton->click();
    const QPoint first = pixelOf(*w, kOnPlate);
    w->clickAt(first);
    EXPECT_EQ(w->tools->pickedObject(), &plate);
    const QPoint second = pixelOf(*w, kPlateUnderBlock);
    w->clickAt(second);
    EXPECT_EQ(w->tools->pickedObject(), &block);
    ASSERT_EQ(w->tools->measureStep(), 0);
    const glm::vec3 p1 = onPlane(*w, first, kPlateZ);
    const glm::vec3 p2 = onPlane(*w, second, kBlockZ);
    expectNear(point1(), p1, 1e-3f, "first point");
    expectNear(point2(), p2, 1e-3f, "second point");
    EXPECT_NEAR(w->tools->measuredLength(), glm::distance(p1, p2), 2e-3f);
    EXPECT_EQ(w->lengthLabel->text(), formatLength(w->tools->measuredLength()));
}

// A red pixel of the last frame: a marker or the line drawn there.
bool redAt(PickToolsTest* t, QPoint p) {
    const QColor c = t->w->GLSceneViewer1->grabFrame().pixelColor(p);
    return c.red() > 100 && c.green() < 60 && c.blue() < 60;
}

// A visible marker is picked like any part drawn: it has no name, and a point
// taken on it lies on its surface. So the first point's marker, standing over
// that point, measures as far as its own radius when clicked again.
TEST_F(PickToolsTest, AClickOnAMarkerPicksItAndMeasuresToItsSurface) {
    const QPoint at = pixelOf(*w, kOnBlock);
    for (QLocale::Language language : {QLocale::Russian, QLocale::English}) {
        QLocale::setDefault(QLocale(language));
        w->measureButton->click();
        w->clickAt(at);
        ASSERT_EQ(w->tools->pickedObject(), &w->object("Block"));
        w->GLSceneViewer1->renderOnce();
        ASSERT_TRUE(redAt(this, at)); // the first marker covers the point
        w->nameLabel->setText("stale");
        w->clickAt(at);
        EXPECT_EQ(w->tools->pickedObject(), &marker1());
        EXPECT_EQ(w->nameLabel->text(), QString());
        EXPECT_EQ(w->slider->value(), 0); // the marker is opaque
        EXPECT_NEAR(glm::distance(point2(), glm::vec3(marker1().position())), 10.0f, 1e-3f);
        EXPECT_GT(point2().z, point1().z); // its side facing the camera
        EXPECT_NEAR(w->tools->measuredLength(), 10.0f, 1e-3f);
        EXPECT_EQ(w->lengthLabel->text(),
                  QString(language == QLocale::Russian ? "10,00 mm" : "10.00 mm"));
    }
    // The finished measurement's second marker is picked too.
    w->GLSceneViewer1->renderOnce();
    ASSERT_TRUE(redAt(this, at));
    w->clickAt(at);
    EXPECT_EQ(w->tools->pickedObject(), &marker2());
    EXPECT_EQ(w->tools->measureStep(), 0);
    EXPECT_TRUE(marker1().visible());
    EXPECT_TRUE(marker2().visible());
    EXPECT_TRUE(line().visible());
}

TEST_F(PickToolsTest, WhereTheRayMissesThePointIsTheDrawnSurfaceUnderTheCursor) {
    // The axes of `Scene` are drawn and picked, but have no ray test. The X axis
    // is dashed: look along it for a pixel that draws it.
    const QPoint onAxis = pixelOf(*w, {130, 0, 0});
    std::optional<QPoint> drawn;
    for (int dx = 0; dx < 4 && !drawn; ++dx) {
        const QPoint p(onAxis.x() + dx, onAxis.y());
        const auto hit = w->GLSceneViewer1->pick(p.x(), p.y());
        if (hit && hit->object == w->Scene)
            drawn = p;
    }
    ASSERT_TRUE(drawn.has_value());
    w->measureButton->click();
    w->clickAt(*drawn);
    EXPECT_EQ(w->tools->pickedObject(), w->Scene);
    ASSERT_EQ(w->tools->measureStep(), 2);
    // A pixel spans 1.3 units at this distance.
    expectNear(point1(), {onPlane(*w, *drawn, 0).x, 0, 0}, 1.5f, "point on the axis");
}

} // namespace
