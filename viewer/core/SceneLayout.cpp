/*
 * Builds a window's scene tree from a table of object descriptions, and forms the paths of its
 * model files. For each entry buildSceneObjects finds the parent, has makeObject create the right
 * kind of object, sets orientation, position and material, and then hands the object to the
 * parent. Since names are looked up in the tree built so far, parents and proxy masters must come
 * before the entries that use them.
 */
#include "viewer/core/SceneLayout.h"

#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/Lines.h"
#include "platform/scene/ProxyObject.h"
#include "platform/scene/Sphere.h"

#include <memory>
#include <stdexcept>

namespace viewer {

namespace {

std::unique_ptr<scene::SceneObject> makeObject(const SceneObjectLayout& l,
                                               scene::SceneObject& sceneRoot) {
    switch (l.kind) {
    case LayoutKind::DummyCube:
        return std::make_unique<scene::DummyCube>(l.name, l.size);
    case LayoutKind::FreeForm:
        return std::make_unique<scene::FreeForm>(l.name);
    case LayoutKind::Sphere:
        return std::make_unique<scene::Sphere>(l.name, l.size);
    case LayoutKind::Lines: {
        auto lines = std::make_unique<scene::Lines>(l.name);
        lines->setLineWidth(l.size);
        if (l.lineColor)
            lines->setLineColor(*l.lineColor);
        for (int i = 0; i < l.lineNodes; ++i)
            lines->addNode(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        return lines;
    }
    case LayoutKind::Proxy: {
        // The search starts from the top of the whole tree, not from `sceneRoot`, so a master may
        // also lie outside the branch being built.
        scene::SceneObject* master = l.master ? sceneRoot.root().findChild(l.master) : nullptr;
        if (!master)
            throw std::logic_error(std::string("proxy master not declared: ") +
                                   (l.master ? l.master : "(none)"));
        return std::make_unique<scene::ProxyObject>(l.name, master);
    }
    }
    throw std::logic_error("unknown layout kind");
}

} // namespace

void buildSceneObjects(scene::SceneObject& sceneRoot, std::span<const SceneObjectLayout> layout) {
    for (const SceneObjectLayout& l : layout) {
        // The root is compared by name first, so an entry can hang directly below it.
        scene::SceneObject* parent = std::string_view(l.parent) == sceneRoot.name()
                                         ? &sceneRoot
                                         : sceneRoot.findChild(l.parent);
        if (!parent)
            throw std::logic_error(std::string("parent not declared: ") + l.parent);
        // A throw here or above leaves the entries already built attached to the tree.
        auto object = makeObject(l, sceneRoot);
        const bool storedAngles =
            l.pitchAngle != 0.0f || l.turnAngle != 0.0f || l.rollAngle != 0.0f;
        if (storedAngles) {
            // The setters store the normalised angles; the turns they make are
            // replaced by the layout's exact vectors just below.
            object->setPitchAngle(l.pitchAngle);
            object->setTurnAngle(l.turnAngle);
            object->setRollAngle(l.rollAngle);
        }
        // With stored angles the vectors are written even when the layout has none, because the
        // setters above have turned the object. With neither angles nor vectors the orientation
        // stays as constructed.
        if (l.direction || storedAngles)
            object->setDirection(l.direction.value_or(glm::vec3(0.0f, 0.0f, 1.0f)));
        if (l.up || storedAngles)
            object->setUp(l.up.value_or(glm::vec3(0.0f, 1.0f, 0.0f)));
        if (l.scale)
            object->setScale(*l.scale);
        object->setPosition(l.position);
        object->setHint(l.hint);
        // Works on a copy, so colours absent from the layout keep the object's own values.
        // Blending has no such fallback and is set for each entry.
        scene::Material m = object->material();
        if (l.ambient)
            m.ambient = *l.ambient;
        if (l.diffuse)
            m.diffuse = *l.diffuse;
        if (l.emission)
            m.emission = *l.emission;
        if (l.specular)
            m.specular = *l.specular;
        m.blending =
            l.transparency ? scene::BlendingMode::Transparency : scene::BlendingMode::Opaque;
        object->setMaterial(m);
        object->setVisible(l.visible);
        // Ownership passes to the parent, and `object` is empty afterwards, so every setting has
        // to come before this line.
        parent->addChild(std::move(object));
    }
}

std::string modelPath(const std::string& modelDir, const char* fileName) {
    return modelDir + "/ModeliAnimation/" + fileName;
}

} // namespace viewer
