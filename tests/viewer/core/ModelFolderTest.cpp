// Where the part models are looked for: the working directory first, then the
// installed copy beside the program, then the build folder's; an error that
// names every place when none has them.
#include "viewer/core/ModelFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Builds a throwaway tree with a working directory and an install prefix side by side and hands
// both to the search, so the machine's real folders play no part.
class ModelFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(m_root);
        fs::create_directories(m_work);
        fs::create_directories(m_bin);
    }
    void TearDown() override { fs::remove_all(m_root); }
    static void addModels(const fs::path& dir) { fs::create_directories(dir / "ModeliAnimation"); }

    // The paths below build on one another and members initialise in declaration order, so m_root
    // must stay first and m_prefix before m_bin and m_installed.
    const fs::path m_root =
        fs::temp_directory_path() / ("model-folder-" + std::to_string(::getpid()));
    const fs::path m_work = m_root / "work";
    const fs::path m_prefix = m_root / "prefix"; // the build folder, or an install prefix
    const fs::path m_bin = m_prefix / "bin";
    const fs::path m_installed = m_prefix / "share" / "transmission";
};

} // namespace

TEST_F(ModelFolderTest, TheFirstPlaceWithAModelFolderWins) {
    struct Case {
        const char* name;
        std::vector<fs::path> withModels;
        fs::path expected;
    };
    const Case cases[] = {
        {"working directory before the others", {m_work, m_installed, m_prefix}, m_work},
        {"installed copy", {m_installed}, m_installed},
        {"installed copy before the build folder", {m_installed, m_prefix}, m_installed},
        {"build folder", {m_prefix}, m_prefix},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wipes the tree the last case filled: a model folder left in the working directory would
        // win every later case.
        SetUp();
        for (const fs::path& dir : c.withModels)
            addModels(dir);
        const viewer::ModelFolderSearch search = viewer::searchModelFolder(m_work, m_bin);
        ASSERT_TRUE(search.found.has_value());
        EXPECT_EQ(*search.found, c.expected.string());
    }
}

TEST_F(ModelFolderTest, NoneFoundNamesEveryPlaceOnceAndAFileIsNoFolder) {
    // A plain file with the folder's name sits in the first place, so a search that tested for
    // mere existence would stop here.
    std::ofstream(m_work / "ModeliAnimation") << "not a folder";
    const viewer::ModelFolderSearch search = viewer::searchModelFolder(m_work, m_bin);
    EXPECT_FALSE(search.found.has_value());
    const std::vector<std::string> places = {m_work.string(), m_installed.string(),
                                             m_prefix.string()};
    EXPECT_EQ(search.places, places);
    EXPECT_EQ(viewer::modelsNotFoundMessage(search),
              "Cannot find the part models: none of these folders exists:\n" + m_work.string() +
                  "/ModeliAnimation\n" + m_installed.string() + "/ModeliAnimation\n" +
                  m_prefix.string() + "/ModeliAnimation");

    // Started from the build folder itself: asked once.
    const fs::path app = m_prefix / "app";
    // The parent of app is the prefix, which is also the working directory here, so the third
    // place repeats the first and two remain. The folder app is never created.
    const viewer::ModelFolderSearch fromBuild = viewer::searchModelFolder(m_prefix, app);
    EXPECT_EQ(
        fromBuild.places,
        (std::vector<std::string>{m_prefix.string(), (m_prefix / "share/transmission").string()}));
}

TEST(ModelFolder, ThisProcessLooksInItsWorkingDirectoryAndBesideItsProgram) {
    const viewer::ModelFolderSearch search = viewer::searchModelFolder();
    const fs::path program = fs::read_symlink("/proc/self/exe");
    // Two, not three: started from the build folder, the third place drops out as a repeat of the
    // first.
    ASSERT_GE(search.places.size(), 2u);
    EXPECT_EQ(search.places[0], fs::current_path().string());
    // Place 1 is prefix/share/transmission and the program is prefix/folder/file, so two steps up
    // from either folder gives the prefix.
    EXPECT_EQ(fs::path(search.places[1]).parent_path().parent_path(),
              program.parent_path().parent_path());
}
