// Feeds arbitrary bytes to the STL reader and checks the invariants of its result.
#include "viewer/core/StlReader.h"

#include "platform/scene/ByteStream.h"
#include "platform/scene/FreeForm.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    scene::FreeForm ff;
    scene::MemoryStream stream(std::as_bytes(std::span(data, size)));
    viewer::readStl(ff, stream);
    for (const auto& mesh : ff.meshObjects()) {
        if (mesh->vertices.size() != mesh->normals.size() || mesh->vertices.size() % 3 != 0)
            std::abort();
        // No facet comes from nothing: even the shortest text facet takes 13 bytes.
        if (mesh->vertices.size() / 3 * 13 > size)
            std::abort();
        // Facets whose vertices are not all finite are dropped.
        for (std::size_t i = 0; i < mesh->vertices.size(); i += 3)
            if (!scene::isFiniteTriangle(mesh->vertices[i], mesh->vertices[i + 1],
                                         mesh->vertices[i + 2]))
                std::abort();
    }
    return 0;
}
