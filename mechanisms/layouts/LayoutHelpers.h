#pragma once

// Small pieces the window tables share: colour literals and the measuring
// objects that the windows with measurement tools declare alike.

#include "viewer/core/SceneLayout.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace mechanisms::layout_helpers {

using viewer::LayoutKind;
using viewer::ModelLayout;
using viewer::SceneObjectLayout;

constexpr glm::vec4 rgba(float r, float g, float b, float a) {
    return {r, g, b, a};
}
constexpr glm::vec3 xyz(float x, float y, float z) {
    return {x, y, z};
}

constexpr glm::vec4 kRed = rgba(1, 0, 0, 1);

// The hidden measuring line: two nodes, red, 3 pixels wide.
constexpr SceneObjectLayout measuringLine() {
    return {.name = "O_L",
            .kind = LayoutKind::Lines,
            .parent = "Scene",
            .visible = false,
            .size = 3.0f,
            .lineNodes = 2,
            .lineColor = kRed};
}

// A hidden point marker, a red sphere.
constexpr SceneObjectLayout marker(const char* name, float radius) {
    return {.name = name,
            .kind = LayoutKind::Sphere,
            .parent = "Scene",
            .diffuse = kRed,
            .visible = false,
            .size = radius};
}

} // namespace mechanisms::layout_helpers
