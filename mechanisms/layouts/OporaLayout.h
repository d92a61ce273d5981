#pragma once

// Window of the support of the rod drive (`TFormOpora`).

#include "viewer/core/FrameLayout.h"

#include <span>

namespace mechanisms {

extern const viewer::FrameLayout kOporaFrame;
extern const std::span<const viewer::SceneObjectLayout> kOporaScene;
extern const std::span<const viewer::ModelLayout> kOporaModels;

} // namespace mechanisms
