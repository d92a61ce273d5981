/*
 * Holds the step and rest tables of two programs that share the same lever, fork and sleeve
 * objects, and joins them into one layout each. Both backward tables are negated from the forward
 * ones, so a changed step size stays matched in both directions.
 */
#include "mechanisms/motions/TyagaPeredMotions.h"

#include "mechanisms/motions/MotionHelpers.h"

namespace mechanisms {

namespace {

using namespace motion_helpers;

constexpr RestValue kSelectionStart[] = {
    {"Vtulka520Val010", kX, 135.0f}, {"FFRychag112", kRoll, 0.0f}, {"Rychag112", kRoll, 0.0f},
    {"Tyaga206500", kTurn, 0.0f},    {"Valik415", kX, 0.0f},
};
constexpr RestValue kEngagementStart[] = {
    {"Rychag112", kPitch, 0.0f},       {"Rychag112", kTurn, 0.0f},
    {"FFRychag112", kTurn, 0.0f},      {"FFVtulka520Val010", kPitch, 0.0f},
    {"Vtulka520Val010", kPitch, 0.0f},
};

constexpr MotionStep kSelectionForward[] = {
    single("Rychag112", kPitch, 0.5L),
    single("FFVtulka520Val010", kPitch, 1.25L),
    extended("Vtulka520Val010", kPitch, 0.4L),
};
constexpr auto kSelectionBack = negated(kSelectionForward);

constexpr MotionStep kEngagementForward[] = {
    single("FFRychag112", kRoll, 0.5L),
    extended("Valik415", kX, 0.7L),
    extended("Vtulka520Val010", kX, 0.7L),
    extended("Tyaga206500", kTurn, -0.16L),
};
constexpr auto kEngagementBack = negated(kEngagementForward);

} // namespace

// At 0.5 a step the watched pitch goes from 0 to 4 in eight steps, while FFVtulka520Val010 gains
// 10 and Vtulka520Val010 3.2.
constinit const viewer::MotionLayout kTyagaPeredSelection{
    kSelectionStart, kSelectionForward, kSelectionBack, "Rychag112", kPitch, 4.0f, -4.0f};
// From 0 to 11 takes 22 steps, which carry both X positions by 15.4.
constinit const viewer::MotionLayout kTyagaPeredEngagement{
    kEngagementStart, kEngagementForward, kEngagementBack, "FFRychag112", kRoll, 11.0f, -11.0f};

} // namespace mechanisms
