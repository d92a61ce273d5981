#pragma once

// Window of the drive axle (`TFormMost103`).

#include "viewer/core/FrameLayout.h"

#include <span>

namespace mechanisms {

extern const viewer::FrameLayout kMost103Frame;
extern const std::span<const viewer::SceneObjectLayout> kMost103Scene;
extern const std::span<const viewer::ModelLayout> kMost103Models;

} // namespace mechanisms
