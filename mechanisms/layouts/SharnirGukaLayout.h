#pragma once

// Window of the Hooke's joint (`TFormSharnirGuka`).

#include "viewer/core/FrameLayout.h"

#include <span>

namespace mechanisms {

extern const viewer::FrameLayout kSharnirGukaFrame;
extern const std::span<const viewer::SceneObjectLayout> kSharnirGukaScene;
extern const std::span<const viewer::ModelLayout> kSharnirGukaModels;

} // namespace mechanisms
