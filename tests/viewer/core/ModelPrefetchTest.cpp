/*
 * Checks that meshes read ahead by a ModelPrefetch equal those of a direct read and are handed out
 * once per listing. take() is static and is not told which prefetch to use, so each test depends
 * on a ModelPrefetch being alive at that moment, or on none being alive. When take() returns false
 * the form is left for the caller to load.
 */
#include "viewer/core/ModelPrefetch.h"

#include "platform/scene/FreeForm.h"
#include "platform/scene/SceneError.h"
#include "viewer/core/StlReader.h"

#include <gtest/gtest.h>

#include <string>

using scene::FreeForm;
using viewer::ModelPrefetch;

namespace {

const std::string kAscii = std::string(TM_TEST_DATA_DIR) + "/quad-nonfinite-ascii.stl";
const std::string kBinary = std::string(TM_TEST_DATA_DIR) + "/quad-nonfinite-binary.stl";
const std::string kMissing = std::string(TM_TEST_DATA_DIR) + "/no-such-part.stl";

// The format has to be registered first, since loadFromFile picks its reader by the file's
// extension.
FreeForm readDirectly(const std::string& path) {
    viewer::registerStlFormat();
    FreeForm form;
    form.loadFromFile(path);
    return form;
}

// The size check ends the function early, so the loop never indexes past the end of b. A NaN never
// equals itself, so exact comparison works only because facets with non-finite vertices were
// dropped on reading.
void expectSameMeshes(const FreeForm& a, const FreeForm& b) {
    ASSERT_EQ(a.meshObjects().size(), b.meshObjects().size());
    for (std::size_t i = 0; i < a.meshObjects().size(); ++i) {
        EXPECT_EQ(a.meshObjects()[i]->vertices, b.meshObjects()[i]->vertices);
        EXPECT_EQ(a.meshObjects()[i]->normals, b.meshObjects()[i]->normals);
    }
}

} // namespace

TEST(ModelPrefetch, EachFreeFormListedGetsWhatItsOwnReadWouldGive) {
    // The binary file is listed for two free forms: both get the whole mesh.
    ModelPrefetch prefetch({kAscii, kBinary, kBinary});
    FreeForm ascii, first, second;
    const auto versionBefore = ascii.meshVersion();
    ASSERT_TRUE(ModelPrefetch::take(kAscii, ascii));
    ASSERT_TRUE(ModelPrefetch::take(kBinary, first));
    ASSERT_TRUE(ModelPrefetch::take(kBinary, second));
    EXPECT_GT(ascii.meshVersion(), versionBefore); // renderers see the change
    expectSameMeshes(ascii, readDirectly(kAscii));
    expectSameMeshes(first, readDirectly(kBinary));
    expectSameMeshes(second, readDirectly(kBinary));
    EXPECT_GT(first.triangleCount(), 0u);

    // Used up, or never asked for: the caller reads the file itself.
    FreeForm third;
    EXPECT_FALSE(ModelPrefetch::take(kBinary, third));
    EXPECT_FALSE(ModelPrefetch::take(kBinary + ".other.stl", third));
    EXPECT_TRUE(third.meshObjects().empty());
}

TEST(ModelPrefetch, AFileThatCannotBeOpenedIsLeftToTheCallersOwnRead) {
    // The missing file comes first in the list: its failure must not keep kAscii, listed after it,
    // from being read.
    ModelPrefetch prefetch({kMissing, kAscii});
    FreeForm form;
    EXPECT_FALSE(ModelPrefetch::take(kMissing, form));
    viewer::registerStlFormat();
    EXPECT_THROW(form.loadFromFile(kMissing), scene::SceneError); // the usual message
    EXPECT_TRUE(ModelPrefetch::take(kAscii, form));
}

TEST(ModelPrefetch, NothingIsTakenWhenNoneRuns) {
    {
        ModelPrefetch prefetch({kAscii}); // never taken from: dropped at the end
    }
    FreeForm form;
    EXPECT_FALSE(ModelPrefetch::take(kAscii, form));
}
