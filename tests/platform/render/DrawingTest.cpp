// What a frame shows, read back from the viewer's framebuffer.
#include "tests/platform/render/RenderWorld.h"

#include "platform/scene/DummyCube.h"
#include "platform/scene/Lines.h"
#include "platform/scene/Sphere.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

namespace rendertest {
namespace {

// Builds a small scene in a fresh World, draws one frame and compares pixels read back from it.
// Expected colours come from litColour(), applied to the same material and light as the drawn
// part, or are written out where no lighting enters, as for lines and the background. The camera
// looks at the origin along Z, so the centre pixel shows whatever lies on that axis. Where parts
// overlap, the tests build the scene in both tree orders, because the picture must not depend on
// which part was added first.
constexpr int kWidth = 200;
constexpr int kHeight = 150;
constexpr int kCentreX = kWidth / 2;
constexpr int kCentreY = kHeight / 2;
// Software GL rounds colours a little differently from the formula in floats.
constexpr int kColourTolerance = 3;

// Test names from the cases' own names.
struct CaseName {
    // Works for any parameter type with a `name` member. GoogleTest makes the name part of the
    // test's name, so it must be unique within its suite and hold only letters, digits and
    // underscores.
    template <class Info> std::string operator()(const Info& testCase) const {
        return testCase.param.name;
    }
};
constexpr CaseName caseName;

// Makes a new viewer for each call, so nothing carries over from an earlier frame. A test that has
// to set up the viewer itself, like the one for the background colour, makes its own.
QImage drawOnce(World& world, int width = kWidth, int height = kHeight) {
    auto viewer = makeViewer(world, width, height);
    viewer->renderOnce();
    return viewer->grabFrame();
}

TEST(Drawing, EmptySceneIsTheBackgroundColour) {
    World world;
    const QImage image = drawOnce(world);
    ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
    for (int y : {0, kCentreY, kHeight - 1})
        for (int x : {0, kCentreX, kWidth - 1})
            EXPECT_EQ(pixel(image, x, y), kBackground) << x << ", " << y;
}

TEST(Drawing, BackgroundColourCanBeChanged) {
    World world;
    auto viewer = makeViewer(world);
    viewer->setBackgroundColor(QColor(10, 200, 30));
    viewer->renderOnce();
    EXPECT_EQ(pixel(viewer->grabFrame(), 3, 3), (Rgb{10, 200, 30}));
}

struct LightingCase {
    const char* name;
    glm::vec4 diffuse;
    glm::vec4 ambient;
    glm::vec4 emission;
    glm::vec3 lightInCamera; // the light's position in the camera's frame
    scene::BlendingMode blending;
};

class Lighting : public ::testing::TestWithParam<LightingCase> {};

TEST_P(Lighting, SquareFacingTheCameraFollowsTheLightingFormula) {
    const LightingCase& c = GetParam();
    World world;
    world.light->setPosition(c.lightInCamera);
    auto& square = addSquare(world.scene, "Square", 0.0f, 30.0f, c.diffuse);
    square.setColor(scene::MaterialColor::Ambient, c.ambient);
    square.setColor(scene::MaterialColor::Emission, c.emission);
    square.setBlending(c.blending);

    const QImage image = drawOnce(world);
    // The case places the light in the camera's frame, while litColour() works with world
    // positions, so the light is asked for its absolute one. The square lies at z = 0 and faces
    // +Z, hence the point and the normal passed below.
    const glm::vec3 light = glm::vec3(world.light->absolutePosition());
    const Rgb expected = toRgb(litColour(square.material(), {0, 0, 0}, {0, 0, 1}, light));
    const Rgb centre = pixel(image, kCentreX, kCentreY);
    EXPECT_LE(distance(centre, expected), kColourTolerance) << centre << " vs " << expected;
    // Nothing covers the corners.
    EXPECT_EQ(pixel(image, 0, 0), kBackground);
    // At distance 1000 a pixel spans about 0.66 units, so a half size of 30 reaches some 45 pixels
    // from the centre. The corners are 100 across and 75 down or up from it, well outside.
    EXPECT_EQ(pixel(image, kWidth - 1, kHeight - 1), kBackground);
}

const glm::vec4 kDefaultAmbient{0.2f, 0.2f, 0.2f, 1.0f};
const glm::vec4 kNoEmission{0.0f, 0.0f, 0.0f, 1.0f};

// The camera stands 1000 in front of the square. SlantedLight therefore takes 1000 off its z: in
// the world the light is at x = z = 1e6, exactly 45 degrees from the normal, where the diffuse
// factor is 0.707. LightBehind ends up at a negative world z, so its diffuse part is cut off at 0.
INSTANTIATE_TEST_SUITE_P(
    Drawing, Lighting,
    ::testing::Values(LightingCase{"LightOfTheWindows",
                                   {0.2f, 0.6f, 0.9f, 1.0f},
                                   kDefaultAmbient,
                                   kNoEmission,
                                   {100.0f, 0.0f, 100.0f},
                                   scene::BlendingMode::Opaque},
                      // Far off at 45 degrees: the diffuse part falls to cos 45.
                      LightingCase{"SlantedLight",
                                   {1.0f, 0.5f, 0.25f, 1.0f},
                                   {0.5f, 0.5f, 0.5f, 1.0f},
                                   kNoEmission,
                                   {1.0e6f, 0.0f, 1.0e6f - 1000.0f},
                                   scene::BlendingMode::Opaque},
                      // Lit from behind: only emission and the global ambient remain.
                      LightingCase{"LightBehind",
                                   {0.9f, 0.9f, 0.9f, 1.0f},
                                   {1.0f, 0.5f, 0.0f, 1.0f},
                                   {0.3f, 0.0f, 0.1f, 1.0f},
                                   {0.0f, 0.0f, -1.0e6f},
                                   scene::BlendingMode::Opaque},
                      // Blended but with alpha 1: no different from opaque.
                      LightingCase{"TransparencyAtAlphaOne",
                                   {0.2f, 0.6f, 0.9f, 1.0f},
                                   kDefaultAmbient,
                                   kNoEmission,
                                   {100.0f, 0.0f, 100.0f},
                                   scene::BlendingMode::Transparency}),
    caseName);

TEST(Drawing, BackFacesAreCulled) {
    // The visible square is the control: it shows that the same scene does draw something at the
    // centre, so the background in the other run is due to the facing alone.
    for (bool facingAway : {false, true}) {
        World world;
        addSquare(world.scene, "Square", 0.0f, 30.0f, {1.0f, 1.0f, 0.0f, 1.0f}, facingAway);
        const Rgb centre = pixel(drawOnce(world), kCentreX, kCentreY);
        if (facingAway)
            EXPECT_EQ(centre, kBackground);
        else
            EXPECT_NE(centre, kBackground);
    }
}

TEST(Drawing, HiddenObjectsAndTheirChildrenAreNotDrawn) {
    World world;
    auto& pivot = world.scene.addChild<scene::DummyCube>("Pivot");
    addSquare(pivot, "Square", 0.0f, 30.0f, {1.0f, 1.0f, 0.0f, 1.0f});
    // Only the parent is hidden; the square's own flag is left alone, so this checks that hiding
    // reaches down the tree.
    pivot.setVisible(false);
    EXPECT_EQ(pixel(drawOnce(world), kCentreX, kCentreY), kBackground);
}

TEST(Drawing, SphereIsDrawnWithItsRadiusAndSmoothNormals) {
    World world;
    auto& sphere = world.scene.addChild<scene::Sphere>("Marker", 20.0f);
    sphere.setColor(scene::MaterialColor::Diffuse, {1.0f, 0.0f, 0.0f, 1.0f});
    const QImage image = drawOnce(world);
    // One pixel spans 2 * 25.4 / 384 / 200 units per unit of distance.
    const float pixelsPerUnit = 1.0f / (2.0f * 25.4f / 384.0f / 200.0f * 1000.0f);
    // One pixel spans 0.661 units at distance 1000, so a radius of 20 is 30.2 pixels, cut to 30.
    // The edge is probed 3 pixels inside and 3 outside, at x = 127 and 133, which leaves room for
    // rounding.
    const int radiusPixels = static_cast<int>(20.0f * pixelsPerUnit);
    EXPECT_NE(pixel(image, kCentreX + radiusPixels - 3, kCentreY), kBackground);
    EXPECT_EQ(pixel(image, kCentreX + radiusPixels + 3, kCentreY), kBackground);
    // The middle faces the camera and light; the rim turns away and darkens.
    const Rgb middle = pixel(image, kCentreX, kCentreY);
    // Taken 28 pixels from the centre, where the surface has turned about 68 degrees from the
    // camera. With one normal for the whole sphere the rim would be as bright as the middle.
    const Rgb rim = pixel(image, kCentreX - radiusPixels + 2, kCentreY);
    EXPECT_GT(middle.r, 200);
    EXPECT_LT(rim.r, middle.r - 40);
    // The diffuse colour has no green, so only the ambient part shows there: 0.04 x 255 = 10.2,
    // stored as 10.
    EXPECT_EQ(middle.g, 10); // global ambient 0.2 x material ambient 0.2
}

// Pixels of one row left or right of the centre.
std::vector<Rgb> rowFrom(const QImage& image, int y, int fromX, int step, int count) {
    std::vector<Rgb> row;
    for (int i = 0; i < count; ++i)
        row.push_back(pixel(image, fromX + i * step, y));
    return row;
}

// Lengths of the runs of `colour` in `line`, the ones cut by its ends left out.
std::vector<int> innerRuns(const std::vector<Rgb>& line, const Rgb& colour) {
    std::vector<int> runs;
    int run = 0;
    // Runs at the ends may be cut short and would spoil a check of exact lengths. With R for the
    // colour and b for another, "RRbbRRbbR" gives just {2}: the first run touches the start, and
    // the last is never followed by a pixel that would close it.
    bool touchedStart = true;
    for (const Rgb& p : line) {
        if (p == colour) {
            ++run;
        } else {
            if (run > 0 && !touchedStart)
                runs.push_back(run);
            run = 0;
            touchedStart = false;
        }
    }
    return runs;
}

// The row (or column) nearest the centre that holds the most pixels of a colour.
int busiestLine(const QImage& image, const Rgb& colour, bool rows) {
    int best = -1, bestCount = 0;
    const int centre = rows ? kCentreY : kCentreX;
    // Rounding decides which pixel line a centred axis falls on, so three lines to each side are
    // tried as well. On a tie the lowest index stays, and -1 comes back if the colour is in none
    // of the seven.
    for (int at = centre - 3; at <= centre + 3; ++at) {
        int count = 0;
        for (int i = 0; i < (rows ? kWidth : kHeight); ++i)
            count += (rows ? pixel(image, i, at) : pixel(image, at, i)) == colour;
        if (count > bestCount) {
            best = at;
            bestCount = count;
        }
    }
    return best;
}

struct AxisCase {
    const char* name;
    bool horizontal;     // X runs along a row, Y along a column
    int towardsPositive; // +1: the positive half lies right / up on screen
    Rgb positive;
    Rgb negative;
};

class Axes : public ::testing::TestWithParam<AxisCase> {};

TEST_P(Axes, AreDashedLinesInTheirColoursOnEachSide) {
    const AxisCase& c = GetParam();
    World world;
    world.scene.addChild<scene::DummyCube>("Scene").setShowAxes(true);
    const QImage image = drawOnce(world);

    const int line = busiestLine(image, c.positive, c.horizontal);
    ASSERT_GE(line, 0) << "no axis pixels found";
    // 96 pixels along a row, 71 along a column. Starting 3 pixels from the centre, where the axes
    // meet, the walks cover x = 103 to 198 and 97 to 2, or y = 72 to 2 and 78 to 148, so they stay
    // inside the image.
    const int length = (c.horizontal ? kWidth : kHeight) / 2 - 4;
    auto half = [&](int sign) {
        // Screen rows grow downwards, so "up" means decreasing y.
        const int step = c.horizontal ? sign : -sign;
        const int from = (c.horizontal ? kCentreX : kCentreY) + 3 * step;
        if (c.horizontal)
            return rowFrom(image, line, from, step, length);
        std::vector<Rgb> column;
        for (int i = 0; i < length; ++i)
            column.push_back(pixel(image, line, from + i * step));
        return column;
    };
    const auto positiveSide = half(c.towardsPositive);
    const auto negativeSide = half(-c.towardsPositive);
    // Both halves get the same checks with the colours swapped, so a half drawn in the wrong
    // colour fails too.
    for (const auto& [side, colour, other] : {std::tuple{&positiveSide, c.positive, c.negative},
                                              std::tuple{&negativeSide, c.negative, c.positive}}) {
        for (const Rgb& p : *side) {
            EXPECT_TRUE(p == colour || p == kBackground) << p;
            EXPECT_NE(p, other);
        }
        // Stipple 0xCCCC: two pixels drawn, two left out, all along the axis.
        const auto dashes = innerRuns(*side, colour);
        const auto gaps = innerRuns(*side, kBackground);
        // The shorter walk of 71 pixels holds about 17 periods of four, so ten whole runs are
        // within reach. Asking for them keeps the length checks below from passing on an empty
        // list.
        EXPECT_GE(dashes.size(), 10u);
        EXPECT_GE(gaps.size(), 10u);
        for (int run : dashes)
            EXPECT_EQ(run, 2);
        for (int run : gaps)
            EXPECT_EQ(run, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Drawing, Axes,
                         ::testing::Values(AxisCase{"X", true, +1, {255, 0, 0}, {128, 0, 0}},
                                           AxisCase{"Y", false, +1, {0, 255, 0}, {0, 128, 0}}),
                         caseName);

TEST(Drawing, AxesAreOnePixelWide) {
    World world;
    world.scene.addChild<scene::DummyCube>("Scene").setShowAxes(true);
    const QImage image = drawOnce(world);
    const Rgb red{255, 0, 0};
    int rowsWithRed = 0;
    // Looks only to the right of the centre, where the positive half of X is drawn. The break
    // counts a row once, however many dashes it holds.
    for (int y = 0; y < kHeight; ++y)
        for (int x = kCentreX + 3; x < kWidth; ++x)
            if (pixel(image, x, y) == red) {
                ++rowsWithRed;
                break;
            }
    EXPECT_EQ(rowsWithRed, 1);
}

TEST(Drawing, AxesOffWhenNotAsked) {
    World world;
    world.scene.addChild<scene::DummyCube>("Scene");
    const QImage image = drawOnce(world);
    for (int x = 0; x < kWidth; ++x)
        for (int y = kCentreY - 2; y <= kCentreY + 2; ++y)
            ASSERT_EQ(pixel(image, x, y), kBackground);
}

TEST(Drawing, LinesHaveTheirWidthAndColour) {
    for (float width : {1.0f, 3.0f, 5.0f}) {
        World world;
        auto& line = world.scene.addChild<scene::Lines>("O_L");
        // The view is about 132 units wide at this distance, so nodes at -1000 and 1000 put both
        // ends far outside it and the line must fill the whole row.
        line.addNode({-1000.0f, 0.0f, 0.0f, 1.0f});
        line.addNode({1000.0f, 0.0f, 0.0f, 1.0f});
        line.setLineColor({1.0f, 0.0f, 0.0f, 1.0f});
        line.setLineWidth(width);
        const QImage image = drawOnce(world);
        int thickness = 0;
        // Counts the red pixels of a single column, which for a horizontal line is its thickness.
        for (int y = 0; y < kHeight; ++y)
            thickness += pixel(image, kCentreX + 10, y) == Rgb{255, 0, 0};
        EXPECT_EQ(thickness, static_cast<int>(width)) << "width " << width;
        // Solid, not stippled, across the whole view.
        const int row = busiestLine(image, {255, 0, 0}, true);
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(pixel(image, x, row), (Rgb{255, 0, 0})) << x;
    }
}

// A faded square in front of an opaque one of another colour.
struct BlendCase {
    const char* name;
    bool fadedFirstInTree;
};

class Blending : public ::testing::TestWithParam<BlendCase> {};

TEST_P(Blending, FadedPartShowsWhatLiesBehindIt) {
    World world;
    const glm::vec4 red{1.0f, 0.0f, 0.0f, 0.3f}, green{0.0f, 1.0f, 0.0f, 1.0f};
    // Kept as a lambda so that the faded square can be added before or after the opaque one. It is
    // at z = 100, nearer the camera, in both cases; only its place in the tree changes.
    auto addFaded = [&] {
        auto& f = addSquare(world.scene, "Faded", 100.0f, 30.0f, red);
        f.setBlending(scene::BlendingMode::Transparency);
        return &f;
    };
    scene::FreeForm* faded = GetParam().fadedFirstInTree ? addFaded() : nullptr;
    auto& opaque = addSquare(world.scene, "Opaque", 0.0f, 60.0f, green);
    if (!faded)
        faded = addFaded();

    const QImage image = drawOnce(world);
    const glm::vec3 light = glm::vec3(world.light->absolutePosition());
    const glm::vec3 front = litColour(faded->material(), {0, 0, 100}, {0, 0, 1}, light);
    const glm::vec3 back = litColour(opaque.material(), {0, 0, 0}, {0, 0, 1}, light);
    // Alpha 0.3 takes three tenths of the front colour and seven of what is behind. Drawn before
    // the green square, the faded one would have only the background to mix with, so the case with
    // it first in the tree fails if parts are drawn in tree order.
    const Rgb expected = toRgb(0.3f * front + 0.7f * back);
    const Rgb centre = pixel(image, kCentreX, kCentreY);
    EXPECT_LE(distance(centre, expected), kColourTolerance) << centre << " vs " << expected;
}

INSTANTIATE_TEST_SUITE_P(Drawing, Blending,
                         ::testing::Values(BlendCase{"FadedFirstInTree", true},
                                           BlendCase{"FadedLastInTree", false}),
                         caseName);

TEST(Drawing, FadedPartsBlendFarToNear) {
    for (bool nearFirstInTree : {true, false}) {
        World world;
        auto add = [&](const char* name, float z, const glm::vec4& colour) {
            auto& f = addSquare(world.scene, name, z, 30.0f, colour);
            f.setBlending(scene::BlendingMode::Transparency);
            f.setColor(scene::MaterialColor::Ambient, {0, 0, 0, 1});
            f.setColor(scene::MaterialColor::Emission, glm::vec4(glm::vec3(colour), 1.0f));
            // The alpha has to stay in the diffuse colour: the emission above is given alpha 1,
            // yet the expected mix is half and half, so the blend factor is taken from here.
            f.setColor(scene::MaterialColor::Diffuse, {0, 0, 0, colour.a});
        };
        // Emission only, so the colours are exact: red half over blue half over the background.
        if (nearFirstInTree)
            add("Near", 100.0f, {1, 0, 0, 0.5f});
        add("Far", 0.0f, {0, 0, 1, 0.5f});
        if (!nearFirstInTree)
            add("Near", 100.0f, {1, 0, 0, 0.5f});
        const glm::vec3 background{35 / 255.0f, 35 / 255.0f, 65 / 255.0f};
        // Comes to about (136, 9, 80). Blended in the opposite order, the blue would end up on top
        // at about (73, 9, 144), far beyond the tolerance.
        const glm::vec3 expected =
            0.5f * glm::vec3(1, 0, 0) + 0.5f * (0.5f * glm::vec3(0, 0, 1) + 0.5f * background);
        const Rgb centre = pixel(drawOnce(world), kCentreX, kCentreY);
        EXPECT_LE(distance(centre, toRgb(expected)), kColourTolerance)
            << centre << " near first in tree: " << nearFirstInTree;
    }
}

// The windows set every part to blend; the user fades one. A faded housing
// shows the part inside it even where that part's centre is nearer the eye.
TEST(Drawing, FadedHousingShowsThePartInside) {
    for (float innerAlpha : {1.0f, 0.5f}) {
        World world;
        // The housing's front face is at z = 50 and the inner box's at z = 20, but the inner
        // centre, at z = 10, is nearer the camera than the housing's at 0. Sorting by centre alone
        // would draw the housing first, although its front lies before the inner part.
        auto& housing = addBox(world.scene, "Housing", {0, 0, 0}, 50.0f, {0.0f, 0.0f, 1.0f, 0.3f});
        auto& inner =
            addBox(world.scene, "Inner", {0, 0, 10}, 10.0f, {1.0f, 1.0f, 0.0f, innerAlpha});
        housing.setBlending(scene::BlendingMode::Transparency);
        inner.setBlending(scene::BlendingMode::Transparency);

        const glm::vec3 light = glm::vec3(world.light->absolutePosition());
        const glm::vec3 front = litColour(housing.material(), {0, 0, 50}, {0, 0, 1}, light);
        const glm::vec3 inside = litColour(inner.material(), {0, 0, 20}, {0, 0, 1}, light);
        const Rgb centre = pixel(drawOnce(world), kCentreX, kCentreY);
        // An opaque inner part gives an exact sum, as for the two squares above. When both are
        // faded only a lower limit is checked: the housing is blue, so strong red and green can
        // only come from the yellow box.
        if (innerAlpha == 1.0f) {
            const Rgb expected = toRgb(0.3f * front + 0.7f * inside);
            EXPECT_LE(distance(centre, expected), kColourTolerance) << centre << " vs " << expected;
        } else {
            // Both faded: the inner part is sorted after the housing but must
            // still show through it.
            EXPECT_GT(centre.r, 100) << centre;
            EXPECT_GT(centre.g, 100) << centre;
        }
    }
}

TEST(Drawing, FullyFadedPartHidesNothing) {
    World world;
    auto& faded = addSquare(world.scene, "Faded", 100.0f, 30.0f, {1, 0, 0, 0.0f});
    // With alpha 0 the front square adds nothing, so the expected colour is that of the square
    // behind, unmixed. If the invisible one still hid what is behind it by depth, the centre would
    // show the background instead.
    faded.setBlending(scene::BlendingMode::Transparency);
    auto& behind = addSquare(world.scene, "Behind", 0.0f, 30.0f, {0, 0, 1, 1.0f});
    behind.setBlending(scene::BlendingMode::Transparency);
    const glm::vec3 light = glm::vec3(world.light->absolutePosition());
    const Rgb expected = toRgb(litColour(behind.material(), {0, 0, 0}, {0, 0, 1}, light));
    EXPECT_LE(distance(pixel(drawOnce(world), kCentreX, kCentreY), expected), kColourTolerance);
}

// Parts a few millimetres apart must not fight over depth at the distances the
// windows' cameras stand at.
struct DepthCase {
    const char* name;
    float cameraDistance;
    float gap;
};

class DepthPrecision : public ::testing::TestWithParam<DepthCase> {};

TEST_P(DepthPrecision, NearerPartWinsEverywhere) {
    const auto [name, cameraDistance, gap] = GetParam();
    // If both parts landed on the same depth value, the drawing order would decide which one
    // shows, and a single order could pass by luck.
    for (bool nearerFirst : {true, false}) {
        World world({0.0f, 0.0f, cameraDistance});
        const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
        // The view reaches about 0.066 of the distance to each side of the centre, so a half size
        // of 0.1 makes both squares fill the image at any camera distance, and every sampled pixel
        // tests the depth.
        const float half = cameraDistance * 0.1f;
        if (nearerFirst)
            addSquare(world.scene, "Near", 0.0f, half, red);
        addSquare(world.scene, "Far", -gap, half, blue);
        if (!nearerFirst)
            addSquare(world.scene, "Near", 0.0f, half, red);
        const QImage image = drawOnce(world);
        int blueSeen = 0;
        // Samples every second pixel both ways, 100 x 75 = 7500 of them. The margin of 100 counts
        // only pixels that are clearly blue, so the small ambient part in the red square's blue
        // channel doesn't matter.
        for (int y = 0; y < kHeight; y += 2)
            for (int x = 0; x < kWidth; x += 2)
                blueSeen += pixel(image, x, y).b > pixel(image, x, y).r + 100;
        EXPECT_EQ(blueSeen, 0) << "near first: " << nearerFirst;
    }
}

// The last distance is the length of the vector named beside it: the root of 22,000,000 is about
// 4690, rounded up to 4700.
INSTANTIATE_TEST_SUITE_P(Drawing, DepthPrecision,
                         ::testing::Values(DepthCase{"HalfMillimetreAtOneMetre", 1000.0f, 0.5f},
                                           DepthCase{"TwoMillimetresAtOneMetre", 1000.0f, 2.0f},
                                           // the farthest window camera: (3000, 3000, 2000)
                                           DepthCase{"ThreeMillimetresAt4700", 4700.0f, 3.0f}),
                         caseName);

} // namespace
} // namespace rendertest
