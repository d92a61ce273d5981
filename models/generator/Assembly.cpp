/*
 * Builds a scene tree from a window's layout and uses its matrices to carry designed meshes
 * between world coordinates and object frames. A part's file name leads to its free form, and that
 * object's inverse matrix brings the mesh into its frame. Unknown names throw std::logic_error.
 */
#include "models/generator/Assembly.h"

#include "platform/scene/DummyCube.h"
#include "viewer/core/SceneLayout.h"

#include <stdexcept>

namespace models {

// The layout is held by reference, so it must outlive this object.
Assembly::Assembly(const viewer::FrameLayout& frame) : m_frame(frame) {
    m_root = &m_scene.addChild<scene::DummyCube>("Scene");
    viewer::buildSceneObjects(*m_root, frame.scene);
}

glm::mat4 Assembly::worldFromLocal(std::string_view object) const {
    const scene::SceneObject* o = m_root->findChild(object);
    if (!o)
        throw std::logic_error("no scene object " + std::string(object));
    return o->absoluteMatrix();
}

glm::mat4 Assembly::localFromWorld(std::string_view object) const {
    const scene::SceneObject* o = m_root->findChild(object);
    if (!o)
        throw std::logic_error("no scene object " + std::string(object));
    return o->inverseAbsoluteMatrix();
}

std::string Assembly::freeFormOf(std::string_view file) const {
    for (const viewer::ModelLayout& m : m_frame.models)
        if (file == m.fileName)
            return m.freeForm;
    throw std::logic_error(std::string(m_frame.className) + " reads no " + std::string(file));
}

Mesh Assembly::toFileFrame(const PartModel& part) const {
    if (part.ownFrame)
        return part.mesh;
    // A mesh with its own frame has returned by now, so its file name is not looked up.
    return part.mesh.transformed(localFromWorld(freeFormOf(part.file)));
}

} // namespace models
