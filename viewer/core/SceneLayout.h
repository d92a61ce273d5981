#pragma once

// A window's scene tree as data: every object below `Scene` as the layout declares
// it, in the layout's order. The frame adds the target sphere, `Scene`, the camera
// and its light around them.

#include "platform/scene/SceneTypes.h"

#include <optional>
#include <span>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace scene {
class SceneObject;
} // namespace scene

namespace viewer {

enum class LayoutKind { DummyCube, FreeForm, Sphere, Lines, Proxy };

struct SceneObjectLayout {
    const char* name;
    LayoutKind kind;
    const char* parent; // "Scene" or an object declared earlier
    glm::vec3 position{0.0f};
    const char* hint = ""; // display name, UTF-8
    std::optional<glm::vec4> ambient = {};
    std::optional<glm::vec4> diffuse = {};
    std::optional<glm::vec4> emission = {};
    std::optional<glm::vec4> specular = {};
    bool transparency = false; // blending: alpha-blended instead of opaque
    bool visible = true;
    float size = 1.0f;                       // cube size, sphere radius or line width
    std::optional<glm::vec3> direction = {}; // stored orientation, where the layout has one
    std::optional<glm::vec3> up = {};
    std::optional<glm::vec3> scale = {};
    const char* master = nullptr; // proxies: the object they draw again
    int lineNodes = 0;            // lines: how many nodes, all at the origin
    std::optional<glm::vec4> lineColor = {};
    // Angles the layout stores with its orientation. They are bookkeeping: the
    // orientation is `direction` and `up` (the defaults where those are absent).
    float pitchAngle = 0.0f;
    float turnAngle = 0.0f;
    float rollAngle = 0.0f;
    // Back-face colours some layouts store; culling hides back faces, so only data.
    std::optional<glm::vec4> backAmbient = {};
    std::optional<glm::vec4> backDiffuse = {};
};

// A model file and the free form it is read into.
struct ModelLayout {
    const char* fileName;
    const char* freeForm;
};

// Where a window reads a model file: ModelDir + "/ModeliAnimation/" + the name.
std::string modelPath(const std::string& modelDir, const char* fileName);

// Builds the objects under `parentRoot` (the window's `Scene`). Throws
// std::logic_error when a parent or master is not declared before its use.
void buildSceneObjects(scene::SceneObject& sceneRoot, std::span<const SceneObjectLayout> layout);

} // namespace viewer
