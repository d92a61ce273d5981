#pragma once

#include <string>

namespace render {

// The text of a shader kept in the program's resources (resources/shaders),
// by file name ("line.geom"). Throws std::runtime_error naming the file when
// it is missing or cannot be read.
std::string shaderSource(const std::string& fileName);

// The lighting program's sources for a number of lights (what the renderer
// draws solids with; the render benchmark's bare loop uses them too).
std::string litVertexSource(int lightCount);
std::string litFragmentSource(int lightCount);

} // namespace render
