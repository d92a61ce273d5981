#pragma once

// The drawing half of the window transition effects: plain C++, no Qt, so
// every frame can be computed and checked without a display.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace app {

// Pixels are blue, green, red, alpha bytes, premultiplied (Qt's
// ARGB32_Premultiplied on a little-endian machine).
static_assert(std::endian::native == std::endian::little);

enum TAlphaFXEffect : std::uint8_t {
    afxLeftRight,
    afxRightLeft,
    afxTopBottom,
    afxBottomTop,
    afxDoubleInwardsVertical,
    afxDoubleOutwardsVertical,
    afxDoubleInwardsHorizontal,
    afxDoubleOutwardsHorizontal,
    afxFade,
    afxRadarRandom,
    afxCustom,
    afxRadarCounterClockwise0,
    afxRadarCounterClockwise90,
    afxRadarCounterClockwise180,
    afxRadarCounterClockwise270,
    afxRadarClockwise0,
    afxRadarClockwise90,
    afxRadarClockwise180,
    afxRadarClockwise270,
};

using TAlphaFXCustomEffect = std::vector<TAlphaFXEffect>;

// AlphaTable[a][v] = (a * v) >> 8: colour value v multiplied by alpha a.
using AlphaTableType = std::array<std::array<std::uint8_t, 256>, 256>;
extern const AlphaTableType AlphaTable;

TAlphaFXCustomEffect MakeEffectList(std::initializer_list<TAlphaFXEffect> effects);
// One of the eight radar effects, drawn after re-seeding from the clock.
TAlphaFXEffect RandomRadarEffect();
// n entries from afxLeftRight … afxRadarRandom; empty for n <= 0.
TAlphaFXCustomEffect RandomEffectList(int n);

// Round to the nearest whole number, halves to even, in extended precision.
int AlphaFXRound(long double value);

// A picture the effects draw into; rows from the top, columns from the left.
struct AlphaPicture {
    std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t bytesPerLine = 0;

    std::uint8_t* pixel(int x, int y) const { return bits + y * bytesPerLine + x * 4; }
};

// Multiplies the colours of every pixel in the inclusive rectangle by a and
// sets its alpha to a; the rectangle is clipped to the picture first.
void FillAlphaRect(const AlphaPicture& picture, int x1, int y1, int x2, int y2, std::uint8_t a);

// Whole degrees of arctan(j / i) for the quarter around the centre, side c.
class AngleTable {
public:
    AngleTable() = default;
    explicit AngleTable(int side);

    int side() const { return m_side; }
    int at(int i, int j) const { return m_degrees[static_cast<std::size_t>(i) * m_side + j]; }

private:
    int m_side = 0;
    std::vector<std::int16_t> m_degrees;
};

AngleTable BuildAngleTable(int width, int height);

// Angle of pixel (x, y) counter-clockwise from the right around the picture's
// centre, less the start direction s, in 0 … 360.
int PixelAngle(const AngleTable& table, int width, int height, int x, int y, int s);

// The four frame parameters.
struct AlphaFXParams {
    int X = 0;
    int Y = 0;
    int Angle = 0;
    int Alpha = 0;

    friend bool operator==(const AlphaFXParams&, const AlphaFXParams&) = default;
};

struct AlphaFXRanges {
    AlphaFXParams start;
    AlphaFXParams end;
};

// start + (end - start) * elapsed / duration, rounded; the end values when the
// duration is not positive.
AlphaFXParams FrameParams(const AlphaFXRanges& ranges, long long elapsedMs, int durationMs);

// Alpha levels of a sweep: P on the swept side, Q on the side not yet reached.
struct SweepLevels {
    int P = 0;
    int Q = 0;
};

// Everything TAlphaFX keeps to draw its frames for one picture size.
class AlphaFXPainter {
public:
    AlphaFXPainter(int width, int height, TAlphaFXEffect effect, int passCount,
                   TAlphaFXCustomEffect effects, bool fadeOut);

    // Builds the angle tables, resolves the random radar entries, sets the
    // ranges and draws the first frame into work.
    AlphaFXRanges PrepareEffect(const AlphaPicture& work);
    void RenderFrame(const AlphaPicture& work, int X, int Y, int Angle, int Alpha);

    // The effect drawn for a frame at X.
    TAlphaFXEffect effectAt(int X) const;
    SweepLevels sweepLevels(int position, int period) const;
    // Alpha of a pixel at angle theta with the beam at phi, between d and e.
    static int radarAlpha(int theta, int phi, int d, int e);

    TAlphaFXEffect effect() const { return m_effect; }
    const TAlphaFXCustomEffect& effects() const { return m_effects; }
    int passCount() const { return m_passCount; }
    bool fadeOut() const { return m_fadeOut; }
    int periodX() const { return m_periodX; }
    int periodY() const { return m_periodY; }
    int edge() const { return m_edge; }
    int radarStart() const { return m_radarStart; }
    bool clockwise() const { return m_clockwise; }
    const AngleTable& angleTable() const { return m_angles; }

private:
    void drawSweep(const AlphaPicture& work, TAlphaFXEffect effect, int X, int Y);
    void drawRadar(const AlphaPicture& work, int Angle);

    int m_width;
    int m_height;
    TAlphaFXEffect m_effect;
    int m_passCount;
    TAlphaFXCustomEffect m_effects;
    bool m_fadeOut;
    int m_periodX = 0;
    int m_periodY = 0;
    int m_edge = 0;
    AngleTable m_angles;
    // PixelAngle with start 0 for every pixel, row by row: the radar only
    // shifts and mirrors it per frame.
    std::vector<std::uint16_t> m_rawAngles;
    int m_radarStart = 0;
    bool m_clockwise = false;
};

} // namespace app
