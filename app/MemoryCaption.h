#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace app {

struct PhysicalMemory {
    std::uint64_t totalBytes = 0;
    std::uint64_t availableBytes = 0;
};

// The machine's physical memory as the system reports it (nothing when it cannot
// be read). The counts are 64-bit, so machines with 4 GiB or more show their
// true figures.
std::optional<PhysicalMemory> readPhysicalMemory();

// The main window's caption for the given memory: "megabytes" of 1024417 bytes,
// truncated, as the program has always shown them.
QString memoryCaption(const PhysicalMemory& memory);

} // namespace app
