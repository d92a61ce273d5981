#include "platform/scene/FreeForm.h"

#include "platform/scene/ByteStream.h"
#include "platform/scene/MeshFileFormats.h"
#include "platform/scene/SceneError.h"

namespace scene {

void FreeForm::loadFromFile(const std::string& path) {
    FileStream stream(path);
    loadFromStream(path, stream);
}

void FreeForm::loadFromStream(const std::string& fileName, ByteStream& stream) {
    const auto* format = MeshFileFormats::instance().findByFileName(fileName);
    if (!format)
        throw SceneError("Unknown file extension in \"" + fileName + "\"");
    format->reader(*this, stream);
}

std::size_t FreeForm::triangleCount() const {
    std::size_t n = 0;
    for (const auto& m : m_meshObjects)
        n += m->triangleCount();
    return n;
}

} // namespace scene
