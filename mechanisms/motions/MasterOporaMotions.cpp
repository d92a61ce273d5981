/*
 * Tabulates the selection and engagement programs of one window, each return half being computed
 * from its forward half so that the two cannot drift apart when a step is edited.
 */
#include "mechanisms/motions/MasterOporaMotions.h"

#include "mechanisms/motions/MotionHelpers.h"

namespace mechanisms {

namespace {

using namespace motion_helpers;

constexpr RestValue kSelectionRest[] = {
    {"Korpus", kPitch, 0.0f},   {"SharnirBol", kPitch, 0.0f}, {"SharnirBol", kZ, -21.6f},
    {"SharnirBol", kY, -80.0f}, {"Krestovina", kPitch, 0.0f}, {"Serga", kY, 0.0f},
    {"Rychag", kRoll, 0.0f},    {"SharnirMal", kX, -40.0f},
};

constexpr MotionStep kSelectionForward[] = {
    single("Korpus", kPitch, 0.5L),   single("Krestovina", kPitch, 0.5L),
    single("Serga", kY, 0.5L),        single("Rychag", kRoll, 0.5L),
    single("SharnirMal", kX, 0.5L),   extended("SharnirBol", kPitch, 0.8L),
    extended("SharnirBol", kZ, 0.7L), extended("SharnirBol", kY, -0.2L),
};
constexpr auto kSelectionBack = negated(kSelectionForward);

constexpr MotionStep kEngagementForward[] = {
    single("Korpus", kRoll, 0.5L),
    extended("SharnirBol", kX, 0.7L),
};
constexpr auto kEngagementBack = negated(kEngagementForward);

} // namespace

// Korpus is the watched part: 21 steps of 0.5 take its pitch from 0 to 10.5. Over the same 21
// steps SharnirBol's Z goes from -21.6 to -6.9 and its Y from -80 to -84.2.
constinit const viewer::MotionLayout kMasterOporaSelection{
    kSelectionRest, kSelectionForward, kSelectionBack, "Korpus", kPitch, 10.5f, -10.5f};
constinit const viewer::MotionLayout kMasterOporaEngagement{
    kSelectionRest, kEngagementForward, kEngagementBack, "Korpus", kRoll, 10.5f, -10.5f};

} // namespace mechanisms
