#pragma once

// Which motions `transmission --record` and `--snapshot` can start in each
// window, for the command line before any window exists. Each window declares
// its own beside its controls (`recordMotions` of its class).

#include "viewer/RecordMotion.h"

#include <span>

namespace viewer {
struct FrameLayout;
} // namespace viewer

namespace mechanisms {

// The motions of the window built from `frame`, the first its default; none
// for a window that has none.
std::span<const viewer::RecordMotion> recordMotions(const viewer::FrameLayout& frame);

} // namespace mechanisms
