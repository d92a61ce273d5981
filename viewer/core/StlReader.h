#pragma once

namespace scene {
class ByteStream;
class FreeForm;
} // namespace scene

namespace viewer {

// Replaces the free form's meshes with the STL (binary or ASCII) read from the stream.
// Bad input never throws: a malformed ASCII file leaves the free form with no mesh,
// a short binary file keeps the complete facets it holds. Facets whose vertices are
// not all finite are dropped in both forms.
void readStl(scene::FreeForm& freeForm, scene::ByteStream& stream);

// Registers the reader for the extension "stl" ("Stereolithography files").
void registerStlFormat();

} // namespace viewer
