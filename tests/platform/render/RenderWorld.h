#pragma once

#include "platform/render/SceneViewer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/LightSource.h"
#include "platform/scene/Scene.h"

#include <QColor>
#include <QImage>

#include <memory>
#include <ostream>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace rendertest {

// The viewers of the windows: a camera aimed at a pivot at the origin, a white
// point light riding with the camera at (100, 0, 100) in its frame.
struct World {
    scene::Scene scene;
    scene::DummyCube* target = nullptr;
    scene::Camera* camera = nullptr;
    scene::LightSource* light = nullptr;

    explicit World(const glm::vec3& cameraPosition = {0.0f, 0.0f, 1000.0f});
};

// A square of side 2 * half in the plane z = `z`, facing +Z (counter-clockwise
// seen from +Z) or, with `facingAway`, facing -Z; one normal per vertex.
scene::FreeForm& addSquare(scene::SceneObject& parent, const std::string& name, float z, float half,
                           const glm::vec4& diffuse, bool facingAway = false);

// A closed box of half size `half` about `centre`, faces outwards.
scene::FreeForm& addBox(scene::SceneObject& parent, const std::string& name,
                        const glm::vec3& centre, float half, const glm::vec4& diffuse);

// The colour the fixed-function formula gives a surface point: global ambient
// 0.2, one white point light without ambient or specular part.
glm::vec3 litColour(const scene::Material& m, const glm::vec3& point, const glm::vec3& normal,
                    const glm::vec3& lightPosition);

// A viewer of the given size showing the world, never shown on screen.
std::unique_ptr<render::SceneViewer> makeViewer(World& world, int width = 200, int height = 150);

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << '(' << c.r << ", " << c.g << ", " << c.b << ')';
}
Rgb pixel(const QImage& image, int x, int y);
Rgb toRgb(const glm::vec3& colour);
// Largest difference of one channel.
int distance(const Rgb& a, const Rgb& b);

inline const Rgb kBackground{35, 35, 65};

} // namespace rendertest
