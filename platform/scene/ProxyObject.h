#pragma once

#include "platform/scene/SceneObject.h"

namespace scene {

// Draws its master a second time, with the master's children, placed by the
// proxy's own matrix: the master's own placement is not applied again. A proxy
// met again while its master is being drawn for it draws nothing, so a proxy
// that hangs inside its own master yields exactly one copy. (DrawList expands it.)
class ProxyObject : public SceneObject {
public:
    explicit ProxyObject(std::string name = {}, SceneObject* master = nullptr)
        : SceneObject(std::move(name)), m_master(master) {}

    ObjectKind kind() const override { return ObjectKind::ProxyObject; }

    SceneObject* master() const { return m_master; }
    void setMaster(SceneObject* master) {
        if (master != m_master) {
            m_master = master;
            notifyChange();
        }
    }

private:
    SceneObject* m_master;
};

} // namespace scene
