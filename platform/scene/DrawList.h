#pragma once

#include "platform/scene/SceneObject.h"

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace scene {

class LightSource;
class ProxyObject;

// One thing to draw: `object` placed by `matrix` (world from the object's
// frame, same convention as SceneObject::absoluteMatrix()). A copy drawn for a
// proxy has that proxy in `proxy` and the placement the proxy gives it.
struct DrawItem {
    const SceneObject* object = nullptr;
    glm::mat4 matrix{1.0f};
    const ProxyObject* proxy = nullptr;
    bool transparent = false;
    float distance = 0.0f; // from the eye to the centre of what it draws
};

struct DrawList {
    // Opaque items in tree order, then transparent ones from far to near, so a
    // faded part shows what lies inside it from any side.
    std::vector<DrawItem> items;
    std::vector<const LightSource*> lights; // shining and shown, placed by absoluteMatrix()
};

// Walks the tree below `root`, skipping hidden objects with their children.
// Free forms, spheres, lines and dummy cubes with axes shown are drawn; cameras,
// lights and plain objects only pass their placement on. A proxy draws its
// master (hidden or not) and the master's shown children again under its own
// matrix; a proxy met again while it is being expanded draws nothing (nor its
// children), so a proxy inside its own master makes exactly one copy.
DrawList buildDrawList(const SceneObject& root, const glm::vec3& eye);

} // namespace scene
