#pragma once

#include <cstdint>
#include <functional>

// Runs the work in a forked child and returns the growth of its peak resident
// memory over what it had before the work, in bytes (0 when it cannot be measured).
std::uint64_t peakMemoryGrowth(const std::function<void()>& work);
