#pragma once

#include "models/kit/Mesh.h"

#include <string>

namespace models {

// Writes a binary STL: 80-byte header, triangle count, then per triangle the
// unit normal of its winding, three corners and a zero attribute word.
// Throws std::runtime_error when the file cannot be written.
void writeBinaryStl(const std::string& path, const Mesh& mesh);

} // namespace models
