/*
 * Tabulates a pedal stroke with its computed release, plus two limitless rotations, one for the
 * spinning discs and one for the view.
 */
#include "mechanisms/motions/PrivSCbolMotions.h"

#include "mechanisms/motions/MotionHelpers.h"

namespace mechanisms {

namespace {

using namespace motion_helpers;

constexpr MotionStep kPress[] = {
    single("Pedal", kRoll, -0.5L),           extended("FFPruginaPedali", kScaleY, 0.006L),
    extended("FFTolkatelPodped", kY, -0.6L), extended("FFRychagVilka", kRoll, -0.2L),
    extended("FFTolkatelPGU", kX, -0.4L),    extended("MuftaSc", kX, 0.3L),
};
constexpr auto kRelease = negated(kPress);

// Equal deltas keep the four parts at a fixed angle to one another.
constexpr MotionStep kSteadyTurn[] = {
    single("Mahovik", kPitch, 1.0L),
    single("DiskNajim", kPitch, 1.0L),
    single("DiskVedom", kPitch, 1.0L),
    single("FlanecT_180", kPitch, 1.0L),
};

constexpr MotionStep kViewRotation[] = {extended("Scene", kTurn, 0.3L)};

} // namespace

// The rest table is empty, so a press resets nothing. Pressing runs negative: 44 steps of -0.5 go
// from 0 to -22, and release climbs back to 0.
constinit const viewer::MotionLayout kPrivSCbolPedal{{},    kPress, kRelease, "Pedal",
                                                     kRoll, -22.0f, 0.0f};
constinit const std::span<const viewer::MotionStep> kPrivSCbolSteadyTurn{kSteadyTurn};
constinit const std::span<const viewer::MotionStep> kPrivSCbolViewRotation{kViewRotation};

} // namespace mechanisms
