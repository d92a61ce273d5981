#pragma once

#include "platform/scene/SceneObject.h"

#include <cstdint>
#include <functional>
#include <string>

namespace scene {

// The root of a scene tree ("GLScene1"). It keeps the identity placement and
// tells one listener about every change in the tree, so the viewer repaints.
class Scene : public SceneObject {
public:
    explicit Scene(std::string name = "GLScene1");

    ObjectKind kind() const override { return ObjectKind::Scene; }

    // Called after every change of any object in the tree (position, angle,
    // scale, visibility, colour, mesh, ...). Keep it cheap: it runs on every step.
    void setChangeHandler(std::function<void()> handler) { m_changeHandler = std::move(handler); }
    // Counts the changes; a renderer can compare it with the count it last drew.
    std::uint64_t changeCount() const { return m_changeCount; }

protected:
    void onTreeChanged() const override;

private:
    std::function<void()> m_changeHandler;
    mutable std::uint64_t m_changeCount = 0;
};

} // namespace scene
