#pragma once

// Window of the cable-drive shift mechanism (`TFormMehPerekl`).

#include "viewer/core/FrameLayout.h"

#include <span>

namespace mechanisms {

extern const viewer::FrameLayout kMehPereklFrame;
extern const std::span<const viewer::SceneObjectLayout> kMehPereklScene;
extern const std::span<const viewer::ModelLayout> kMehPereklModels;

} // namespace mechanisms
