#pragma once

// Window of the front part of the rod drive (`TFormTyagaPered`).

#include "viewer/core/FrameLayout.h"

#include <span>

namespace mechanisms {

extern const viewer::FrameLayout kTyagaPeredFrame;
extern const std::span<const viewer::SceneObjectLayout> kTyagaPeredScene;
extern const std::span<const viewer::ModelLayout> kTyagaPeredModels;

} // namespace mechanisms
