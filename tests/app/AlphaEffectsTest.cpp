/*
 * Checks the alpha effects from the arithmetic up: first the multiplication table, rounding and
 * angles, then single frames drawn into pictures in memory, then whole effects on a real window.
 * The picture tests prepare a painter on one picture and render into a fresh one, because a frame
 * multiplies the pixels it is given and would otherwise work on already darkened ones. The window
 * tests take their time from a hooked clock, and usually hold back the frame steps too, so a test
 * decides the elapsed time of a step and runs it by hand.
 */
#include "app/AlphaEffects.h"

#include "platform/timing/WindowTimer.h"
#include "tests/support/QtEnvironment.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <vector>

namespace {

using namespace app;

// A picture in memory: every pixel starts at the given colour, opaque.
class Picture {
public:
    // A pixel is four bytes in the order blue, green, red, alpha. The default colour is the one
    // TargetWindow gives its window, QColor(50, 100, 200).
    Picture(int width, int height, std::uint8_t blue = 200, std::uint8_t green = 100,
            std::uint8_t red = 50)
        : m_width(width), m_height(height), m_bytes(static_cast<std::size_t>(width) * height * 4) {
        for (std::size_t i = 0; i < m_bytes.size(); i += 4) {
            m_bytes[i] = blue;
            m_bytes[i + 1] = green;
            m_bytes[i + 2] = red;
            m_bytes[i + 3] = 255;
        }
    }
    // Points into m_bytes, so what is drawn through the view changes this picture, and the view
    // must not outlive it. Rows follow each other without padding, hence a stride of width * 4.
    AlphaPicture view() { return {m_bytes.data(), m_width, m_height, m_width * 4}; }
    // No range check: x and y must lie inside the picture. In a picture 30 wide, (2, 1) is pixel
    // 32 and starts at byte 128.
    const std::uint8_t* pixel(int x, int y) const {
        return m_bytes.data() + (static_cast<std::size_t>(y) * m_width + x) * 4;
    }
    int alpha(int x, int y) const { return pixel(x, y)[3]; }

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_bytes;
};

// The alpha of each column (or row) of a picture whose lines are uniform.
std::vector<int> lineAlphas(const Picture& picture, int width, int height, bool columns) {
    std::vector<int> alphas;
    const int lines = columns ? width : height;
    const int across = columns ? height : width;
    for (int l = 0; l < lines; ++l) {
        const int a = columns ? picture.alpha(l, 0) : picture.alpha(0, l);
        // Pixels across a line must all match its first one, otherwise a single number could not
        // stand for the line. EXPECT is used because ASSERT needs a function that returns void.
        for (int k = 1; k < across; ++k)
            EXPECT_EQ(columns ? picture.alpha(l, k) : picture.alpha(k, l), a) << "line " << l;
        alphas.push_back(a);
    }
    return alphas;
}

// n copies of a, for writing expected lines.
std::vector<int> run(int n, int a) {
    // The parentheses matter: braces would make a vector of the two numbers n and a.
    return std::vector<int>(static_cast<std::size_t>(n), a);
}

// Joins stretches of lines, so an expected picture reads from its first line to its last. The left
// side is taken by value and can be extended without changing the caller's vector.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The eight lines of a soft edge: entry k, counted from 1, is 255 * k / 8 with halves rounded to
// even. So 31.875 gives 32, 127.5 gives 128 and 159.375 gives 159.
const std::vector<int> kRampUp{32, 64, 96, 128, 159, 191, 223, 255};
// The same steps going down. Each ramp includes the level it arrives at but not the one it leaves,
// so this one begins at 223 and ends with 0.
const std::vector<int> kRampDown{223, 191, 159, 128, 96, 64, 32, 0};

// ---- Tables and numbers --------------------------------------------------------

TEST(AlphaTable, MultipliesAColourByAnAlphaInEighthsOfABit) {
    // The products are a * v / 256 with the fraction dropped: 200 x 100 is 20000 / 256 = 78.125,
    // so 78, and 15 x 17 is 255 / 256, so 0. Dividing by 256 rather than 255 is why 255 x 255
    // gives 254.
    struct Case {
        int a, v, product;
    } const cases[] = {{0, 0, 0},       {0, 255, 0}, {255, 0, 0}, {255, 255, 254}, {255, 1, 0},
                       {128, 255, 127}, {128, 2, 1}, {16, 16, 1}, {15, 17, 0},     {200, 100, 78}};
    for (const Case& c : cases)
        EXPECT_EQ(AlphaTable[c.a][c.v], c.product) << c.a << " x " << c.v;

    // 255 * v / 256 falls short of v by less than one, so dropping the fraction gives v - 1. Zero
    // is left out because it stays 0.
    for (int v = 1; v < 256; ++v) {
        EXPECT_EQ(AlphaTable[0][v], 0);
        EXPECT_EQ(AlphaTable[255][v], v - 1) << "opaque still loses a little";
    }
    // ASSERT stops at the first mismatch; a wrong table could otherwise report tens of thousands
    // of failures.
    for (int a = 0; a < 256; ++a)
        for (int v = 0; v < 256; ++v)
            ASSERT_EQ(AlphaTable[a][v], AlphaTable[v][a]) << "symmetric at " << a << ", " << v;
}

TEST(AlphaFXRound, RoundsHalvesToEven) {
    // Values such as 2.5 and 127.5 are exact in binary, so they are true halves and test the tie
    // rule. 0.4999 and 2.5001 lie just beside a half and must go to the nearer number.
    struct Case {
        long double value;
        int rounded;
    } const cases[] = {{0.5L, 0},  {1.5L, 2},   {2.5L, 2},     {127.5L, 128}, {179.5L, 180},
                       {-0.5L, 0}, {-1.5L, -2}, {31.875L, 32}, {0.4999L, 0},  {2.5001L, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(AlphaFXRound(c.value), c.rounded) << static_cast<double>(c.value);
}

TEST(FrameParams, RunFromStartToEndWithTheElapsedTime) {
    // The fields are X, Y, Angle and Alpha, each scaled on its own. After 1 of 500 ms, X is 1000 /
    // 500 = 2, while Angle is 359 / 500 = 0.718 and rounds to 1.
    AlphaFXRanges ranges;
    ranges.end = {1000, 500, 359, 255};
    struct Case {
        long long elapsed;
        int duration;
        AlphaFXParams params;
    } const cases[] = {
        {0, 500, {0, 0, 0, 0}},           {1, 500, {2, 1, 1, 1}},
        {250, 500, {500, 250, 180, 128}}, // 179.5 and 127.5 go to the even neighbour
        {499, 500, {998, 499, 358, 254}}, {500, 500, {1000, 500, 359, 255}},
        {0, 0, {1000, 500, 359, 255}}, // no time to share: the end at once
        {5, -10, {1000, 500, 359, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameParams(ranges, c.elapsed, c.duration), c.params)
            << c.elapsed << " of " << c.duration;

    // Rounded after the start is added: an odd start moves which way a half goes.
    ranges.start = {1, 0, 0, 0};
    // Here X is 1 + 1 * 1 / 2 = 1.5, which rounds to 2. Rounding the half first would give 0, and
    // adding the start would then give 1.
    ranges.end = {2, 0, 0, 0};
    EXPECT_EQ(FrameParams(ranges, 1, 2).X, 2);
}

TEST(BuildAngleTable, HoldsWholeDegreesOfTheQuarterAroundTheCentre) {
    // The side is half the longer dimension, rounded down, plus one for the centre itself: 934 / 2
    // + 1 = 468, 30 / 2 + 1 = 16 and 11 / 2 + 1 = 6.
    EXPECT_EQ(BuildAngleTable(934, 567).side(), 468);
    EXPECT_EQ(BuildAngleTable(10, 30).side(), 16);
    EXPECT_EQ(BuildAngleTable(11, 11).side(), 6);

    const AngleTable table = BuildAngleTable(40, 40);
    // An entry is the arctangent of j / i in whole degrees: T[2][1] is 26.57, so 27, and T[1][2]
    // is 63.43, so 63. Entries on the axes are 0, even T[0][7], which points straight along the j
    // axis; PixelAngle has to give pixels on the axes their quarter angles.
    struct Case {
        int i, j, degrees;
    } const cases[] = {{0, 0, 0},  {0, 7, 0},  {7, 0, 0},  {1, 1, 45},   {2, 1, 27},
                       {1, 2, 63}, {4, 1, 14}, {1, 4, 76}, {20, 20, 45}, {1, 20, 87}};
    for (const Case& c : cases)
        EXPECT_EQ(table.at(c.i, c.j), c.degrees) << "T[" << c.i << "][" << c.j << "]";

    // The whole table of the main window, against the arctangent in extended
    // precision.
    const AngleTable main = BuildAngleTable(934, 567);
    // Both loops start at 1, since i = 0 would divide by zero and the axis entries are 0 by
    // convention. The division by two pi turns radians into degrees.
    for (int i = 1; i < main.side(); ++i)
        for (int j = 1; j < main.side(); ++j)
            ASSERT_EQ(main.at(i, j), AlphaFXRound(std::atan(static_cast<long double>(j) / i) * 360 /
                                                  6.283185307179586477L))
                << "T[" << i << "][" << j << "]";
}

TEST(PixelAngle, CountsCounterClockwiseFromTheRightLessTheStart) {
    // 11 x 11: the centre is (5, 5).
    const AngleTable table = BuildAngleTable(11, 11);
    // Each quarter adds its own base to an angle from the table. (4, 1) lies one left of the
    // centre and four above it: 90 + 14 = 104. (6, 9) lies one right and four below: 270 + 14 =
    // 284. The start is then subtracted and a negative result wraps, so 0 less 90 becomes 270.
    struct Case {
        int x, y, start, theta;
    } const cases[] = {
        // the quarter points, then the centre, which counts with the lower right quarter
        {9, 5, 0, 0},
        {9, 1, 0, 45},
        {5, 1, 0, 90},
        {1, 1, 0, 135},
        {1, 5, 0, 180},
        {1, 9, 0, 225},
        {5, 9, 0, 270},
        {9, 9, 0, 315},
        {5, 5, 0, 270},
        // between them
        {9, 4, 0, 14},
        {4, 1, 0, 104},
        {1, 6, 0, 194},
        {6, 9, 0, 284},
        {6, 4, 0, 45},
        {4, 4, 0, 135},
        {4, 6, 0, 225},
        {6, 6, 0, 315},
        // with a start angle
        {9, 5, 90, 270},
        {5, 1, 90, 0},
        {1, 5, 90, 90},
        {5, 9, 90, 180},
        {9, 5, 180, 180},
        {1, 5, 180, 0},
        {5, 9, 270, 0},
        {9, 5, 270, 90},
        {5, 5, 270, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelAngle(table, 11, 11, c.x, c.y, c.start), c.theta)
            << "(" << c.x << ", " << c.y << ") from " << c.start;

    // Even sizes: the centre is width div 2, height div 2.
    const AngleTable even = BuildAngleTable(10, 6);
    // In a 10 x 6 picture the centre is pixel (5, 3), which gets 270 just as (5, 5) does in the 11
    // x 11 one.
    EXPECT_EQ(PixelAngle(even, 10, 6, 5, 3, 0), 270);
    EXPECT_EQ(PixelAngle(even, 10, 6, 9, 3, 0), 0);
    EXPECT_EQ(PixelAngle(even, 10, 6, 0, 3, 0), 180);
    EXPECT_EQ(PixelAngle(even, 10, 6, 5, 0, 0), 90);

    // Just below the centre line, far right: arctan rounds up to a full 90
    // degrees and the angle reaches 360; a start of 90 brings it back.
    const AngleTable wide = BuildAngleTable(300, 11);
    // The centre is (150, 5), so the pixel lies 120 right and 1 down. Its arctangent is 89.52
    // degrees, rounded to 90, and 270 + 90 = 360. Code that uses the angle must therefore accept 0
    // to 360 inclusive, not only up to 359.
    EXPECT_EQ(PixelAngle(wide, 300, 11, 270, 6, 0), 360);
    EXPECT_EQ(PixelAngle(wide, 300, 11, 270, 6, 90), 270);
}

// ---- Radar ---------------------------------------------------------------------

TEST(DrawRadar, FadesBehindTheBeamWithASoftSeamAtTheStart) {
    // One pass with FadeOut: before the beam 255, after it 0.
    const int d = 255;
    // d is the level ahead of the beam and e the level the beam leaves behind it.
    const int e = 0;
    const int phi = 180;
    // Behind the beam alpha rises by 31 a degree, from 31 at 173 to 7 * 31 = 217 at 179. Around
    // the start it changes by 32 a degree about the middle value 127: 95 at 1 degree, 159 at 359.
    // Theta 360 must match theta 0, since both name the start direction.
    struct Case {
        int theta, alpha;
    } const cases[] = {
        // behind the beam: transparent, then the 7 degrees just behind it rising
        {100, 0},
        {172, 0},
        {173, 31},
        {174, 62},
        {175, 93},
        {176, 124},
        {177, 155},
        {178, 186},
        {179, 217},
        // the beam and ahead of it: opaque
        {180, 255},
        {184, 255},
        {188, 255},
        {189, 255},
        {300, 255},
        // the seam at the start direction
        {0, 127},
        {1, 95},
        {2, 63},
        {3, 31},
        {4, 0},
        {355, 255},
        {356, 255},
        {357, 223},
        {358, 191},
        {359, 159},
        {360, 127},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlphaFXPainter::radarAlpha(c.theta, phi, d, e), c.alpha) << "theta " << c.theta;

    // The seam waits until the beam is 8 degrees away from the start.
    EXPECT_EQ(AlphaFXPainter::radarAlpha(0, 8, d, e), 0);
    // With the beam at 8, degree 1 is 7 degrees behind it and gets 31 from the beam's own ramp,
    // not from the seam. The two halves of the seam depend on the beam separately: the half after
    // the start is there from a beam of 9, and the half before 360 is gone once the beam reaches
    // 352.
    EXPECT_EQ(AlphaFXPainter::radarAlpha(1, 8, d, e), 31);
    EXPECT_EQ(AlphaFXPainter::radarAlpha(0, 9, d, e), 127);
    EXPECT_EQ(AlphaFXPainter::radarAlpha(357, 352, d, e), 255);
    EXPECT_EQ(AlphaFXPainter::radarAlpha(357, 351, d, e), 223);
    // Coming into view the levels swap: the seam climbs from d = 0.
    EXPECT_EQ(AlphaFXPainter::radarAlpha(0, 180, 0, 255), 124);
    // The soft ramp lies on the side with the lower level. Fading out, that is behind the beam;
    // here the lower level is ahead, so 179 is fully opaque and 181 has 217.
    EXPECT_EQ(AlphaFXPainter::radarAlpha(179, 180, 0, 255), 255);
    EXPECT_EQ(AlphaFXPainter::radarAlpha(181, 180, 0, 255), 217);
}

TEST(DrawRadar, EachVariantStartsFromItsDirectionAndTurnsItsWay) {
    // Beam half way round (Angle 180): which of the four axis pixels is at the
    // seam (127), behind the beam (0), under it or still ahead (255).
    struct Case {
        // Counter-clockwise from 0, the upper pixel is at 90 degrees and already passed, the left
        // one at 180 is under the beam and the lower one at 270 is still ahead. Clockwise, the
        // upper and lower pixels change places.
        TAlphaFXEffect effect;
        int right, up, left, down;
    } const cases[] = {
        {afxRadarCounterClockwise0, 127, 0, 255, 255},
        {afxRadarCounterClockwise90, 255, 127, 0, 255},
        {afxRadarCounterClockwise180, 255, 255, 127, 0},
        {afxRadarCounterClockwise270, 0, 255, 255, 127},
        {afxRadarClockwise0, 127, 255, 255, 0},
        {afxRadarClockwise90, 0, 127, 255, 255},
        {afxRadarClockwise180, 255, 0, 127, 255},
        {afxRadarClockwise270, 255, 255, 0, 127},
    };
    for (const Case& c : cases) {
        // With an odd size the centre is (20, 20), so the four pixels read below lie exactly on
        // the axes.
        Picture picture(41, 41);
        AlphaFXPainter painter(41, 41, c.effect, 1, {}, true);
        painter.PrepareEffect(picture.view());
        Picture frame(41, 41);
        painter.RenderFrame(frame.view(), 0, 0, 180, 0);
        const int effect = c.effect;
        EXPECT_EQ(frame.alpha(40, 20), c.right) << "effect " << effect;
        EXPECT_EQ(frame.alpha(20, 0), c.up) << "effect " << effect;
        EXPECT_EQ(frame.alpha(0, 20), c.left) << "effect " << effect;
        EXPECT_EQ(frame.alpha(20, 40), c.down) << "effect " << effect;
        // Relies on the eight radars having consecutive values, four directions for each way of
        // turning. afxRadarClockwise90 is 5 past the first: 5 % 4 * 90 = 90.
        EXPECT_EQ(painter.radarStart(), (effect - afxRadarCounterClockwise0) % 4 * 90);
        EXPECT_EQ(painter.clockwise(), effect >= afxRadarClockwise0);
    }
}

TEST(DrawRadar, EveryPixelFollowsItsAngleAndIsPremultiplied) {
    const int w = 37;
    const int h = 23;
    struct Case {
        TAlphaFXEffect effect;
        int passes;
        bool fadeOut;
        int angle;
    } const cases[] = {
        {afxRadarCounterClockwise0, 1, true, 0},   {afxRadarCounterClockwise0, 1, true, 359},
        {afxRadarCounterClockwise90, 1, true, 47}, {afxRadarClockwise180, 1, true, 200},
        {afxRadarClockwise270, 1, false, 90},      {afxRadarCounterClockwise270, 3, true, 400},
        {afxRadarClockwise0, 3, false, 1079},      {afxRadarClockwise90, 2, false, 360},
    };
    for (const Case& c : cases) {
        Picture first(w, h);
        AlphaFXPainter painter(w, h, c.effect, c.passes, {}, c.fadeOut);
        painter.PrepareEffect(first.view());
        // Three different channel values, so that a mix-up of channels would show in the products.
        Picture frame(w, h, 90, 160, 240);
        painter.RenderFrame(frame.view(), 0, 0, c.angle, 0);

        // Angle counts on through the passes. 400 of three passes is pass 1 with the beam at 40: d
        // = 85 and e = 170, which fading out turns into 170 and 85.
        const int pass = c.angle / 360;
        int d = AlphaFXRound(255.0L / c.passes * pass);
        int e = AlphaFXRound(255.0L / c.passes * (pass + 1));
        if (c.fadeOut) {
            d = 255 - d;
            e = 255 - e;
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int theta = PixelAngle(painter.angleTable(), w, h, x, y, painter.radarStart());
                // A theta of 0 becomes 360 here, another reason why radarAlpha must treat the two
                // alike.
                if (painter.clockwise())
                    theta = 360 - theta;
                const int a = AlphaFXPainter::radarAlpha(theta, c.angle % 360, d, e);
                const std::uint8_t* p = frame.pixel(x, y);
                ASSERT_EQ(p[3], a) << "effect " << int(c.effect) << " angle " << c.angle << " at "
                                   << x << ", " << y;
                ASSERT_EQ(p[0], AlphaTable[a][90]);
                ASSERT_EQ(p[1], AlphaTable[a][160]);
                ASSERT_EQ(p[2], AlphaTable[a][240]);
            }
    }
}

// ---- Sweeps --------------------------------------------------------------------

TEST(Sweeps, OnePassStartsWithTheEdgeOutsideAndThePictureAtLevelQ) {
    // Counts through the enum, so the sweeps have to keep consecutive values between these two
    // names.
    for (int effect = afxLeftRight; effect <= afxDoubleOutwardsHorizontal; ++effect) {
        const auto fx = static_cast<TAlphaFXEffect>(effect);
        Picture picture(30, 20);
        AlphaFXPainter painter(30, 20, fx, 1, {}, true);
        painter.PrepareEffect(picture.view());
        // Eight lines before the first one: the soft edge is eight lines long, so it starts wholly
        // outside the picture.
        EXPECT_EQ(painter.edge(), -8) << "effect " << effect;
        // The outward pairs start with both bands over the middle 8 lines,
        // which are multiplied twice.
        const bool outwards = fx == afxDoubleOutwardsVertical || fx == afxDoubleOutwardsHorizontal;
        const bool columns = fx == afxDoubleOutwardsHorizontal;
        const int half = columns ? 15 : 10;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                const int line = columns ? x : y;
                // Eight lines around the middle: columns 11 to 18 of 30, or rows 6 to 13 of 20.
                const bool twice = outwards && line >= half - 4 && line <= half + 3;
                ASSERT_EQ(picture.alpha(x, y), 255) << "effect " << effect;
                // Even a multiplication by 255 takes one off a colour, so 200 becomes 199 once and
                // 198 twice. The overlap shows only in the colours, as the alpha stays 255.
                ASSERT_EQ(picture.pixel(x, y)[0],
                          twice ? AlphaTable[255][AlphaTable[255][200]] : AlphaTable[255][200])
                    << "effect " << effect << " at " << x << ", " << y;
            }
    }
    // Coming into view Q is 0; the single sweeps from the top or left leave
    // nothing of the picture.
    for (TAlphaFXEffect fx : {afxLeftRight, afxTopBottom}) {
        Picture picture(30, 20);
        AlphaFXPainter painter(30, 20, fx, 1, {}, false);
        painter.PrepareEffect(picture.view());
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(picture.alpha(x, y), 0);
    }
}

TEST(Sweeps, DrawSoftBandsAtTheEdge) {
    // Pictures 40 lines long and 3 across; the position is 30 lines into the
    // pass, so E = 22.
    struct Case {
        const char* name;
        TAlphaFXEffect effect;
        bool fadeOut;
        std::vector<int> lines;
    } const cases[] = {
        {"left-right out", afxLeftRight, true, run(14, 0) + kRampUp + run(18, 255)},
        {"left-right in", afxLeftRight, false, run(22, 255) + kRampDown + run(10, 0)},
        {"top-bottom out", afxTopBottom, true, run(14, 0) + kRampUp + run(18, 255)},
        // band(39 - 22 = 17, Q, P)
        {"right-left out", afxRightLeft, true, run(17, 255) + kRampDown + run(15, 0)},
        {"bottom-top in", afxBottomTop, false, run(9, 0) + kRampUp + run(23, 255)},
        // E div 2 = 11, half = 20: band(11, P, Q) above, band(40 - 11, Q, P) below
        {"double inwards vertical out", afxDoubleInwardsVertical, true,
         run(3, 0) + kRampUp + run(18, 255) + kRampDown + run(3, 0)},
        {"double inwards horizontal in", afxDoubleInwardsHorizontal, false,
         run(11, 255) + kRampDown + run(2, 0) + kRampUp + run(11, 255)},
        // band(20 - 11, Q, P) above, band(20 + 11, P, Q) below
        {"double outwards vertical out", afxDoubleOutwardsVertical, true,
         run(9, 255) + kRampDown + run(6, 0) + kRampUp + run(9, 255)},
        {"double outwards horizontal in", afxDoubleOutwardsHorizontal, false,
         run(1, 0) + kRampUp + run(22, 255) + kRampDown + run(1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The effects that move sideways. They need a picture 40 wide, the others one 40 high, so
        // that both kinds share the same expected lists.
        const bool columns = c.effect == afxLeftRight || c.effect == afxRightLeft ||
                             c.effect == afxDoubleInwardsHorizontal ||
                             c.effect == afxDoubleOutwardsHorizontal;
        const int w = columns ? 40 : 3;
        const int h = columns ? 3 : 40;
        Picture first(w, h);
        AlphaFXPainter painter(w, h, c.effect, 1, {}, c.fadeOut);
        painter.PrepareEffect(first.view());
        Picture frame(w, h);
        // Only the coordinate along the movement is set; a painter that used the wrong one would
        // draw the edge at -8.
        painter.RenderFrame(frame.view(), columns ? 30 : 0, columns ? 0 : 30, 0, 0);
        EXPECT_EQ(painter.edge(), 22);
        EXPECT_EQ(lineAlphas(frame, w, h, columns), c.lines);
        // Each line was multiplied once, by its own alpha.
        for (int l = 0; l < 40; ++l) {
            const std::uint8_t* p = columns ? frame.pixel(l, 1) : frame.pixel(1, l);
            // p[2] is red, which starts at 50. A second multiplication would make it darker than
            // this single product.
            ASSERT_EQ(p[2], AlphaTable[p[3]][50]) << "line " << l;
        }
    }
}

TEST(Sweeps, StartAtTheLastLineWhenMovingBackwards) {
    // The mirrored edge starts at line length - 1 + 8, so the ramp of the side
    // not yet reached just touches the last line.
    struct Case {
        TAlphaFXEffect effect;
        bool fadeOut;
        int last;
    } const cases[] = {{afxRightLeft, false, 32},
                       {afxBottomTop, false, 32},
                       {afxRightLeft, true, 255},
                       {afxBottomTop, true, 255}};
    for (const Case& c : cases) {
        Picture picture(20, 20);
        AlphaFXPainter painter(20, 20, c.effect, 1, {}, c.fadeOut);
        painter.PrepareEffect(picture.view());
        EXPECT_EQ(picture.alpha(19, 19), c.last) << int(c.effect);
        EXPECT_EQ(picture.alpha(0, 0), c.fadeOut ? 255 : 0) << int(c.effect);
    }
}

TEST(Sweeps, DoubleEdgesPastTheMiddleCoverLinesTwice) {
    // Late in the pass (u = 55, E div 2 = 23) the upper band's swept ramp
    // reaches rows 15 … 22 and the lower band's 17 … 24: rows 17 … 22 are
    // multiplied by both and keep the later alpha.
    Picture first(3, 40);
    // 40 lines make a pass 56 positions long, so position 55 is its last: E = 55 - 8 = 47, and E
    // div 2 = 23. The lower edge is then at 40 - 23 = 17, above the upper one.
    AlphaFXPainter painter(3, 40, afxDoubleInwardsVertical, 1, {}, true);
    painter.PrepareEffect(first.view());
    Picture frame(3, 40);
    painter.RenderFrame(frame.view(), 0, 55, 0, 0);

    const std::vector<int> upper{32, 64, 96, 128, 159, 191, 223, 255}; // rows 15 … 22
    const std::vector<int> lower{223, 191, 159, 128, 96, 64, 32, 0};   // rows 17 … 24
    // The conditions stand in drawing order, upper band first, because the later band sets the
    // alpha while the colour collects both products. Row 17 takes red from 50 to 96 * 50 / 256 =
    // 18 and then to 223 * 18 / 256 = 15, with alpha 223.
    for (int row = 0; row < 40; ++row) {
        int expectedAlpha = 255;
        std::uint8_t expectedRed = 50;
        if (row <= 14) {
            expectedAlpha = 0;
            expectedRed = AlphaTable[0][expectedRed];
        }
        if (row >= 15 && row <= 22) {
            expectedAlpha = upper[row - 15];
            expectedRed = AlphaTable[expectedAlpha][expectedRed];
        }
        if (row >= 17 && row <= 24) {
            expectedAlpha = lower[row - 17];
            expectedRed = AlphaTable[expectedAlpha][expectedRed];
        }
        if (row >= 25) {
            expectedAlpha = 0;
            expectedRed = 0;
        }
        EXPECT_EQ(frame.alpha(1, row), expectedAlpha) << "row " << row;
        EXPECT_EQ(frame.pixel(1, row)[2], expectedRed) << "row " << row;
    }
}

TEST(Sweeps, SeveralPassesStepTheLevelsPerPass) {
    // P is the level the edge leaves behind it and Q the level it has not reached yet. Within a
    // pass they lie 255 / passes apart, rounded: 128 for two passes, 85 for three. Neighbouring
    // passes need not meet exactly: with three, pass 0 ends at 85 and pass 1 starts from 86.
    // Fading out gives 255 less the values for fading in, so 171 and 86 become 84 and 169.
    struct Case {
        int passes;
        bool fadeOut;
        int pass;
        int P, Q;
    } const cases[] = {
        {1, true, 0, 0, 255},    {1, false, 0, 255, 0},  {2, false, 0, 128, 0},
        {2, false, 1, 255, 127}, {2, true, 0, 127, 255}, {2, true, 1, 0, 128},
        {3, false, 0, 85, 0},    {3, false, 1, 171, 86}, {3, false, 2, 255, 170},
        {3, true, 0, 170, 255},  {3, true, 1, 84, 169},  {3, true, 2, 0, 85},
    };
    for (const Case& c : cases) {
        AlphaFXPainter painter(10, 10, afxLeftRight, c.passes, {}, c.fadeOut);
        // Ten lines plus eight on either side for the soft edge to enter and leave.
        const int period = 26;
        // The first and the last position of the pass, 26 and 51 for pass 1, since the levels must
        // hold for the whole pass and change only with the next one.
        for (int position : {c.pass * period, c.pass * period + period - 1}) {
            const SweepLevels levels = painter.sweepLevels(position, period);
            EXPECT_EQ(levels.P, c.P) << c.passes << " passes, pass " << c.pass;
            EXPECT_EQ(levels.Q, c.Q) << c.passes << " passes, pass " << c.pass;
        }
    }
}

// ---- Fade ----------------------------------------------------------------------

TEST(Fade, EndsTransparentWhenFadingOutAndOpaqueWhenFadingIn) {
    // Fading in uses the parameter as the alpha and fading out uses 255 less the parameter, so 100
    // gives 155. Green then becomes 155 * 100 / 256 = 60.
    struct Case {
        bool fadeOut;
        int alphaParam;
        int alpha;
    } const cases[] = {{true, 0, 255}, {true, 100, 155},  {true, 255, 0},
                       {false, 0, 0},  {false, 100, 100}, {false, 255, 255}};
    for (const Case& c : cases) {
        Picture first(7, 5);
        AlphaFXPainter painter(7, 5, afxFade, 1, {}, c.fadeOut);
        painter.PrepareEffect(first.view());
        Picture frame(7, 5);
        painter.RenderFrame(frame.view(), 0, 0, 0, c.alphaParam);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                ASSERT_EQ(frame.alpha(x, y), c.alpha) << c.fadeOut << " at " << c.alphaParam;
                ASSERT_EQ(frame.pixel(x, y)[1], AlphaTable[c.alpha][100]);
            }
    }
}

TEST(FillAlphaRect, ClipsToThePictureAndSkipsEmptyRectangles) {
    // Both corners belong to the rectangle: 0 to 3 by 0 to 2 covers all 12 pixels, and equal
    // corners cover one. (-5, -5) to (1, 0) is cut to two pixels of the first row. A rectangle
    // whose x1 is beyond x2 covers nothing; its corners are not swapped.
    struct Case {
        int x1, y1, x2, y2;
        int covered; // pixels given the new alpha
    } const cases[] = {{0, 0, 3, 2, 12},  {-5, -5, 1, 0, 2}, {2, 1, 99, 99, 4}, {3, 0, 2, 2, 0},
                       {-9, 0, -1, 2, 0}, {4, 0, 9, 2, 0},   {1, 1, 1, 1, 1}};
    for (const Case& c : cases) {
        Picture picture(4, 3);
        FillAlphaRect(picture.view(), c.x1, c.y1, c.x2, c.y2, 40);
        int covered = 0;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                if (picture.alpha(x, y) == 40) {
                    ++covered;
                    EXPECT_EQ(picture.pixel(x, y)[0], AlphaTable[40][200]);
                } else {
                    EXPECT_EQ(picture.alpha(x, y), 255);
                    EXPECT_EQ(picture.pixel(x, y)[0], 200);
                }
        EXPECT_EQ(covered, c.covered) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

// ---- Effect lists --------------------------------------------------------------

TEST(EffectLists, MakeEffectListKeepsTheOrder) {
    EXPECT_EQ(MakeEffectList({afxRadarRandom}), TAlphaFXCustomEffect{afxRadarRandom});
    EXPECT_EQ(MakeEffectList({afxFade, afxLeftRight, afxFade}),
              (TAlphaFXCustomEffect{afxFade, afxLeftRight, afxFade}));
    EXPECT_TRUE(MakeEffectList({}).empty());
}

TEST(EffectLists, RandomListsDrawFromTheFirstTenEffects) {
    EXPECT_TRUE(RandomEffectList(0).empty());
    EXPECT_TRUE(RandomEffectList(-3).empty());
    EXPECT_EQ(RandomEffectList(1).size(), 1u);

    // With even draws, the chance that one of ten effects is missing from 600 is about 10 *
    // 0.9^600, far too small to make the test fail by luck.
    const TAlphaFXCustomEffect list = RandomEffectList(600);
    ASSERT_EQ(list.size(), 600u);
    std::set<int> seen;
    for (TAlphaFXEffect effect : list) {
        ASSERT_LE(effect, afxRadarRandom);
        seen.insert(effect);
    }
    EXPECT_EQ(seen.size(), 10u) << "every one of the ten shows up in 600 draws";
}

TEST(EffectLists, RandomRadarEffectIsOneOfTheEightRadars) {
    std::set<int> seen;
    // 400 draws from eight leave one out with a chance of about 8 * (7/8)^400, which can be
    // neglected.
    for (int i = 0; i < 400; ++i) {
        const TAlphaFXEffect effect = RandomRadarEffect();
        ASSERT_GE(effect, afxRadarCounterClockwise0);
        ASSERT_LE(effect, afxRadarClockwise270);
        seen.insert(effect);
    }
    EXPECT_EQ(seen.size(), 8u);
}

TEST(PrepareEffect, ResolvesRandomRadarsAndSetsTheRanges) {
    Picture picture(30, 20);
    // A single random radar with three passes is turned into a custom list of three radars, one
    // drawn for each pass.
    AlphaFXPainter random(30, 20, afxRadarRandom, 3, {}, true);
    const AlphaFXRanges ranges = random.PrepareEffect(picture.view());
    EXPECT_EQ(ranges.start, (AlphaFXParams{0, 0, 0, 0}));
    // A sweep's period is the side plus 16: 46 across and 36 down. Angle ends one short of 3 *
    // 360, since 1080 would already belong to a fourth pass, while 1079 / 360 is still pass 2.
    EXPECT_EQ(ranges.end, (AlphaFXParams{46 * 3, 36 * 3, 1079, 255}));
    EXPECT_EQ(random.periodX(), 46);
    EXPECT_EQ(random.periodY(), 36);
    EXPECT_EQ(random.effect(), afxCustom);
    ASSERT_EQ(random.effects().size(), 3u);
    for (TAlphaFXEffect e : random.effects())
        EXPECT_TRUE(e >= afxRadarCounterClockwise0 && e <= afxRadarClockwise270) << int(e);

    // In a custom list only the random entries are replaced, each in its place. The list keeps its
    // three entries although there are just two passes.
    AlphaFXPainter custom(30, 20, afxCustom, 2, {afxRadarRandom, afxFade, afxRadarRandom}, true);
    custom.PrepareEffect(picture.view());
    ASSERT_EQ(custom.effects().size(), 3u);
    EXPECT_GE(custom.effects()[0], afxRadarCounterClockwise0);
    EXPECT_EQ(custom.effects()[1], afxFade);
    EXPECT_GE(custom.effects()[2], afxRadarCounterClockwise0);

    // A fixed effect ignores the list.
    AlphaFXPainter fixed(30, 20, afxTopBottom, 1, {afxFade}, true);
    fixed.PrepareEffect(picture.view());
    // 46 is the first position after the only pass; asking for its effect must still give the
    // fixed one.
    EXPECT_EQ(fixed.effectAt(0), afxTopBottom);
    EXPECT_EQ(fixed.effectAt(46), afxTopBottom);
}

TEST(RenderFrame, PicksTheListEntryOfThePassAndWrapsAround) {
    Picture picture(30, 20);
    AlphaFXPainter painter(30, 20, afxCustom, 4, {afxLeftRight, afxFade}, true);
    painter.PrepareEffect(picture.view());
    // The entry is X / 46 modulo the list's length: 92 is pass 2 and wraps to entry 0, 138 is pass
    // 3 and gives entry 1. 184 is the end of the range for four passes and wraps once more.
    struct Case {
        int X;
        TAlphaFXEffect effect;
    } const cases[] = {{0, afxLeftRight},  {45, afxLeftRight}, {46, afxFade},      {91, afxFade},
                       {92, afxLeftRight}, {138, afxFade},     {184, afxLeftRight}};
    for (const Case& c : cases)
        EXPECT_EQ(painter.effectAt(c.X), c.effect) << "X " << c.X;

    // Drawn as the fade: the alpha parameter decides, not the edge.
    Picture frame(30, 20);
    // X = 50 falls in pass 1, whose entry is afxFade, and fading out gives 255 - 55 = 200 at both
    // corners.
    painter.RenderFrame(frame.view(), 50, 0, 0, 55);
    EXPECT_EQ(frame.alpha(0, 0), 200);
    EXPECT_EQ(frame.alpha(29, 19), 200);
}

// ---- The effect on a window ------------------------------------------------------

// Time that moves only when told, and frame steps that wait to be run.
class EffectDriver {
public:
    // The hooks refer to this driver, so it must outlive the effect that uses them. They read its
    // members at the time of the call, so a test can change now or composited after handing the
    // hooks over.
    AlphaFXHooks hooks() {
        AlphaFXHooks h;
        h.clock = [this] {
            ++reads;
            // Hands out the time before moving it on, so the first reading is the unchanged start
            // time.
            const auto t = now;
            now += advancePerRead;
            return t;
        };
        h.schedule = [this](QObject*, std::function<void()> step) {
            pending.push_back(std::move(step));
        };
        h.composited = [this] { return composited; };
        return h;
    }
    // Runs the one pending step at time start + elapsed.
    void stepAt(std::chrono::milliseconds start, int elapsedMs) {
        // More or fewer than one step means the effect scheduled wrongly. A failed ASSERT leaves
        // only this function, not the test that called it.
        ASSERT_EQ(pending.size(), 1u);
        now = start + std::chrono::milliseconds(elapsedMs);
        // Taken out of the queue before it runs, because the step itself may schedule the next
        // one, which must then be alone in the queue.
        auto step = std::move(pending.front());
        pending.pop_front();
        step();
    }

    // Not zero, so an effect that took the reading itself for the elapsed time would be over at
    // its first step.
    std::chrono::milliseconds now{10000};
    std::chrono::milliseconds advancePerRead{0};
    int reads = 0;
    std::deque<std::function<void()>> pending;
    bool composited = true;
};

// A 60 x 40 window in one plain colour, already on screen when a test begins, with a driver and
// counters for the notifications. The members outlive the effects, which are local to the test
// bodies, so the callbacks can safely refer to them.
class TargetWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(60, 40);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(50, 100, 200));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.move(100, 80);
        window.show();
        // Lets the events raised by showing the window be handled before an effect captures it.
        QCoreApplication::processEvents();
    }

    QWidget window;
    EffectDriver driver;
    int starts = 0;
    int ends = 0;
    TAlphaFXBase* endSender = nullptr;

    TAlphaFXNotify onStart() {
        return [this](TAlphaFXBase*) { ++starts; };
    }
    TAlphaFXNotify onEnd() {
        return [this](TAlphaFXBase* sender) {
            ++ends;
            endSender = sender;
        };
    }
};

// Reads the alpha as byte 3 of a pixel, which holds for this 32-bit format on a little-endian
// machine. x and y count pixels of the picture, not the window's logical units.
int workAlpha(const TAlphaFXBase& fx, int x, int y) {
    return fx.workPicture().constScanLine(y)[x * 4 + 3];
}

TEST_F(TargetWindow, CapturesTheClientAreaAndLaysTheLayerOverIt) {
    // The constructor already shows the prepared frame and runs the first step; the next step then
    // waits in driver.pending. Nothing has to be stepped before the checks below.
    TAlphaFX fx(&window, afxFade, 1, 500, {}, false, true, false, onStart(), onEnd(),
                driver.hooks());
    const QImage& captured = fx.capturedPicture();
    const qreal ratio = window.devicePixelRatioF();
    // The capture is in device pixels: at a ratio of 1.5 it would be 90 x 60.
    EXPECT_EQ(captured.size(), (QSizeF(60, 40) * ratio).toSize());
    EXPECT_EQ(captured.format(), QImage::Format_ARGB32_Premultiplied);
    const std::uint8_t* p = captured.constScanLine(10) + 20 * 4;
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{200, 100, 50, 255}));

    AlphaFXLayer* layer = AlphaFXLayer::of(&window);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isWindow());
    EXPECT_TRUE(layer->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(layer->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(layer->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(layer->parentWidget(), &window); // owned: transient for the window
    EXPECT_TRUE(layer->isVisible());
    EXPECT_TRUE(layer->layered());
    EXPECT_EQ(fx.destination(), window.mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(layer->geometry(), QRect(window.mapToGlobal(QPoint(0, 0)), QSize(60, 40)));
    EXPECT_EQ(window.windowOpacity(), 0.0) << "the window shows only through its layer";
    // Prepared frame and first step both shown; the start notified once.
    EXPECT_EQ(layer->updates(), 2);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(fx.framesDrawn(), 1);

    // A second effect on the same window reuses its layer.
    TAlphaFX again(&window, afxFade, 1, 500, {}, false, true, false, {}, {}, driver.hooks());
    EXPECT_EQ(AlphaFXLayer::of(&window), layer);
    EXPECT_EQ(window.findChildren<AlphaFXLayer*>().size(), 1);
}

TEST_F(TargetWindow, AFrameAtTheFullDurationIsDrawnAndTheNextStepEnds) {
    struct Case {
        TAlphaFXEffect effect;
        int alphaAtCentreRight; // of the frame at elapsed = Duration
    } const cases[] = {
        {afxFade, 0},
        {afxRadarCounterClockwise0, 127},
        {afxLeftRight, 255}, // X = Px: the edge is back at -8, all at Q
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.effect));
        // A driver for each case, so its queue holds only this case's steps. It is declared before
        // the effect and is therefore destroyed after it.
        EffectDriver local;
        ends = 0;
        const auto start = local.now;
        TAlphaFX fx(&window, c.effect, 1, 500, {}, false, true, false, {}, onEnd(), local.hooks());
        EXPECT_FALSE(fx.Finished());
        EXPECT_EQ(fx.lastParams(), (AlphaFXParams{0, 0, 0, 0}));

        local.stepAt(start, 250);
        // Half of each range: X runs to 60 + 16 = 76 and Y to 40 + 16 = 56, giving 38 and 28.
        // 179.5 and 127.5 go to the even neighbours 180 and 128.
        EXPECT_EQ(fx.lastParams(), (AlphaFXParams{38, 28, 180, 128}));

        local.stepAt(start, 500);
        EXPECT_FALSE(fx.Finished());
        EXPECT_EQ(fx.lastParams(), fx.ranges().end);
        // The pixel due right of the centre. The radar's beam is at 359 here and the pixel at
        // theta 0, where the half of the seam after the start still gives 127.
        EXPECT_EQ(workAlpha(fx, 59, 20), c.alphaAtCentreRight);
        EXPECT_EQ(ends, 0);
        const int frames = fx.framesDrawn();

        local.stepAt(start, 501);
        EXPECT_TRUE(fx.Finished());
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(endSender, &fx);
        EXPECT_EQ(fx.framesDrawn(), frames) << "no frame after the end";
        EXPECT_TRUE(local.pending.empty()) << "no step after the end";
    }
}

TEST_F(TargetWindow, ElapsedTimeNotFrameCountDecidesTheFrame) {
    // Slow steps skip ahead: one step late in the effect draws its late frame.
    const auto start = driver.now;
    TAlphaFX fx(&window, afxFade, 1, 1000, {}, false, true, false, {}, onEnd(), driver.hooks());
    driver.stepAt(start, 900);
    // 229.5 rounds to the even 230, which leaves an alpha of 25 in the picture.
    EXPECT_EQ(fx.lastParams().Alpha, AlphaFXRound(255.0L * 900 / 1000));
    EXPECT_EQ(workAlpha(fx, 0, 0), 255 - 230);
    // One frame from the constructor at time 0 and this one: frames missed in between are not made
    // up for.
    EXPECT_EQ(fx.framesDrawn(), 2);
    driver.stepAt(start, 5000);
    EXPECT_TRUE(fx.Finished());
    EXPECT_EQ(ends, 1);
}

TEST_F(TargetWindow, RestoreAtEndShowsThePictureAgainOtherwiseTheLastFrameStays) {
    // The run without restoring comes first and leaves the window at opacity 0 behind its layer,
    // so the second run also checks an effect that starts from that state.
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore);
        EffectDriver local;
        const auto start = local.now;
        {
            TAlphaFX fx(&window, afxFade, 1, 100, {}, restore, true, false, {}, {}, local.hooks());
            local.stepAt(start, 100);
            local.stepAt(start, 101);
            ASSERT_TRUE(fx.Finished());
            EXPECT_EQ(workAlpha(fx, 5, 5), restore ? 255 : 0);
        }
        // The effect object is gone; what the window shows stays.
        AlphaFXLayer* layer = AlphaFXLayer::of(&window);
        // The layer belongs to the window, not to the effect, so it is still there after the block
        // above has destroyed fx.
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->layered(), !restore);
        EXPECT_EQ(layer->isVisible(), !restore);
        EXPECT_EQ(window.windowOpacity(), restore ? 1.0 : 0.0);
        EXPECT_EQ(layer->picture().constScanLine(5)[5 * 4 + 3], restore ? 255 : 0);
    }
}

TEST_F(TargetWindow, WithoutACompositorTheEffectRevealsWhatLayBehindTheWindow) {
    // A red window behind the target, as the desktop or another program would be.
    QWidget behind;
    QPalette red = behind.palette();
    red.setColor(QPalette::Window, Qt::red);
    behind.setPalette(red);
    behind.setAutoFillBackground(true);
    // Ten pixels larger than the target on every side: 10 + 60 + 10 across and 10 + 40 + 10 down,
    // so that whatever the target uncovers is red.
    behind.setGeometry(QRect(window.geometry().topLeft() - QPoint(10, 10), QSize(80, 60)));
    behind.show();
    // The server fills what the target uncovers with red at once, as it does
    // for a desktop's background: how soon a program behind repaints, which a
    // loaded machine can delay past the effect's short wait, is not checked here.
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        // Red as a pixel value with eight bits a channel. This part runs only on X11, as the
        // interface pointer is null on other platforms.
        const std::uint32_t redPixel = 0xff0000;
        xcb_change_window_attributes(x11->connection(), static_cast<xcb_window_t>(behind.winId()),
                                     XCB_CW_BACK_PIXEL, &redPixel);
        // xcb collects requests in a buffer; without the flush the new background might reach the
        // server too late.
        xcb_flush(x11->connection());
    }
    // The red window was shown last and may lie on top, so the target is brought back in front of
    // it.
    window.raise();
    QCoreApplication::processEvents();

    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore);
        EffectDriver local;
        local.composited = false;
        const auto start = local.now;
        TAlphaFX fx(&window, afxFade, 1, 100, {}, restore, true, false, {}, {}, local.hooks());
        AlphaFXLayer* layer = AlphaFXLayer::of(&window);
        ASSERT_NE(layer, nullptr);
        EXPECT_FALSE(layer->testAttribute(Qt::WA_TranslucentBackground)) << "opaque: no black";
        EXPECT_TRUE(layer->isVisible());
        EXPECT_FALSE(window.isVisible()) << "it shows only through its layer";
        ASSERT_FALSE(layer->backdrop().isNull());
        EXPECT_EQ(layer->backdrop().pixelColor(30, 20), QColor(Qt::red));

        // Half faded: the window's blue over the red behind; gone: the red alone.
        local.stepAt(start, 50);
        const QColor half = layer->grab().toImage().pixelColor(30, 20);
        // At 50 of 100 ms the alpha is 255 - 128 = 127. The window adds about 25 to red and the
        // backdrop about 128, near the 152 expected; the margin of 8 allows for rounding in the
        // blend.
        EXPECT_NEAR(half.red(), (255 + 50) / 2, 8);
        EXPECT_NEAR(half.blue(), 200 / 2, 8);
        local.stepAt(start, 100);
        EXPECT_EQ(layer->grab().toImage().pixelColor(30, 20), QColor(Qt::red));
        local.stepAt(start, 101);
        ASSERT_TRUE(fx.Finished());
        EXPECT_EQ(window.isVisible(), restore) << "restored, the window is back";
        EXPECT_EQ(layer->isVisible(), !restore);
        if (!restore) { // the next run starts from the window on screen
            // Without this the second pass would begin with the window still hidden, as the effect
            // left it.
            layer->removeLayeredStyle();
            window.raise();
            QCoreApplication::processEvents();
        }
    }
}

TEST_F(TargetWindow, TheLayerHidesAndShowsWithTheWindow) {
    TAlphaFX fx(&window, afxFade, 1, 100, {}, false, true, false, {}, {}, driver.hooks());
    AlphaFXLayer* layer = AlphaFXLayer::of(&window);
    ASSERT_TRUE(layer->isVisible());
    // No events are processed before the checks, so the layer has to follow within the call to
    // hide() or show().
    window.hide();
    EXPECT_FALSE(layer->isVisible());
    window.show();
    EXPECT_TRUE(layer->isVisible());
}

TEST_F(TargetWindow, TheDefaultFrameTimerIsAOneShotWindowTimer) {
    AlphaFXHooks hooks;
    // Only the clock is replaced. The schedule hook stays empty, which makes the effect use its
    // own timer.
    hooks.clock = driver.hooks().clock;
    const auto start = driver.now;
    TAlphaFX fx(&window, afxFade, 1, 500, {}, false, true, false, {}, onEnd(), hooks);
    auto timers = fx.findChildren<skin::WindowTimer*>();
    ASSERT_EQ(timers.size(), 1);
    skin::WindowTimer* timer = timers.front();
    // WindowTimer raises an interval of 1 to kMinPeriodMs, so in real time the tick would come
    // after 16 ms.
    EXPECT_EQ(timer->interval(), 1);
    EXPECT_TRUE(timer->enabled());

    // Its first tick stops it, schedules its deletion and runs the next step,
    // which starts a new timer.
    driver.now = start + std::chrono::milliseconds(200);
    // Runs the handler directly, without the event loop. At 200 of 500 ms the alpha parameter is
    // 255 * 200 / 500 = 102.
    timer->tick();
    EXPECT_FALSE(timer->enabled());
    EXPECT_EQ(fx.lastParams().Alpha, 102);
    // Deferred deletion waits for the event loop, so the stopped timer may still be a child here.
    // Filtering by enabled() leaves only the new one.
    auto enabled = fx.findChildren<skin::WindowTimer*>();
    enabled.removeIf([](skin::WindowTimer* t) { return !t->enabled(); });
    ASSERT_EQ(enabled.size(), 1);
    EXPECT_NE(enabled.front(), timer);

    driver.now = start + std::chrono::milliseconds(600);
    enabled.front()->tick();
    EXPECT_TRUE(fx.Finished());
    EXPECT_EQ(ends, 1);
}

TEST_F(TargetWindow, PlayAlphaFXReturnsAfterItsDurationWithEventsFlowing) {
    // The program's closing call: one random radar pass of 500 ms, fading out,
    // whose end hides the window. Each clock reading moves time on 40 ms, and
    // frame steps arrive as posted events the wait loop dispatches.
    driver.advancePerRead = std::chrono::milliseconds(40);
    AlphaFXHooks hooks = driver.hooks();
    hooks.schedule = [](QObject* context, std::function<void()> step) {
        // The queued call returns at once and the step runs from the event loop in the context's
        // thread, so PlayAlphaFX finishes only if its wait dispatches events. Qt drops the call if
        // the context is destroyed first.
        QMetaObject::invokeMethod(context, std::move(step), Qt::QueuedConnection);
    };
    std::set<std::pair<int, bool>> variants;
    int frames = 0;
    bool finishedAtEnd = false;
    int posted = 0;
    QMetaObject::invokeMethod(
        &window, [&posted] { ++posted; }, Qt::QueuedConnection);

    PlayAlphaFX(
        &window, MakeEffectList({afxRadarRandom}), 1, 500, false, true, onStart(),
        [&](TAlphaFXBase* sender) {
            // The test has no other access to the effect PlayAlphaFX makes, so what is checked
            // after the call is copied out here.
            auto* fx = static_cast<TAlphaFX*>(sender);
            frames = fx->framesDrawn();
            finishedAtEnd = fx->Finished();
            ASSERT_NE(fx->painter(), nullptr);
            EXPECT_EQ(fx->painter()->effects().size(), 1u);
            variants.emplace(fx->painter()->radarStart(), fx->painter()->clockwise());
            ++ends;
            window.hide();
        },
        hooks);

    // Readings at 0 (start), then 40, 80, …: frames up to 480, over at 520.
    EXPECT_EQ(frames, 12);
    EXPECT_TRUE(finishedAtEnd);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    // One reading at the start, twelve for the frames and one that finds the time over. Another
    // reading anywhere in the loop would shift every frame by 40 ms.
    EXPECT_EQ(driver.reads, 14);
    EXPECT_EQ(posted, 1) << "other events were dispatched while the effect played";
    EXPECT_EQ(variants.size(), 1u);
    EXPECT_FALSE(window.isVisible());
    AlphaFXLayer* layer = AlphaFXLayer::of(&window);
    ASSERT_NE(layer, nullptr);
    // The end handler hid the window, and the layer must not stay on screen without it.
    EXPECT_FALSE(layer->isVisible());
}

TEST_F(TargetWindow, OneRandomRadarPassKeepsOneVariantThroughout) {
    const auto start = driver.now;
    TAlphaFX fx(&window, afxCustom, 1, 500, MakeEffectList({afxRadarRandom}), false, true, false,
                {}, {}, driver.hooks());
    ASSERT_NE(fx.painter(), nullptr);
    ASSERT_EQ(fx.painter()->effects().size(), 1u);
    const TAlphaFXEffect drawn = fx.painter()->effects().front();
    EXPECT_GE(drawn, afxRadarCounterClockwise0);
    EXPECT_LE(drawn, afxRadarClockwise270);
    const int startDirection = fx.painter()->radarStart();
    const bool clockwise = fx.painter()->clockwise();
    // The last step, at 500, puts X at 76, which is the start of a second pass. The list has one
    // entry, so it wraps to the same radar and no new one may be drawn.
    for (int elapsed = 50; elapsed <= 500; elapsed += 50) {
        driver.stepAt(start, elapsed);
        EXPECT_EQ(fx.painter()->effectAt(fx.lastParams().X), drawn);
        EXPECT_EQ(fx.painter()->radarStart(), startDirection);
        EXPECT_EQ(fx.painter()->clockwise(), clockwise);
    }
}

TEST_F(TargetWindow, AnEmptyCustomListBecomesARandomListOfPassCountEntries) {
    TAlphaFX fx(&window, afxCustom, 3, 500, {}, false, true, false, {}, {}, driver.hooks());
    EXPECT_EQ(fx.Effects().size(), 3u);
    // The painter's list is checked because its random radars are already resolved: afxRadarRandom
    // may be drawn into the list, but must not be left among the effects to render.
    for (TAlphaFXEffect e : fx.painter()->effects())
        EXPECT_TRUE(e <= afxFade || (e >= afxRadarCounterClockwise0 && e <= afxRadarClockwise270))
            << int(e);

    // No passes at all would leave nothing to divide the levels by, so a count of 0 is raised to
    // 1.
    TAlphaFX zeroPasses(&window, afxFade, 0, 500, {}, false, true, false, {}, {}, driver.hooks());
    EXPECT_EQ(zeroPasses.PassCount(), 1);
}

} // namespace
