#pragma once

// Window of the hydropneumatic clutch drive (`TFormPrivSCbol`).

#include "viewer/core/FrameLayout.h"

#include <span>

namespace mechanisms {

extern const viewer::FrameLayout kPrivSCbolFrame;
extern const std::span<const viewer::SceneObjectLayout> kPrivSCbolScene;
extern const std::span<const viewer::ModelLayout> kPrivSCbolModels;

} // namespace mechanisms
