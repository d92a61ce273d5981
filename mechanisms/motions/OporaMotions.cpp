/*
 * Tabulates the two programs of one window and publishes each rest table twice, once as the other
 * program's start values and once as its own program's stop values, so an edit to a table changes
 * both buttons.
 */
#include "mechanisms/motions/OporaMotions.h"

#include "mechanisms/motions/MotionHelpers.h"

namespace mechanisms {

namespace {

using namespace motion_helpers;

constexpr RestValue kSelectionValues[] = {
    {"FF1703040", kPitch, 0.0f},
    {"FF1703Sharnir", kPitch, 0.0f},
    {"FF1703644", kPitch, 0.0f},
    {"FF1703645", kPitch, 0.0f},
};
// FF1703645 is stretched, not moved, so its neutral value is a scale of 1; a 0 here would flatten
// it.
constexpr RestValue kEngagementValues[] = {
    {"FF1703040", kX, 0.0f},
    {"FF1703Sharnir", kX, 0.0f},
    {"FF1703644", kX, 0.0f},
    {"FF1703645", kScaleX, 1.0f},
};

constexpr MotionStep kSelectionForward[] = {
    single("FF1703040", kPitch, 0.5L),
    single("FF1703Sharnir", kPitch, 0.5L),
    single("FF1703644", kPitch, 0.5L),
    single("FF1703645", kPitch, 0.5L),
};
constexpr auto kSelectionBack = negated(kSelectionForward);

constexpr MotionStep kEngagementForward[] = {
    single("FF1703040", kX, 0.5L),
    single("FF1703Sharnir", kX, 0.5L),
    single("FF1703644", kX, 0.5L),
    extended("FF1703645", kScaleX, 0.001L),
};
constexpr auto kEngagementBack = negated(kEngagementForward);

} // namespace

constinit const viewer::MotionLayout kOporaSelection{
    kEngagementValues, kSelectionForward, kSelectionBack, "FF1703040", kPitch, 10.5f, -10.5f};
// 38 steps of 0.5 cover the 19 units, and the scale grows by 0.038 to 1.038.
constinit const viewer::MotionLayout kOporaEngagement{
    kSelectionValues, kEngagementForward, kEngagementBack, "FF1703040", kX, 19.0f, -19.0f};
constinit const std::span<const viewer::RestValue> kOporaSelectionStop{kSelectionValues};
constinit const std::span<const viewer::RestValue> kOporaEngagementStop{kEngagementValues};

} // namespace mechanisms
