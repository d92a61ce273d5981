#include "platform/render/ShaderSources.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// The renderer's shaders come from the resources linked into its static
// library: every one must be found by a program that only links the library.
TEST(ShaderSources, EveryShaderOfTheRendererIsInTheResources) {
    for (const char* name :
         {"lit.vert", "lit.frag", "id.vert", "id.frag", "line.vert", "line.geom", "line.frag"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(render::shaderSource(name).find("void main()"), std::string::npos);
    }
}

TEST(ShaderSources, AMissingShaderIsAnErrorNamingIt) {
    try {
        render::shaderSource("missing.frag");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(":/shaders/missing.frag"), std::string::npos)
            << error.what();
    }
}

} // namespace
