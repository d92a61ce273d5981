/*
 * Tabulates two shift programs and an endless view rotation for one window; the programs move
 * different properties of the shared parts FFValik, FFSharBol and FFTyaga, which is why each can
 * reset the other's values without touching its own.
 */
#include "mechanisms/motions/MehPereklMotions.h"

#include "mechanisms/motions/MotionHelpers.h"

namespace mechanisms {

namespace {

using namespace motion_helpers;

// Selection's start returns the engagement values, and the other way round.
constexpr RestValue kEngagementValues[] = {
    {"FFValik", kRoll, 0.0f},
    {"FFSharBol", kX, 0.0f},
    {"FFTyaga", kPitch, 0.0f},
};
constexpr RestValue kSelectionValues[] = {
    {"FFValik", kZ, 0.0f},        {"FFSharBol", kZ, 0.0f}, {"FFTyaga", kZ, 0.0f},
    {"FFRychag2pl", kTurn, 0.0f}, {"FFSharMal", kX, 0.0f},
};

constexpr MotionStep kSelectionForward[] = {
    single("FFValik", kZ, 0.5L),    single("FFSharBol", kZ, 0.5L),
    single("FFTyaga", kZ, -0.5L),   extended("FFRychag2pl", kTurn, 0.4L),
    single("FFSharMal", kX, -0.5L),
};
constexpr auto kSelectionBack = negated(kSelectionForward);

constexpr MotionStep kEngagementForward[] = {
    single("FFValik", kRoll, 0.5L),
    extended("FFSharBol", kX, -0.6L),
    extended("FFTyaga", kPitch, -0.3L),
};
constexpr auto kEngagementBack = negated(kEngagementForward);

constexpr MotionStep kViewRotation[] = {extended("Scene", kTurn, 0.3L)};

} // namespace

constinit const viewer::MotionLayout kMehPereklSelection{
    kEngagementValues, kSelectionForward, kSelectionBack, "FFValik", kZ, 8.0f, -8.0f};
// Here 20 steps of 0.5 make the 10-degree roll, while FFSharBol moves -12 along X.
constinit const viewer::MotionLayout kMehPereklEngagement{
    kSelectionValues, kEngagementForward, kEngagementBack, "FFValik", kRoll, 10.0f, -10.0f};
constinit const std::span<const viewer::MotionStep> kMehPereklViewRotation{kViewRotation};

} // namespace mechanisms
