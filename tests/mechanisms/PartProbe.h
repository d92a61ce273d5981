#pragma once

// Probing a window's bundled parts while its motion turns them: its scene tree
// with the parts read from the generated files, and each part cut into a grid
// over the ring of space where it can meet another, so hundreds of poses are
// checked quickly.

#include "tests/mechanisms/SolidGrid.h"

#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/Scene.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace kinematics {

constexpr float kCell = 0.5f;                 // mm: grid cells and sample spacing
constexpr float kPenetrationTolerance = 0.5f; // mm

glm::vec3 apply(const glm::mat4& m, const glm::vec3& p, float w = 1.0f);

// A window's scene tree with its parts read from the bundled files.
class PartScene {
public:
    explicit PartScene(const char* className);

    scene::SceneObject& scene() { return *m_scene; }
    scene::SceneObject& object(const char* name);
    scene::FreeForm& part(const char* name);
    // The copy a proxy draws of a free form inside its master, as a free form
    // of its own under the proxy: placed like the original, to be turned with it.
    scene::FreeForm& addProxyCopy(const char* proxy, const char* original, const char* fileName);
    // Where a world point, given at rest, has gone with `name`'s motion
    // ("Scene" for one that stands still).
    glm::vec3 carried(const char* name, const glm::vec3& atRest, float w = 1.0f);
    // Remembers the rest placement of a pivot that carries points.
    void remember(const char* name);
    const glm::mat4& rest(const char* name) const { return m_rest.at(name); }

private:
    scene::Scene m_root;
    scene::DummyCube* m_scene = nullptr;
    std::map<std::string, glm::mat4> m_rest;
};

// A ball of the world where two parts can meet, carried by a scene object.
struct Zone {
    glm::vec3 centre; // at rest
    float radius;
    const char* carrier; // "Scene" when it stands still
};

// The ring of the world swept about an axis (at rest): all of a part that can
// meet another while one of them turns about that axis.
struct Annulus {
    glm::vec3 axisPoint;
    glm::vec3 axis;
    float from, to;     // along the axis from axisPoint
    float inner, outer; // distance from the axis
};

// The annulus a ball sweeps turning about an axis.
Annulus swept(const Zone& zone, const glm::vec3& axisPoint, const glm::vec3& axis);

// One part probed over an annulus: a grid to test the other part's points
// against, and its own surface points there to test. The annulus is given at
// rest, as is `rest`, the part's placement then.
class ProbedPart {
public:
    ProbedPart(scene::FreeForm& form, const glm::mat4& rest, const Annulus& ring,
               float cell = kCell);

    scene::FreeForm& form() const { return m_form; }
    const SolidGrid& grid() const { return *m_grid; }
    const std::vector<glm::vec3>& points() const { return m_points; }
    bool inside(const glm::vec3& world) const;

private:
    scene::FreeForm& m_form;
    std::unique_ptr<SolidGrid> m_grid;
    std::vector<glm::vec3> m_points;
};

// How deep the two parts cut into each other at the pose now: the deepest of
// either's points inside the other (0 when apart).
float penetration(const ProbedPart& a, const ProbedPart& b);

} // namespace kinematics
