#pragma once

// Window of the rear part of the rod drive (`TFormMehPrivZad`).

#include "viewer/core/FrameLayout.h"

#include <span>

namespace mechanisms {

extern const viewer::FrameLayout kMehPrivZadFrame;
extern const std::span<const viewer::SceneObjectLayout> kMehPrivZadScene;
extern const std::span<const viewer::ModelLayout> kMehPrivZadModels;

} // namespace mechanisms
