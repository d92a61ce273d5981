#pragma once

#include "platform/scene/Mesh.h"

#include <string>

namespace scene {

class ByteStream;

// A scene object that draws meshes read from files.
class FreeForm {
public:
    const MeshObjectList& meshObjects() const { return m_meshObjects; }
    MeshObjectList& meshObjects() { return m_meshObjects; }

    // Replaces the meshes with the content of the file. The file is opened first
    // (SceneError "Cannot open file ..." when that fails), then read by the reader
    // registered for its extension (SceneError when there is none).
    void loadFromFile(const std::string& path);
    // Same, from an already opened stream; fileName only chooses the reader.
    void loadFromStream(const std::string& fileName, ByteStream& stream);

    std::size_t triangleCount() const;

private:
    MeshObjectList m_meshObjects;
};

} // namespace scene
