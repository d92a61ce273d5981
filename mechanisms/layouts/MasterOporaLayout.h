#pragma once

// Window of the master support of the cable drive (`TFormMasterOpora`).

#include "viewer/core/FrameLayout.h"

#include <span>

namespace mechanisms {

extern const viewer::FrameLayout kMasterOporaFrame;
extern const std::span<const viewer::SceneObjectLayout> kMasterOporaScene;
extern const std::span<const viewer::ModelLayout> kMasterOporaModels;

} // namespace mechanisms
