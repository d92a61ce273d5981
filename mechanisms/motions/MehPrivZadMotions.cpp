/*
 * Tabulates the two programs of one window, where Hvostovik and FFHvostovik are separate objects:
 * engagement slides the first and selection pitches the second, so the names must not be merged.
 */
#include "mechanisms/motions/MehPrivZadMotions.h"

#include "mechanisms/motions/MotionHelpers.h"

namespace mechanisms {

namespace {

using namespace motion_helpers;

constexpr RestValue kEngagementValues[] = {
    {"Hvostovik", kX, 224.0f},
    {"FFValik", kRoll, 0.0f},
    {"FFTyaga", kTurn, 0.0f},
};
constexpr RestValue kSelectionValues[] = {
    {"FFValik", kZ, 0.0f},
    {"FFHvostovik", kPitch, 0.0f},
};

constexpr MotionStep kSelectionForward[] = {
    single("FFValik", kZ, 1.0L),
    extended("FFHvostovik", kPitch, 0.7L),
};
constexpr auto kSelectionBack = negated(kSelectionForward);

constexpr MotionStep kEngagementForward[] = {
    single("FFValik", kRoll, 0.5L),
    single("Hvostovik", kX, -0.5L),
    extended("FFTyaga", kTurn, 0.15L),
};
constexpr auto kEngagementBack = negated(kEngagementForward);

} // namespace

constinit const viewer::MotionLayout kMehPrivZadSelection{
    kEngagementValues, kSelectionForward, kSelectionBack, "FFValik", kZ, 8.0f, -8.0f};
// From rest, 20 steps of 0.5 reach the 10-degree roll, and Hvostovik's X goes from 224 to 214.
constinit const viewer::MotionLayout kMehPrivZadEngagement{
    kSelectionValues, kEngagementForward, kEngagementBack, "FFValik", kRoll, 10.0f, -10.0f};

} // namespace mechanisms
