/*
 * Builds small scenes of known geometry and computes the colours to expect from them, so rendered
 * pixels can be checked against a formula. The shape helpers add meshes to a World, makeViewer
 * connects that World to a viewer, and the colour helpers bring image and formula to the same 0 to
 * 255 channels. The viewer is given pointers into the World, which must stay alive while the
 * viewer draws it.
 */
#include "tests/platform/render/RenderWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace rendertest {

World::World(const glm::vec3& cameraPosition) {
    target = &scene.addChild<scene::DummyCube>("Target");
    camera = &scene.addChild<scene::Camera>("GLCamera1");
    camera->setPosition(cameraPosition);
    camera->setTargetObject(target);
    light = &camera->addChild<scene::LightSource>("GLLightSource1");
    light->setPosition({100.0f, 0.0f, 100.0f});
}

scene::FreeForm& addSquare(scene::SceneObject& parent, const std::string& name, float z, float half,
                           const glm::vec4& diffuse, bool facingAway) {
    auto& form = parent.addChild<scene::FreeForm>(name);
    auto mesh = std::make_unique<scene::MeshObject>();
    const glm::vec3 a{-half, -half, z}, b{half, -half, z}, c{half, half, z}, d{-half, half, z};
    const glm::vec3 corners[] = {a, b, c, a, c, d};
    const glm::vec3 normal{0.0f, 0.0f, facingAway ? -1.0f : 1.0f};
    // With facingAway, k runs 2, 1, 0, 5, 4, 3, giving the triangles c, b, a and d, c, a.
    for (int i = 0; i < 6; ++i) {
        // Facing away: the same triangles wound the other way round.
        const int k = facingAway ? (i / 3) * 3 + (2 - i % 3) : i;
        mesh->vertices.push_back(corners[k]);
        mesh->normals.push_back(normal);
    }
    form.meshObjects().push_back(std::move(mesh));
    form.meshChanged();
    form.setColor(scene::MaterialColor::Diffuse, diffuse);
    return form;
}

scene::FreeForm& addBox(scene::SceneObject& parent, const std::string& name,
                        const glm::vec3& centre, float half, const glm::vec4& diffuse) {
    auto& form = parent.addChild<scene::FreeForm>(name);
    auto mesh = std::make_unique<scene::MeshObject>();
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    // Each face as normal, u, v with u x v = normal: counter-clockwise outside.
    const glm::vec3 faces[6][3] = {{x, y, z},  {-x, z, y}, {y, z, x},
                                   {-y, x, z}, {z, x, y},  {-z, y, x}};
    // Corners are repeated per face so that each vertex can carry its own face's flat normal. For
    // the +X face, c0 to c3 have (y, z) offsets (-,-), (+,-), (+,+), (-,+) times half.
    for (const auto& [n, u, v] : faces) {
        const glm::vec3 c0 = centre + half * (n - u - v), c1 = centre + half * (n + u - v);
        const glm::vec3 c2 = centre + half * (n + u + v), c3 = centre + half * (n - u + v);
        for (const glm::vec3& p : {c0, c1, c2, c0, c2, c3}) {
            mesh->vertices.push_back(p);
            mesh->normals.push_back(n);
        }
    }
    form.meshObjects().push_back(std::move(mesh));
    form.meshChanged();
    form.setColor(scene::MaterialColor::Diffuse, diffuse);
    return form;
}

glm::vec3 litColour(const scene::Material& m, const glm::vec3& point, const glm::vec3& normal,
                    const glm::vec3& lightPosition) {
    const glm::vec3 l = glm::normalize(lightPosition - point);
    // A surface turned away from the light gets 0, not a negative share. The point must differ
    // from the light's position and the normal must not be zero, or normalizing fails.
    const float d = std::max(glm::dot(glm::normalize(normal), l), 0.0f);
    const glm::vec3 c =
        glm::vec3(m.emission) + 0.2f * glm::vec3(m.ambient) + d * glm::vec3(m.diffuse);
    // White diffuse lit head-on with ambient 0.2 sums to 0.04 + 1 = 1.04 and is cut to 1.
    return glm::clamp(c, 0.0f, 1.0f);
}

// Draws nothing itself; the caller still has to render or show the viewer.
std::unique_ptr<render::SceneViewer> makeViewer(World& world, int width, int height) {
    auto viewer = std::make_unique<render::SceneViewer>();
    viewer->resize(width, height);
    viewer->setScene(&world.scene);
    viewer->setCamera(world.camera);
    return viewer;
}

// The point must lie inside the image, with y counted down from the top row; alpha is dropped.
Rgb pixel(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
}

Rgb toRgb(const glm::vec3& colour) {
    auto channel = [](float v) {
        // Rounds to nearest: 0.5 gives 127.5 and so 128, where a plain cast would give 127.
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(colour.r), channel(colour.g), channel(colour.b)};
}

int distance(const Rgb& a, const Rgb& b) {
    // Channels are not summed: (35, 35, 65) and (37, 35, 60) are 5 apart, not 7.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

} // namespace rendertest
