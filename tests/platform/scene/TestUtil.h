#pragma once

#include <cmath>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

namespace scene::test {

inline void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

inline void expectNear(const glm::vec4& actual, const glm::vec4& expected, float tol) {
    expectNear(glm::vec3(actual), glm::vec3(expected), tol);
    EXPECT_NEAR(actual.w, expected.w, tol);
}

// Single-precision equality to a few ulps; values that are rounding dust
// (below 1e-20) only need to be dust too.
inline void expectFloatBits(const glm::vec3& actual, const glm::vec3& expected) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(expected[i]) < 1e-20f)
            EXPECT_NEAR(actual[i], expected[i], 1e-20f) << "component " << i;
        else
            EXPECT_FLOAT_EQ(actual[i], expected[i]) << "component " << i;
    }
}

} // namespace scene::test
