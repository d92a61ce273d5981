/*
 * Flattens a scene tree into the list of items to draw and the lights that shine on them. Walker
 * goes depth first, multiplying local matrices on the way down, and expands each proxy into its
 * master's subtree under the proxy's matrix. buildDrawList() then reorders the items so that
 * blended ones come last. The list holds plain pointers into the tree, so the objects must outlive
 * it.
 */
#include "platform/scene/DrawList.h"

#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/LightSource.h"
#include "platform/scene/ProxyObject.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace scene {

namespace {

bool drawsItself(const SceneObject& o) {
    switch (o.kind()) {
    case ObjectKind::FreeForm:
    case ObjectKind::Sphere:
    case ObjectKind::Lines:
        return true;
    case ObjectKind::DummyCube:
        return static_cast<const DummyCube&>(o).showAxes();
    default:
        return false;
    }
}

// Lines and axes are drawn unlit and never blended.
bool blends(const SceneObject& o) {
    return (o.kind() == ObjectKind::FreeForm || o.kind() == ObjectKind::Sphere) &&
           o.material().blending == BlendingMode::Transparency;
}

// The point that stands for the object in depth sorting: the middle of a free form's box, or the
// local origin for an empty box and for other kinds.
glm::vec3 localCentre(const SceneObject& o) {
    if (o.kind() == ObjectKind::FreeForm) {
        const Box b = static_cast<const FreeForm&>(o).localBounds();
        if (!b.empty())
            return b.center();
    }
    return glm::vec3(0.0f);
}

class Walker {
public:
    Walker(DrawList& out, const glm::vec3& eye) : m_out(out), m_eye(eye) {}

    void visit(const SceneObject& o, const glm::mat4& matrix, const ProxyObject* via) {
        if (!o.visible())
            return;
        if (o.kind() == ObjectKind::ProxyObject) {
            const auto& proxy = static_cast<const ProxyObject&>(o);
            // Met again inside its own copy: drawing on would copy without end.
            if (std::find(m_active.begin(), m_active.end(), &proxy) != m_active.end())
                return;
            expandProxy(proxy, matrix);
        } else if (drawsItself(o))
            emit(o, matrix, via);
        else if (o.kind() == ObjectKind::LightSource && !via) {
            // Lights inside a proxy's copy are passed over: the list keeps only a pointer, with no
            // room for the copy's matrix, and the light would be listed twice.
            const auto& light = static_cast<const LightSource&>(o);
            if (light.shining())
                m_out.lights.push_back(&light);
        }
        // A proxy's own children follow its copy, still with the caller's via, since they belong
        // to the proxy and not to the master.
        children(o, matrix, via);
    }

private:
    void children(const SceneObject& o, const glm::mat4& matrix, const ProxyObject* via) {
        for (const auto& c : o.children())
            visit(*c, matrix * c->localMatrix(), via);
    }

    void expandProxy(const ProxyObject& proxy, const glm::mat4& matrix) {
        const SceneObject* master = proxy.master();
        if (!master)
            return;
        // On the stack only during the expansion, so the same proxy can be expanded again
        // elsewhere, such as inside another proxy's copy.
        m_active.push_back(&proxy);
        // The master skips visit(), and with it the visibility test. Its own matrix is not used
        // either: the proxy's takes its place.
        if (drawsItself(*master))
            emit(*master, matrix, &proxy);
        children(*master, matrix, &proxy);
        m_active.pop_back();
    }

    void emit(const SceneObject& o, const glm::mat4& matrix, const ProxyObject* via) {
        DrawItem item;
        item.object = &o;
        item.matrix = matrix;
        item.proxy = via;
        item.transparent = blends(o);
        // Opaque items keep distance 0, as only the transparent ones are sorted by it.
        if (item.transparent)
            item.distance =
                glm::distance(glm::vec3(matrix * glm::vec4(localCentre(o), 1.0f)), m_eye);
        m_out.items.push_back(item);
    }

    DrawList& m_out;
    glm::vec3 m_eye;
    std::vector<const ProxyObject*> m_active;
};

} // namespace

DrawList buildDrawList(const SceneObject& root, const glm::vec3& eye) {
    DrawList list;
    // Starting from the absolute matrix counts in the ancestors of a root that is itself part of a
    // larger tree.
    Walker(list, eye).visit(root, root.absoluteMatrix(), nullptr);
    // Opaque first in tree order; transparent after them, farthest first.
    auto firstTransparent = std::stable_partition(list.items.begin(), list.items.end(),
                                                  [](const DrawItem& i) { return !i.transparent; });
    // Distances 5, 12, 5 become 12, 5, 5, and the stable sort keeps the two equal ones in tree
    // order, so their order does not flicker between frames.
    std::stable_sort(firstTransparent, list.items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    return list;
}

} // namespace scene
