/*
 * Loads a window's parts into a scene tree and measures how far two of them cut into each other as
 * they move. PartScene builds the tree and records each part's rest matrix, which carried()
 * compares with the current one. swept() turns a zone into an annulus, and ProbedPart uses that
 * once to build a grid and a list of surface points in the part's own frame. penetration() then
 * needs just the current matrices, so poses can change freely between calls.
 */
#include "tests/mechanisms/PartProbe.h"

#include "mechanisms/layouts/AllLayouts.h"
#include "viewer/core/SceneLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace kinematics {

namespace {

const viewer::FrameLayout& frameOf(const char* className) {
    for (const mechanisms::WindowLayout& w : mechanisms::kAllLayouts)
        if (std::strcmp(w.frame->className, className) == 0)
            return *w.frame;
    throw std::logic_error(std::string("no window ") + className);
}

std::string modelPath(const char* fileName) {
    return std::string(TM_MODELS_DIR) + "/" + fileName;
}

std::vector<glm::vec3> verticesOf(const scene::FreeForm& form) {
    std::vector<glm::vec3> v;
    for (const auto& mesh : form.meshObjects())
        v.insert(v.end(), mesh->vertices.begin(), mesh->vertices.end());
    return v;
}

bool standsStill(const char* name) {
    return std::strcmp(name, "Scene") == 0;
}

// How deep the points of `a` reach into `b`, at the pose now.
float deepestPoint(const ProbedPart& a, const ProbedPart& b) {
    // One matrix takes a's stored points straight into b's frame, where b's grid was built, so a
    // new pose needs no rebuilding.
    const glm::mat4 aToB = glm::inverse(b.form().absoluteMatrix()) * a.form().absoluteMatrix();
    float deepest = 0.0f;
    for (const glm::vec3& p : a.points()) {
        const glm::vec3 q = apply(aToB, p);
        // depth() is an unsigned distance, so without this test a point outside b would count as a
        // cut.
        if (b.grid().inside(q))
            deepest = std::max(deepest, b.grid().depth(q));
    }
    return deepest;
}

} // namespace

glm::vec3 apply(const glm::mat4& m, const glm::vec3& p, float w) {
    return glm::vec3(m * glm::vec4(p, w));
}

PartScene::PartScene(const char* className) {
    m_scene = &m_root.addChild<scene::DummyCube>("Scene", 1.0f);
    const viewer::FrameLayout& frame = frameOf(className);
    viewer::buildSceneObjects(*m_scene, frame.scene);
    for (const viewer::ModelLayout& m : frame.models) {
        part(m.freeForm).loadFromFile(modelPath(m.fileName));
        // Taken after loading and before anything moves, since carried() measures motion from this
        // matrix.
        m_rest[m.freeForm] = part(m.freeForm).absoluteMatrix();
    }
}

scene::SceneObject& PartScene::object(const char* name) {
    scene::SceneObject* o = m_scene->findChild(name);
    if (!o)
        throw std::logic_error(std::string("no object ") + name);
    return *o;
}

scene::FreeForm& PartScene::part(const char* name) {
    auto* form = dynamic_cast<scene::FreeForm*>(&object(name));
    if (!form)
        throw std::logic_error(std::string("no free form ") + name);
    return *form;
}

scene::FreeForm& PartScene::addProxyCopy(const char* proxy, const char* original,
                                         const char* fileName) {
    const scene::SceneObject& o = part(original);
    auto& copy = object(proxy).addChild<scene::FreeForm>(std::string(original) + " (proxy)");
    copy.setPosition(glm::vec3(o.position()));
    copy.setDirection(glm::vec3(o.direction()));
    copy.setUp(glm::vec3(o.up()));
    copy.loadFromFile(modelPath(fileName));
    m_rest[copy.name()] = copy.absoluteMatrix();
    return copy;
}

glm::vec3 PartScene::carried(const char* name, const glm::vec3& atRest, float w) {
    if (standsStill(name))
        return atRest;
    // Undoes the rest placement, then applies the current one. With w = 0 the translation drops
    // out, so a direction can be carried too. A name with no recorded rest makes at() throw.
    return apply(object(name).absoluteMatrix() * glm::inverse(m_rest.at(name)), atRest, w);
}

void PartScene::remember(const char* name) {
    // Records the pose of the moment, so it has to run before the object moves; a second call
    // replaces the first.
    m_rest[name] = object(name).absoluteMatrix();
}

// Splits the centre's offset into a length along the axis and one away from it, then widens both
// by the radius. With axisPoint at the origin, axis (0, 0, 2), centre (3, 4, 10) and radius 2,
// along is 10 and out is 5, giving from 8, to 12, inner 3 and outer 7. The axis may have any
// length but zero.
Annulus swept(const Zone& zone, const glm::vec3& axisPoint, const glm::vec3& axis) {
    const glm::vec3 u = glm::normalize(axis);
    const glm::vec3 d = zone.centre - axisPoint;
    const float along = glm::dot(d, u);
    const float out = glm::length(d - u * along);
    return {axisPoint,
            u,
            along - zone.radius,
            along + zone.radius,
            std::max(0.0f, out - zone.radius),
            out + zone.radius};
}

ProbedPart::ProbedPart(scene::FreeForm& form, const glm::mat4& rest, const Annulus& ring,
                       float cell)
    : m_form(form) {
    // The annulus's box in the part's frame (its rims sampled round), kept
    // within the part.
    const glm::mat4 toLocal = glm::inverse(rest);
    const glm::vec3 u = glm::normalize(ring.axis);
    // The cross product with X shrinks to nothing as u nears X, so Y takes over from |u.x| = 0.9.
    const glm::vec3 e1 = glm::normalize(
        glm::cross(u, std::abs(u.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0)));
    const glm::vec3 e2 = glm::cross(u, e1);
    scene::Box region;
    for (int a = 0; a < 360; a += 3)
        for (const float along : {ring.from, ring.to}) {
            const float t = glm::radians(float(a));
            region.add(apply(toLocal, ring.axisPoint + u * along +
                                          ring.outer * (std::cos(t) * e1 + std::sin(t) * e2)));
        }
    // Samples 3 degrees apart can miss outer * (1 - cos 1.5 degrees) of the rim, about 0.03 at
    // radius 100, which this margin covers.
    region.min -= glm::vec3(2.0f);
    region.max += glm::vec3(2.0f);
    const scene::Box bounds = form.localBounds();
    region.min = glm::max(region.min, bounds.min);
    region.max = glm::min(region.max, bounds.max);

    const std::vector<glm::vec3> vertices = verticesOf(form);
    m_grid = std::make_unique<SolidGrid>(vertices, region, cell);
    for (const glm::vec3& p : surfacePoints(vertices, region, cell)) {
        // The annulus is in world space at rest, so points are tested there but stored in the
        // part's frame.
        const glm::vec3 q = apply(rest, p) - ring.axisPoint;
        const float along = glm::dot(q, u);
        const float out = glm::length(q - u * along);
        if (along >= ring.from && along <= ring.to && out >= ring.inner && out <= ring.outer)
            m_points.push_back(p);
    }
}

bool ProbedPart::inside(const glm::vec3& world) const {
    return m_grid->inside(apply(glm::inverse(m_form.absoluteMatrix()), world));
}

float penetration(const ProbedPart& a, const ProbedPart& b) {
    // Both directions are needed: a corner of one part can sink through a flat face of the other
    // while none of the other's points lies inside the first.
    return std::max(deepestPoint(a, b), deepestPoint(b, a));
}

} // namespace kinematics
