#include "models/generator/Generator.h"
#include "mechanisms/layouts/AllLayouts.h"
#include "models/generator/Assembly.h"

#include "platform/scene/ByteStream.h"
#include "platform/scene/FreeForm.h"
#include "viewer/core/StlReader.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// How far from the scene's origin a part of each window may reach, placed by
// its window at rest: the assemblies run from about 200 mm (master support)
// to a metre and a half (drive axle); on the gearbox, the cables and the rod
// run on out of the view.
const std::map<std::string, float> kWindowSpan = {
    {"TFormMasterOpora", 320.0f}, {"TFormMehPerekl", 2400.0f}, {"TFormTyagaPered", 900.0f},
    {"TFormMehPrivZad", 2400.0f}, {"TFormPrivSCbol", 1400.0f}, {"TFormMost103", 1600.0f},
    {"TFormSharnirGuka", 700.0f}, {"TFormOpora", 800.0f},
};

class Generated : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Per process: CTest runs the tests of this suite side by side.
        s_dir = fs::temp_directory_path() / ("models_generator_test-" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        s_reports = models::writeAllModels(s_dir);
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    static inline fs::path s_dir;
    static inline std::vector<models::WindowReport> s_reports;
};

TEST_F(Generated, EveryWindowFindsItsModelsAndStaysInBudget) {
    ASSERT_EQ(s_reports.size(), mechanisms::kAllLayouts.size());
    for (const auto& r : s_reports) {
        std::printf("%-18s %8zu triangles\n", r.className.c_str(), r.triangles);
        EXPECT_GT(r.triangles, 0u) << r.className;
        EXPECT_LT(r.triangles, 400000u) << r.className;
    }
}

TEST_F(Generated, EachModelReadsToASaneMesh) {
    for (const mechanisms::WindowLayout& w : mechanisms::kAllLayouts) {
        const float span = kWindowSpan.at(w.frame->className);
        const models::Assembly assembly(*w.frame);
        for (const viewer::ModelLayout& m : w.frame->models) {
            SCOPED_TRACE(std::string(w.frame->className) + " " + m.fileName);
            const fs::path path = s_dir / "ModeliAnimation" / m.fileName;
            ASSERT_TRUE(fs::exists(path));
            scene::FreeForm ff(m.freeForm);
            scene::FileStream stream(path.string());
            viewer::readStl(ff, stream);
            ASSERT_GT(ff.triangleCount(), 0u);
            const scene::Box b = ff.localBounds();
            const glm::vec3 size = b.max - b.min;
            EXPECT_GT(std::max({size.x, size.y, size.z}), 5.0f) << "a speck, not a part";
            // Faces turned outward enclose a positive volume.
            const auto& mesh = *ff.meshObjects().front();
            double volume = 0.0;
            for (std::size_t k = 0; k < mesh.vertices.size(); k += 3)
                volume += glm::dot(
                    glm::dvec3(mesh.vertices[k]),
                    glm::cross(glm::dvec3(mesh.vertices[k + 1]), glm::dvec3(mesh.vertices[k + 2])));
            EXPECT_GT(volume, 0.0) << "faces turned inward";
            const glm::mat4 world = assembly.worldFromLocal(m.freeForm);
            for (int c = 0; c < 8; ++c) {
                const glm::vec3 corner((c & 1) ? b.max.x : b.min.x, (c & 2) ? b.max.y : b.min.y,
                                       (c & 4) ? b.max.z : b.min.z);
                EXPECT_LT(glm::length(glm::vec3(world * glm::vec4(corner, 1.0f))), span)
                    << "the part lies far off its assembly";
            }
        }
    }
}

} // namespace
