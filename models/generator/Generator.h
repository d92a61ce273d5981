#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace models {

struct WindowReport {
    std::string className;
    std::size_t triangles = 0; // over every file the window reads
};

// Designs every part of every window and writes each model file once into
// `outDir`/ModeliAnimation/. Throws when a window reads a file nobody designs.
std::vector<WindowReport> writeAllModels(const std::filesystem::path& outDir);

} // namespace models
