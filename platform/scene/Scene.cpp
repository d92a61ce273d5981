/*
 * Counts each change in the tree, then calls the handler if one is set.
 */
#include "platform/scene/Scene.h"

namespace scene {

Scene::Scene(std::string name) : SceneObject(std::move(name)) {}

void Scene::onTreeChanged() const {
    ++m_changeCount;
    if (m_changeHandler)
        m_changeHandler();
}

} // namespace scene
