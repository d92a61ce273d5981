/*
 * Computes the pixels of a transition frame by scaling a picture's premultiplied colours and
 * setting its alpha. PrepareEffect() must come first, as it builds the angle table, settles the
 * effect list and sets the periods that sweeps divide by. RenderFrame() then picks the current
 * pass's effect from X and draws a sweep, a fade or a radar beam. Drawing multiplies what is
 * already in the picture, so each frame needs a fresh copy of the original.
 */
#include "app/AlphaEffectsPixels.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <random>
#include <utility>

namespace app {

namespace {

// Shifting divides by 256, not 255: 200 at alpha 128 gives 100, and 255 at alpha 255 gives 254.
// The result never exceeds a, which keeps the pixels valid as premultiplied colours.
constexpr AlphaTableType makeAlphaTable() {
    AlphaTableType table{};
    for (int a = 0; a < 256; ++a)
        for (int v = 0; v < 256; ++v)
            table[a][v] = static_cast<std::uint8_t>((a * v) >> 8);
    return table;
}

constexpr long double kTwoPi = 6.283185307179586477L;

// A fresh generator for every draw, seeded from the high-resolution clock.
int drawWhole(int highest) {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::mt19937_64 generator(static_cast<std::uint64_t>(ticks));
    return std::uniform_int_distribution<int>(0, highest)(generator);
}

bool isRadar(TAlphaFXEffect effect) {
    return effect >= afxRadarCounterClockwise0 && effect <= afxRadarClockwise270;
}

// Whole-number division rounded down, also for negative numerators.
int floorDiv8(int v) {
    // Plain division rounds towards zero, so -9 / 8 would be -1; here it is -(16 / 8) = -2, while
    // -8 still gives -1.
    return v >= 0 ? v / 8 : -((-v + 7) / 8);
}

} // namespace

constinit const AlphaTableType AlphaTable = makeAlphaTable();

TAlphaFXCustomEffect MakeEffectList(std::initializer_list<TAlphaFXEffect> effects) {
    return TAlphaFXCustomEffect(effects);
}

TAlphaFXEffect RandomRadarEffect() {
    return static_cast<TAlphaFXEffect>(afxRadarCounterClockwise0 + drawWhole(7));
}

TAlphaFXCustomEffect RandomEffectList(int n) {
    TAlphaFXCustomEffect list;
    for (int i = 0; i < n; ++i)
        list.push_back(static_cast<TAlphaFXEffect>(drawWhole(afxRadarRandom)));
    return list;
}

int AlphaFXRound(long double value) {
    return static_cast<int>(std::llrint(value));
}

void FillAlphaRect(const AlphaPicture& picture, int x1, int y1, int x2, int y2, std::uint8_t a) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, picture.width - 1);
    y2 = std::min(y2, picture.height - 1);
    if (x1 > x2 || y1 > y2)
        return;
    const auto& times = AlphaTable[a];
    for (int y = y1; y <= y2; ++y) {
        std::uint8_t* p = picture.pixel(x1, y);
        for (int x = x1; x <= x2; ++x, p += 4) {
            p[0] = times[p[0]];
            p[1] = times[p[1]];
            p[2] = times[p[2]];
            p[3] = a;
        }
    }
}

AngleTable::AngleTable(int side)
    : m_side(std::max(side, 0)), m_degrees(static_cast<std::size_t>(m_side) * m_side, 0) {
    // Extended-precision arctangent is slow (tens of milliseconds for the main
    // window): double decides the rounding unless it lands near a half, and
    // T[j][i] = 90 - T[i][j] because the two angles add up to a right angle.
    const auto extended = [](int i, int j) {
        return AlphaFXRound(std::atan(static_cast<long double>(j) / i) * 360 / kTwoPi);
    };
    const auto at = [this](int i, int j) -> std::int16_t& {
        return m_degrees[static_cast<std::size_t>(i) * m_side + j];
    };
    constexpr double kDegreesPerRadian = 360 / static_cast<double>(kTwoPi);
    // Away from a half the pair rounds consistently: at(2, 1) is 26.57, stored as 27, and at(1, 2)
    // is 90 - 27 = 63. Near a half each is rounded on its own. Row and column 0 keep their 0,
    // which avoids dividing by i = 0.
    for (int i = 1; i < m_side; ++i)
        for (int j = 1; j <= i; ++j) {
            const double quick = std::atan(static_cast<double>(j) / i) * kDegreesPerRadian;
            if (std::abs(quick - std::floor(quick) - 0.5) > 1e-9) {
                const auto degrees = static_cast<std::int16_t>(std::lround(quick));
                at(i, j) = degrees;
                at(j, i) = static_cast<std::int16_t>(90 - degrees);
            } else {
                at(i, j) = static_cast<std::int16_t>(extended(i, j));
                at(j, i) = static_cast<std::int16_t>(extended(j, i));
            }
        }
}

// The largest offset from the centre is half the longer side, and one more entry makes it a valid
// index: 100 by 60 gives side 51 for offsets up to 50.
AngleTable BuildAngleTable(int width, int height) {
    return AngleTable(std::max((width + 2) / 2, (height + 2) / 2));
}

// Each branch measures from the axis where its quarter turn begins and adds that axis's angle. The
// distance along the axis is the first index, so it is 0 only at the centre, which falls to the
// last branch and gives 270. In a 100 by 100 picture, (50, 10) gives at(40, 0) + 90 = 90, straight
// up.
int PixelAngle(const AngleTable& table, int width, int height, int x, int y, int s) {
    const int cx = width / 2;
    const int cy = height / 2;
    int b;
    if (x > cx && y <= cy)
        b = table.at(x - cx, cy - y);
    else if (y < cy && x <= cx)
        b = table.at(cy - y, cx - x) + 90;
    else if (x < cx && y >= cy)
        b = table.at(cx - x, y - cy) + 180;
    else
        b = table.at(y - cy, x - cx) + 270;
    // One subtraction is enough for s from 0 to 359, but 360 can remain: b is 360 when the last
    // quarter rounds up to 90, and s = 0 then gives 720 - 360.
    int theta = b - s + 360;
    if (theta >= 360)
        theta -= 360;
    return theta;
}

AlphaFXParams FrameParams(const AlphaFXRanges& ranges, long long elapsedMs, int durationMs) {
    if (durationMs <= 0)
        return ranges.end;
    const auto at = [&](int start, int end) {
        return AlphaFXRound(start + static_cast<long double>(end - start) * elapsedMs / durationMs);
    };
    return {at(ranges.start.X, ranges.end.X), at(ranges.start.Y, ranges.end.Y),
            at(ranges.start.Angle, ranges.end.Angle), at(ranges.start.Alpha, ranges.end.Alpha)};
}

AlphaFXPainter::AlphaFXPainter(int width, int height, TAlphaFXEffect effect, int passCount,
                               TAlphaFXCustomEffect effects, bool fadeOut)
    : m_width(width), m_height(height), m_effect(effect), m_passCount(std::max(passCount, 1)),
      m_effects(std::move(effects)), m_fadeOut(fadeOut) {}

AlphaFXRanges AlphaFXPainter::PrepareEffect(const AlphaPicture& work) {
    m_angles = BuildAngleTable(m_width, m_height);
    m_rawAngles.clear();

    if (m_effect == afxRadarRandom) {
        m_effects.clear();
        for (int i = 0; i < m_passCount; ++i)
            m_effects.push_back(RandomRadarEffect());
        m_effect = afxCustom;
    }
    if (m_effect == afxCustom)
        for (TAlphaFXEffect& entry : m_effects)
            if (entry == afxRadarRandom)
                entry = RandomRadarEffect();

    // The 16 extra lines let the soft band, 8 lines on each side of its edge, start outside the
    // picture and leave it again: width 100 gives period 116 and edges from -8 to 107.
    m_periodX = m_width + 16;
    m_periodY = m_height + 16;
    m_radarStart = 0;

    AlphaFXRanges ranges;
    ranges.end = {m_periodX * m_passCount, m_periodY * m_passCount, 360 * m_passCount - 1, 255};
    RenderFrame(work, 0, 0, 0, 0);
    return ranges;
}

TAlphaFXEffect AlphaFXPainter::effectAt(int X) const {
    if (m_effect != afxCustom)
        return m_effect;
    if (m_effects.empty() || m_periodX <= 0)
        return afxCustom;
    const auto count = static_cast<int>(m_effects.size());
    // X / m_periodX is the pass number, and a list shorter than the pass count repeats: with
    // period 116 and two entries, X = 250 is pass 2 and uses entry 0.
    return m_effects[static_cast<std::size_t>((X / m_periodX) % count)];
}

void AlphaFXPainter::RenderFrame(const AlphaPicture& work, int X, int Y, int Angle, int Alpha) {
    const TAlphaFXEffect effect = effectAt(X);
    if (isRadar(effect)) {
        // The offset in the enum encodes both settings: afxRadarClockwise90 has variant 5, so it
        // starts at 5 % 4 * 90 = 90 and turns clockwise.
        const int variant = effect - afxRadarCounterClockwise0;
        m_radarStart = (variant % 4) * 90;
        m_clockwise = variant >= 4;
        drawRadar(work, Angle);
    } else if (effect == afxFade) {
        FillAlphaRect(work, 0, 0, m_width - 1, m_height - 1,
                      static_cast<std::uint8_t>(m_fadeOut ? 255 - Alpha : Alpha));
    } else if (effect <= afxDoubleOutwardsHorizontal) {
        drawSweep(work, effect, X, Y);
    }
    // afxRadarRandom and afxCustom are resolved before drawing; nothing to draw.
}

// With 4 passes the step is 64: the second pass has P = 128 and Q = 64, or P = 127 and Q = 191
// when fading out. The last pass would reach 256 and is held at 255. A single pass is handled
// apart, because the formula would give Q = -1, or 256 when fading out.
SweepLevels AlphaFXPainter::sweepLevels(int position, int period) const {
    if (m_passCount == 1)
        return m_fadeOut ? SweepLevels{0, 255} : SweepLevels{255, 0};
    const long double step = 256.0L / m_passCount;
    const int k = position / period + 1;
    SweepLevels levels;
    levels.P = std::min(255, AlphaFXRound(step * k));
    if (!m_fadeOut) {
        levels.Q = levels.P - AlphaFXRound(step);
    } else {
        levels.P = 255 - levels.P;
        levels.Q = AlphaFXRound(step) + levels.P;
    }
    return levels;
}

void AlphaFXPainter::drawSweep(const AlphaPicture& work, TAlphaFXEffect effect, int X, int Y) {
    const bool columns = effect == afxLeftRight || effect == afxRightLeft ||
                         effect == afxDoubleInwardsHorizontal ||
                         effect == afxDoubleOutwardsHorizontal;
    const int position = columns ? X : Y;
    const int period = columns ? m_periodX : m_periodY;
    const int lines = columns ? m_width : m_height;
    m_edge = position % period - 8;
    const SweepLevels level = sweepLevels(position, period);

    struct Range {
        int lo;
        int hi;
    };
    const Range all{0, lines - 1};

    const auto fill = [&](int from, int to, Range keep, int a) {
        from = std::max(from, keep.lo);
        to = std::min(to, keep.hi);
        if (from > to)
            return;
        const auto alpha = static_cast<std::uint8_t>(a);
        if (columns)
            FillAlphaRect(work, from, 0, to, m_height - 1, alpha);
        else
            FillAlphaRect(work, 0, from, m_width - 1, to, alpha);
    };
    // A soft band 16 lines wide, opaque in its middle, from level a before
    // line l to level b from it on; keepA and keepB bound each side's lines.
    const auto band = [&](int l, int a, int b, Range keepA, Range keepB) {
        // The four parts do not overlap, because FillAlphaRect() multiplies and a line drawn twice
        // would be darkened twice. With a = b = 0 the levels climb 32, 64 … 255 up to line l - 1
        // and fall 223 … 32, 0 from line l on.
        fill(INT_MIN, l - 9, keepA, a);
        for (int i = 0; i < 8; ++i)
            fill(l - 8 + i, l - 8 + i, keepA,
                 a + AlphaFXRound(static_cast<long double>(255 - a) / 8 * (i + 1)));
        for (int i = 0; i < 8; ++i)
            fill(l + i, l + i, keepB,
                 b + AlphaFXRound(static_cast<long double>(255 - b) / 8 * (7 - i)));
        fill(l + 8, INT_MAX, keepB, b);
    };

    const int e = m_edge;
    const int half = lines / 2;
    const Range firstHalf{0, half - 1};
    const Range secondHalf{half, lines - 1};
    switch (effect) {
    case afxLeftRight:
    case afxTopBottom:
        band(e, level.P, level.Q, all, all);
        break;
    case afxRightLeft:
    case afxBottomTop:
        band(lines - 1 - e, level.Q, level.P, all, all);
        break;
    case afxDoubleInwardsVertical:
    case afxDoubleInwardsHorizontal:
        // Both bands move at half speed, as each has half the lines to cross. The halves bound the
        // Q side here, so that it stays out of the other band's half; in the outward case below
        // they bound P, which lies between the bands.
        band(e / 2, level.P, level.Q, all, firstHalf);
        band(lines - e / 2, level.Q, level.P, secondHalf, all);
        break;
    case afxDoubleOutwardsVertical:
    case afxDoubleOutwardsHorizontal:
        band(half - e / 2, level.Q, level.P, all, firstHalf);
        band(half + e / 2, level.P, level.Q, secondHalf, all);
        break;
    default:
        break;
    }
}

// The first two branches soften the seam at the start direction once the beam is away from it:
// with d = 0 and e = 255, theta 356 gives 0, 359 gives 93, 0 gives 124 and 3 gives 217. Then come
// the plain areas, e behind the beam and d ahead, and last the 8 degrees on either side of it.
int AlphaFXPainter::radarAlpha(int theta, int phi, int d, int e) {
    if (theta < 4 && phi > 8)
        return d + floorDiv8(e - d) * (theta + 4);
    if (theta >= 356 && phi < 352)
        return d + floorDiv8(e - d) * (theta - 356);
    if (theta <= phi - 8)
        return e;
    if (theta > phi + 8)
        return d;
    if (theta >= phi)
        return d + floorDiv8(255 - d) * (8 - (theta - phi));
    return e + floorDiv8(255 - e) * (theta - phi + 8);
}

void AlphaFXPainter::drawRadar(const AlphaPicture& work, int Angle) {
    // The angles depend on the picture's size alone, so the first radar frame computes them and
    // they are kept until PrepareEffect() clears them.
    if (m_rawAngles.empty()) {
        m_rawAngles.resize(static_cast<std::size_t>(m_width) * m_height);
        std::uint16_t* raw = m_rawAngles.data();
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                *raw++ =
                    static_cast<std::uint16_t>(PixelAngle(m_angles, m_width, m_height, x, y, 0));
    }

    const int pass = Angle / 360;
    const int phi = Angle % 360;
    const long double share = 255.0L / m_passCount;
    // d is the level left by the previous pass and e that of this one: two passes go from 0 to
    // 128, then from 128 to 255.
    int d = AlphaFXRound(share * pass);
    int e = AlphaFXRound(share * (pass + 1));
    if (m_fadeOut) {
        d = 255 - d;
        e = 255 - e;
    }

    // Every pixel's alpha depends on its raw angle alone: one entry per angle.
    std::array<std::uint8_t, 361> alphaOf{};
    for (int raw = 0; raw <= 360; ++raw) {
        // For a raw angle of 30 and a start of 90, theta is 300 counter-clockwise and 60
        // clockwise. The loop includes 360 because PixelAngle() can return it.
        int theta = raw - m_radarStart + 360;
        if (theta >= 360)
            theta -= 360;
        if (m_clockwise)
            theta = 360 - theta;
        alphaOf[raw] = static_cast<std::uint8_t>(radarAlpha(theta, phi, d, e));
    }

    const std::uint16_t* raw = m_rawAngles.data();
    for (int y = 0; y < m_height; ++y) {
        std::uint8_t* p = work.pixel(0, y);
        for (int x = 0; x < m_width; ++x, p += 4) {
            const std::uint8_t a = alphaOf[*raw++];
            const auto& times = AlphaTable[a];
            p[0] = times[p[0]];
            p[1] = times[p[1]];
            p[2] = times[p[2]];
            p[3] = a;
        }
    }
}

} // namespace app
