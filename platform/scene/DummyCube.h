#pragma once

#include "platform/scene/SceneObject.h"

namespace scene {

// An invisible pivot: draws nothing but its children, and its axes when asked.
class DummyCube : public SceneObject {
public:
    explicit DummyCube(std::string name = {}, float cubeSize = 1.0f)
        : SceneObject(std::move(name)), m_cubeSize(cubeSize) {}

    ObjectKind kind() const override { return ObjectKind::DummyCube; }

    float cubeSize() const { return m_cubeSize; }
    void setCubeSize(float size) {
        if (size != m_cubeSize) {
            m_cubeSize = size;
            notifyChange();
        }
    }
    // Three dashed lines through the origin along the local axes.
    bool showAxes() const { return m_showAxes; }
    void setShowAxes(bool show) {
        if (show != m_showAxes) {
            m_showAxes = show;
            notifyChange();
        }
    }

private:
    float m_cubeSize;
    bool m_showAxes = false;
};

} // namespace scene
