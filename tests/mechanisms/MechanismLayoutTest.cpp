/*
 * Checks the fixed data of the eight mechanism windows against rules shared by the whole set and
 * against expected values written out by hand. Parameterized tests walk `kAllLayouts`, so a window
 * added there is picked up by them without further work. Plain tests hold tables keyed by class
 * name or by a layout array, and a new window is not covered by those until it gets a row. Where
 * the result of building matters, a test passes the layout through `viewer::buildSceneObjects`
 * into a fresh scene and reads the objects back; otherwise it reads the layout directly. No mesh
 * file is opened: model entries are compared as names.
 */
#include "mechanisms/layouts/AllLayouts.h"
#include "mechanisms/layouts/MasterOporaLayout.h"
#include "mechanisms/layouts/MehPereklLayout.h"
#include "mechanisms/layouts/MehPrivZadLayout.h"
#include "mechanisms/layouts/Most103Layout.h"
#include "mechanisms/layouts/OporaLayout.h"
#include "mechanisms/layouts/PrivSCbolLayout.h"
#include "mechanisms/layouts/SharnirGukaLayout.h"
#include "mechanisms/layouts/TyagaPeredLayout.h"

#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/Lines.h"
#include "platform/scene/ProxyObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sphere.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace mechanisms;
using viewer::FrameLayout;
using viewer::LayoutKind;
using viewer::SceneObjectLayout;

namespace {

// A window's scene as the frame builds it: the target beside `Scene`, the
// layout's objects below it.
struct BuiltScene {
    // The target and the cube must exist before the layout is built, because the builder receives
    // the cube as the place to put its objects. An exception from the builder leaves the
    // constructor, which the first parameterized test relies on.
    explicit BuiltScene(const FrameLayout& frame) {
        root.addChild<scene::Sphere>(frame.targetName, frame.targetRadius);
        sceneCube = &root.addChild<scene::DummyCube>("Scene", 1.0f);
        viewer::buildSceneObjects(*sceneCube, frame.scene);
    }
    // Searches from the root, so it finds the target and the cube as well as layout objects. A
    // missing name throws instead of returning null; GoogleTest reports an uncaught exception as a
    // failure of the running test, so callers can use the reference directly. Tests that expect an
    // object to be absent call `root.findChild` themselves.
    scene::SceneObject& at(std::string_view name) const {
        scene::SceneObject* found = root.findChild(name);
        if (!found)
            throw std::logic_error("missing " + std::string(name));
        return *found;
    }
    scene::Scene root;
    // Non-owning pointer to a child of `root`, kept so that tests can compare parents by address.
    // It is of use only while this object lives.
    scene::DummyCube* sceneCube = nullptr;
};

// Linear search by class name, comparing text and not pointers, since the tables hold their own
// string literals. A misspelt name in a table throws and fails the test, so a row cannot be
// skipped silently. The returned reference is to the layout itself, not to a copy.
const FrameLayout& frameOf(const char* className) {
    for (const WindowLayout& w : kAllLayouts)
        if (std::strcmp(w.frame->className, className) == 0)
            return *w.frame;
    throw std::logic_error(std::string("no window ") + className);
}

// Compares x, y and z exactly, with no tolerance, and ignores w. Use it for values that must come
// through unchanged; computed values that may round need a float comparison instead.
void expectVec(const glm::vec4& actual, const glm::vec3& expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

// Carries no state of its own. Each `TEST_P` on it runs once per entry of `kAllLayouts`, with
// `GetParam()` giving the entry; with eight windows and six such tests that makes 48 runs.
class EveryWindow : public ::testing::TestWithParam<WindowLayout> {};

// Supplies the suffix of the generated test name. GoogleTest requires these suffixes to be
// non-empty, unique and made of letters, digits or underscores, so a form name that breaks this
// stops the suite from registering properly.
std::string windowName(const ::testing::TestParamInfo<WindowLayout>& info) {
    return info.param.formName;
}

} // namespace

namespace mechanisms {
// Names the window in failure messages instead of dumping its bytes.
void PrintTo(const WindowLayout& w, std::ostream* os) {
    *os << w.formName;
}
} // namespace mechanisms

INSTANTIATE_TEST_SUITE_P(Layouts, EveryWindow,
                         ::testing::ValuesIn(kAllLayouts.begin(), kAllLayouts.end()), windowName);

// Builds the whole layout and reads every entry back by name, checking that parent, hint and
// visibility survived the build. The parent is compared by name because the layout stores parents
// as names.
TEST_P(EveryWindow, SceneBuildsWithEveryObjectBelowScene) {
    const FrameLayout& frame = *GetParam().frame;
    // Without this an empty layout would pass, since the loop below would have nothing to check.
    ASSERT_FALSE(frame.scene.empty());
    // A pointer is needed because the construction happens inside the assertion macro, while the
    // built scene has to outlive that statement.
    std::unique_ptr<BuiltScene> built;
    ASSERT_NO_THROW(built = std::make_unique<BuiltScene>(frame));
    for (const SceneObjectLayout& l : frame.scene) {
        const scene::SceneObject& o = built->at(l.name);
        EXPECT_EQ(o.parent()->name(), l.parent) << l.name;
        EXPECT_EQ(o.hint(), l.hint) << l.name;
        EXPECT_EQ(o.visible(), l.visible) << l.name;
    }
    // The frame's own objects stay at the root: the layout adds nothing else there.
    EXPECT_EQ(built->root.childCount(), 2u);
}

TEST_P(EveryWindow, NamesAreUniqueAndFreeOfTheFramesOwn) {
    const FrameLayout& frame = *GetParam().frame;
    // The set starts with the names the layout may not use, so one insertion test catches both a
    // clash with these and a repeat inside the layout. `insert(...).second` is false when the name
    // is already present. Uniqueness matters because models and parents are looked up by name.
    std::set<std::string> names{frame.targetName, "Scene", "GLCamera1", "GLLightSource1"};
    for (const SceneObjectLayout& l : frame.scene)
        EXPECT_TRUE(names.insert(l.name).second) << "repeated: " << l.name;
}

// Proves a one-to-one match between models and free forms. The first loop shows that each model
// names an existing free form and that neither files nor forms repeat; the second goes the other
// way, from the free forms in the layout back to the collected names.
TEST_P(EveryWindow, EveryModelFillsItsOwnFreeForm) {
    const FrameLayout& frame = *GetParam().frame;
    const BuiltScene built(frame);
    ASSERT_FALSE(frame.models.empty());
    std::set<std::string> files, forms;
    for (const viewer::ModelLayout& m : frame.models) {
        EXPECT_EQ(built.at(m.freeForm).kind(), scene::ObjectKind::FreeForm) << m.freeForm;
        EXPECT_TRUE(files.insert(m.fileName).second) << m.fileName;
        EXPECT_TRUE(forms.insert(m.freeForm).second) << m.freeForm;
        const std::string_view file = m.fileName;
        // Both spellings occur in the model lists, and the comparison is case-sensitive, so a
        // mixed form such as ".Stl" fails.
        EXPECT_TRUE(file.ends_with(".STL") || file.ends_with(".stl")) << file;
    }
    // And no free form is left without a mesh.
    for (const SceneObjectLayout& l : frame.scene) {
        // Other kinds, such as pivots and markers, carry no mesh and are passed over.
        if (l.kind == LayoutKind::FreeForm) {
            EXPECT_TRUE(forms.contains(l.name)) << l.name;
        }
    }
}

// Ties `hasMarkers` to the contents of the scene in both directions: a window with the flag must
// have two spheres and a line, and one without it must have none of the three.
TEST_P(EveryWindow, MeasurementObjectsExactlyWhereTheToolsAre) {
    const FrameLayout& frame = *GetParam().frame;
    const BuiltScene built(frame);
    // One window uses smaller markers; the comparison goes through `string_view` so that it looks
    // at the text of the class name.
    const float radius = std::string_view(frame.className) == "TFormOpora" ? 5.0f : 10.0f;
    for (const char* name : {"O_T1", "O_T2"}) {
        scene::SceneObject* found = built.root.findChild(name);
        // Presence has to equal the flag. With the flag false and nothing found, false equals
        // false and the test goes on, so the null check that follows is an expected path and not
        // an error.
        ASSERT_EQ(found != nullptr, frame.hasMarkers) << name;
        if (!found)
            continue;
        // The lookup by name gives the base type. The cast both proves that the object is a sphere
        // and gives access to its radius.
        const auto* marker = dynamic_cast<const scene::Sphere*>(found);
        ASSERT_NE(marker, nullptr) << name;
        EXPECT_EQ(marker->radius(), radius);
        EXPECT_FALSE(marker->visible());
        EXPECT_EQ(marker->material().diffuse, glm::vec4(1, 0, 0, 1));
        // Compares addresses, so the marker must hang directly under this scene's cube and not
        // under a pivot that happens to move.
        EXPECT_EQ(marker->parent(), built.sceneCube);
    }
    auto* line = built.root.findChild<scene::Lines>("O_L");
    ASSERT_EQ(line != nullptr, frame.hasMarkers);
    if (line) {
        // Two nodes, one for each end of the line between the markers.
        EXPECT_EQ(line->nodes().size(), 2u);
        EXPECT_EQ(line->lineWidth(), 3.0f);
        EXPECT_EQ(line->lineColor(), glm::vec4(1, 0, 0, 1));
        EXPECT_FALSE(line->visible());
        EXPECT_EQ(line->parent(), built.sceneCube);
    }
}

// Guards against editing an angle without its vector, or the reverse. For example, pitch 90 turns
// direction (0, 0, 1) into about (0, 1, 0) and up (0, 1, 0) into about (0, 0, -1), which is what
// `VilkaKV` stores.
TEST_P(EveryWindow, StoredOrientationAgreesWithStoredAngles) {
    // The layouts store both the angles and the vectors they produced; turning a
    // fresh object by the angles (pitch, turn, roll) must land on the vectors.
    for (const SceneObjectLayout& l : GetParam().frame->scene) {
        // Created without a parent and in the default orientation, so the result depends on the
        // three angles alone. The order of the setters below matters, because rotations do not
        // commute in general.
        scene::SceneObject fresh("fresh");
        fresh.setPitchAngle(l.pitchAngle);
        fresh.setTurnAngle(l.turnAngle);
        fresh.setRollAngle(l.rollAngle);
        // An entry without a stored vector stands for the unrotated axes: direction along +Z and,
        // on the next line, up along +Y. Such an entry passes only if its angles leave those axes
        // in place.
        const glm::vec3 dir = l.direction.value_or(glm::vec3(0, 0, 1));
        const glm::vec3 up = l.up.value_or(glm::vec3(0, 1, 0));
        for (int i = 0; i < 3; ++i) {
            // The tolerance absorbs float rounding. `Mosdifervrah` has all angles at zero but
            // stores a direction with y = -2.42e-08, which lies well within 1e-6 of the computed
            // 0.
            EXPECT_NEAR(fresh.direction()[i], dir[i], 1e-6) << l.name << " direction " << i;
            EXPECT_NEAR(fresh.up()[i], up[i], 1e-6) << l.name << " up " << i;
        }
    }
}

// The caption serves as a printf-style pattern for one number. The tail check guarantees at least
// one percent sign, and equal first and last positions then mean exactly one; a second
// placeholder, or even an escaped "%%", would fail.
TEST_P(EveryWindow, FpsCaptionHasOneFigureAfterTheCommonTail) {
    const std::string_view fps = GetParam().frame->fpsCaption;
    EXPECT_TRUE(fps.ends_with(".   Производительность видеокарты = %.1f FPS")) << fps;
    EXPECT_EQ(fps.find('%'), fps.rfind('%'));
}

// Pins the sequence of the table as well as its contents, so reordering entries fails here even if
// every window stays correct.
TEST(AllLayouts, InTheOrderStartUpCreatesTheWindows) {
    const std::vector<std::string> expected{
        "TFormTyagaPered",  "TFormSharnirGuka", "TFormMehPrivZad", "TFormPrivSCbol",
        "TFormMasterOpora", "TFormMehPerekl",   "TFormMost103",    "TFormOpora"};
    // Fatal on purpose: the loop indexes both sequences by the same counter and must not run past
    // the shorter one.
    ASSERT_EQ(kAllLayouts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(kAllLayouts[i].frame->className, expected[i]);
        // Skips the first four characters of the name and puts "TForm" in front of the rest, so a
        // rest of "Most103" gives "TFormMost103". The skipped characters are not checked, and the
        // name must have at least four of them. The unit name below follows the same rule.
        EXPECT_EQ("TForm" + std::string(kAllLayouts[i].formName + 4), expected[i]);
        EXPECT_EQ("TForm" + std::string(kAllLayouts[i].unitName + 4), expected[i]);
    }
    // Index 4 is `TFormMasterOpora` in the list above. Comparing addresses shows that the table
    // refers to the named frame itself, and the next line shows the same for its scene array, so
    // tests may use either route to the data.
    EXPECT_EQ(&kMasterOporaFrame, kAllLayouts[4].frame);
    EXPECT_EQ(kMasterOporaFrame.scene.data(), kMasterOporaScene.data());
    EXPECT_EQ(kMasterOporaFrame.models.size(), kMasterOporaModels.size());
}

// How each window's frame differs from the others.
struct FrameFacts {
    const char* className;
    viewer::CaptionDriver driver;
    viewer::RenderOnceAt renderOnce;
    bool viewerInPanel;
    bool continuousRedraw;
    bool hasMarkers;
    const char* target;
    float targetRadius;
    glm::vec3 camera;
    const char* panelCaption;
    bool centred;
};

TEST(FrameDifferences, PerWindow) {
    using enum viewer::CaptionDriver;
    using enum viewer::RenderOnceAt;
    // One row per window with all fields in the order of `FrameFacts`. The values are positional,
    // so the three neighbouring booleans are easy to swap unnoticed: they are `viewerInPanel`,
    // `continuousRedraw` and `hasMarkers`.
    const FrameFacts table[] = {
        {"TFormMasterOpora",
         Timer3Slow,
         First,
         false,
         true,
         true,
         "GLSphere2",
         0.5f,
         {900, 400, 600},
         "Движения:",
         false},
        {"TFormMehPerekl",
         Timer3Slow,
         First,
         true,
         true,
         false,
         "GLSphere1",
         0.5f,
         {3000, 3000, 2000},
         "Движения:",
         false},
        {"TFormTyagaPered",
         Timer3Slow,
         AfterModels,
         true,
         true,
         false,
         "GLSphere1",
         0.5f,
         {2000, 2000, 2000},
         "Движения:",
         true},
        {"TFormMehPrivZad",
         Timer3Slow,
         Never,
         true,
         true,
         false,
         "GLSphere1",
         0.5f,
         {3000, 3000, 2000},
         "Движения:",
         false},
        {"TFormPrivSCbol",
         Timer3Fast,
         First,
         true,
         true,
         true,
         "GLSphere1",
         0.5f,
         {3000, 3000, 2000},
         "Движения:",
         false},
        {"TFormMost103",
         IdleClock,
         First,
         true,
         true,
         true,
         "GLSphere1",
         0.1f,
         {1000, 1000, 1000},
         "Управление",
         true},
        {"TFormSharnirGuka",
         IdleClock,
         First,
         true,
         true,
         true,
         "GLSphere1",
         0.1f,
         {500, 500, 500},
         "Управление",
         true},
        {"TFormOpora",
         Timer3Fast,
         First,
         true,
         false,
         true,
         "GLSphere1",
         0.5f,
         {0, 0, 1000},
         "Движения:",
         false},
    };
    for (const FrameFacts& f : table) {
        // Adds the class name to any failure in this iteration, since the assertions themselves
        // show only the two values.
        SCOPED_TRACE(f.className);
        const FrameLayout& frame = frameOf(f.className);
        EXPECT_EQ(frame.captionDriver, f.driver);
        EXPECT_EQ(frame.renderOnce, f.renderOnce);
        EXPECT_EQ(frame.viewerInPanel, f.viewerInPanel);
        EXPECT_EQ(frame.continuousRedraw, f.continuousRedraw);
        EXPECT_EQ(frame.hasMarkers, f.hasMarkers);
        EXPECT_STREQ(frame.targetName, f.target);
        // Exact equality is suitable because the radius is read straight from the layout with no
        // arithmetic in between.
        EXPECT_EQ(frame.targetRadius, f.targetRadius);
        EXPECT_EQ(frame.cameraPosition, f.camera);
        EXPECT_STREQ(frame.panelCaption, f.panelCaption);
        EXPECT_EQ(frame.centred, f.centred);
        // The same for all rows, so it is checked here instead of taking a column.
        EXPECT_STREQ(frame.skinName, "Techno2.skn");
    }
}

TEST(FramePlaces, SizesPositionsAndCaptions) {
    struct Row {
        const char* className;
        viewer::Size size;
        viewer::Point position; // unused when centred
        viewer::Rect panel;
        const char* caption;
    };
    // Rows with `{}` as position belong to the windows that the previous test marks as centred;
    // `TFormOpora` is the one whose panel starts at 0, 0 instead of 8, 8.
    const Row table[] = {
        {"TFormMasterOpora",
         {862, 608},
         {223, 224},
         {8, 8, 153, 521},
         "Анимация мастер-опоры привода КПП"},
        {"TFormMehPerekl",
         {867, 610},
         {215, 190},
         {8, 8, 153, 537},
         "Анимация механизма переключения тросового привода КПП"},
        {"TFormTyagaPered",
         {866, 607},
         {},
         {8, 8, 153, 465},
         "Передняя часть механического тягового привода КПП"},
        {"TFormMehPrivZad",
         {862, 608},
         {249, 266},
         {8, 8, 161, 465},
         "Анимация задней части механического привода КПП"},
        {"TFormPrivSCbol", {951, 756}, {192, 130}, {8, 8, 185, 673}, ""},
        {"TFormMost103", {1026, 831}, {}, {8, 8, 193, 545}, ""},
        {"TFormSharnirGuka", {1055, 842}, {}, {8, 8, 193, 697}, "FormSharnirGuka"},
        {"TFormOpora",
         {862, 608},
         {236, 225},
         {0, 0, 153, 401},
         "Анимация движения по опоре привода КПП"},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.className);
        const FrameLayout& frame = frameOf(r.className);
        EXPECT_EQ(frame.clientSize.w, r.size.w);
        EXPECT_EQ(frame.clientSize.h, r.size.h);
        // The centred flag comes from the layout, not from the row. If a window stops being
        // centred, its `{}` position becomes 0, 0 and is compared, so the row then needs real
        // coordinates.
        if (!frame.centred) {
            EXPECT_EQ(frame.position.x, r.position.x);
            EXPECT_EQ(frame.position.y, r.position.y);
        }
        EXPECT_EQ(frame.panelPlace.x, r.panel.x);
        EXPECT_EQ(frame.panelPlace.y, r.panel.y);
        EXPECT_EQ(frame.panelPlace.w, r.panel.w);
        EXPECT_EQ(frame.panelPlace.h, r.panel.h);
        EXPECT_STREQ(frame.caption, r.caption);
    }
}

// The three opaque rows are the windows whose `hasMarkers` is false in `FrameDifferences`. The
// mode is read from the built objects, so the test covers the builder's handling of blending as
// well as the layout value.
TEST(FreeFormBlending, OnlyTheWindowsWithoutToolsAreOpaque) {
    const struct {
        const char* className;
        scene::BlendingMode blending;
    } table[] = {
        {"TFormMasterOpora", scene::BlendingMode::Transparency},
        {"TFormMehPerekl", scene::BlendingMode::Opaque},
        {"TFormTyagaPered", scene::BlendingMode::Opaque},
        {"TFormMehPrivZad", scene::BlendingMode::Opaque},
        {"TFormPrivSCbol", scene::BlendingMode::Transparency},
        {"TFormMost103", scene::BlendingMode::Transparency},
        {"TFormSharnirGuka", scene::BlendingMode::Transparency},
        {"TFormOpora", scene::BlendingMode::Transparency},
    };
    for (const auto& row : table) {
        const FrameLayout& frame = frameOf(row.className);
        const BuiltScene built(frame);
        for (const viewer::ModelLayout& m : frame.models)
            EXPECT_EQ(built.at(m.freeForm).material().blending, row.blending)
                << row.className << " " << m.freeForm;
    }
}

// Checks the length and both ends of each list, which catches entries added, dropped or moved at
// the edges. A change in the middle that keeps the length is not noticed here. Names are compared
// with case, so ".STL" and ".stl" differ.
TEST(ModelLists, CountsAndFileNamesAsOnDisk) {
    const struct {
        const char* className;
        std::size_t count;
        const char* firstFile;
        const char* firstForm;
        const char* lastFile;
        const char* lastForm;
    } table[] = {
        {"TFormMasterOpora", 7, "Korpus.STL", "Korpus", "SharnirBol.STL", "FFSharnirBol"},
        {"TFormMehPerekl", 6, "6S700BO.STL", "KPP", "SharnirBol.STL", "FFSharBol"},
        {"TFormTyagaPered", 6, "Opora413.STL", "Opora413", "Kron452.STL", "Kron452"},
        {"TFormMehPrivZad", 4, "6S700BOmeh.STL", "KPP", "Hvostovik032.STL", "FFHvostovik"},
        {"TFormPrivSCbol", 13, "SCnepodv.STL", "SCnepodv", "FlanecT-180.STL", "FlanecT_180"},
        {"TFormMost103", 12, "Moskorpreduk.stl", "Moskorpreduk", "Mosshestsoln.stl",
         "Mosshestsoln"},
        {"TFormSharnirGuka", 3, "FlanM_VilkaKV.stl", "FlanM_VilkaKV", "KrestovinaKV.stl",
         "Krestovina"},
        {"TFormOpora", 7, "1703040.STL", "FF1703040", "1703039.STL", "FF1703039"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.className);
        const auto models = frameOf(row.className).models;
        // Fatal, because `front()` and `back()` below need a non-empty list; the expected counts
        // are all above zero.
        ASSERT_EQ(models.size(), row.count);
        EXPECT_STREQ(models.front().fileName, row.firstFile);
        EXPECT_STREQ(models.front().freeForm, row.firstForm);
        EXPECT_STREQ(models.back().fileName, row.lastFile);
        EXPECT_STREQ(models.back().freeForm, row.lastForm);
    }
}

// Pins pairs where the file name does not lead to the object name by a simple rule, so that nobody
// "corrects" one to match the other. `Rychag412.STL`, for instance, fills `FFRychag112`.
TEST(ModelLists, FileNamesThatDifferFromTheirParts) {
    const struct {
        // A span lets rows refer to arrays of different lengths without copying them.
        std::span<const viewer::ModelLayout> models;
        const char* file;
        const char* form;
    } table[] = {
        {kTyagaPeredModels, "Rychag412.STL", "FFRychag112"},
        {kMehPereklModels, "Valik+Richag.STL", "FFValik"},
        {kMehPereklModels, "Rychag_2_plech.STL", "FFRychag2pl"},
        {kMehPrivZadModels, "Valik+RichagMeh.STL", "FFValik"},
        {kPrivSCbolModels, "KartertMahovika.STL", "KarterMahovika"},
        {kPrivSCbolModels, "MuftaKZIZ-5.STL", "MuftaSc"},
        {kPrivSCbolModels, "TolkatelSC.STL", "FFTolkatelPodped"},
    };
    for (const auto& row : table) {
        bool found = false;
        for (const viewer::ModelLayout& m : row.models)
            if (std::string_view(m.fileName) == row.file) {
                // Records that the file was seen. Without the flag, a row whose file had left the
                // list would run no comparison and pass.
                found = true;
                EXPECT_STREQ(m.freeForm, row.form);
            }
        EXPECT_TRUE(found) << row.file;
    }
}

// Places, names and colours taken one by one from the windows' scene tables.
TEST(SceneSpotChecks, PositionsHintsAndColours) {
    struct Row {
        const char* className;
        const char* object;
        // Place in the space of the whole scene, with the offsets of all parents included, not the
        // local position stored for the object.
        glm::vec3 absolute;
        const char* hint;
        glm::vec4 ambient;
        glm::vec4 diffuse;
    };
    // The two grays that recur in many rows, kept short so that rows with a colour of their own
    // stand out.
    const glm::vec4 a0{0.2f, 0.2f, 0.2f, 1}, d0{0.8f, 0.8f, 0.8f, 1};
    const Row table[] = {
        {"TFormMasterOpora",
         "FFRychag",
         {-40, -43, 55.3f},
         "",
         {0, 1, 0, 1},
         {0, 0.800000012f, 0.800000012f, 1}},
        {"TFormMasterOpora", "FFSharnirMal", {-40, -105, 58.125f}, "Шарнир малый", a0, d0},
        {"TFormMasterOpora",
         "Korpus",
         {0, 0, 0},
         "Корпус",
         {1, 0.968627453f, 0, 1},
         {1, 0.960784316f, 0, 1}},
        {"TFormMasterOpora", "FFSharnirBol", {0, -80, -21.6f}, "Шарнир большой", a0, d0},
        {"TFormMehPerekl",
         "FFValik",
         {260, 144.5f, -211},
         "",
         {0, 0, 1, 1},
         {0, 0, 0.792156875f, 1}},
        {"TFormMehPerekl",
         "FFSharBol",
         {260, 214.5f, -199},
         "",
         a0,
         {0.800000012f, 0, 0.800000012f, 1}},
        {"TFormTyagaPered",
         "FFValik415",
         {0, -95, 0},
         "",
         {0, 0, 1, 1},
         {0, 0.149019614f, 0.800000012f, 1}},
        {"TFormTyagaPered",
         "Kron452",
         {159.5f, -38.5f, 240},
         "",
         a0,
         {0.800000012f, 0.800000012f, 1, 1}},
        {"TFormMehPrivZad", "FFHvostovik", {224, 299.5f, -175}, "", a0, d0},
        {"TFormMehPrivZad", "FFTyaga", {199, 279.640015f, 27.5f}, "", a0, {0, 1, 0.223529413f, 1}},
        {"TFormPrivSCbol",
         "FFTolkatelPodped",
         {67.7200012f, -1.50999999f, 6},
         "Толкатель",
         a0,
         {0.800000012f, 0, 0.800000012f, 1}},
        {"TFormPrivSCbol",
         "DiskNajim",
         {433.299988f, 0, 0},
         "Диск нажимной сцепления",
         {0.466666669f, 0, 0, 1},
         d0},
        {"TFormPrivSCbol",
         "FFKarSCepl",
         {500, 0, 0},
         "Картер сцепления",
         {0, 0, 0, 1},
         {0.800000012f, 0.294117659f, 0, 1}},
        {"TFormMost103",
         "Mosdifervrah",
         {363, 0, -70},
         "диференциал с полуосями",
         {0, 1, 0, 1},
         {0.800000012f, 0.215686277f, 0.800000012f, 1}},
        {"TFormMost103",
         "Mobortovrednevr",
         {363, 0, -690},
         "Картер моста",
         {0.984313726f, 0.2f, 0.2f, 1},
         d0},
        {"TFormSharnirGuka",
         "VilkaKV",
         {0, 0, 0},
         "Ведомая часть",
         {0.2f, 0.2f, 0.882352948f, 1},
         d0},
        {"TFormSharnirGuka",
         "Krestovina",
         {0, 0, 0},
         "",
         {0, 1, 0, 1},
         {0.952941179f, 0.800000012f, 0.0392156877f, 1}},
        {"TFormOpora",
         "FF1703645",
         {0, 0, 0},
         "Чехлы малые",
         {0, 0, 0, 1},
         {0, 0, 0.294117659f, 1}},
        {"TFormOpora", "FF1703040", {0, 0, 0}, "103-1703040", {0.776470602f, 0.2f, 0.2f, 1}, d0},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(std::string(r.className) + " " + r.object);
        // A fresh scene for each row keeps rows independent, at the cost of rebuilding the same
        // window several times.
        const BuiltScene built(frameOf(r.className));
        const scene::SceneObject& o = built.at(r.object);
        const glm::vec4 p = o.absolutePosition();
        // Absolute coordinates result from combining parent transforms, so they are allowed a few
        // units of rounding in the last place. The colours below pass through no arithmetic and
        // are compared exactly.
        EXPECT_FLOAT_EQ(p.x, r.absolute.x);
        EXPECT_FLOAT_EQ(p.y, r.absolute.y);
        EXPECT_FLOAT_EQ(p.z, r.absolute.z);
        EXPECT_EQ(o.hint(), r.hint);
        EXPECT_EQ(o.material().ambient, r.ambient);
        EXPECT_EQ(o.material().diffuse, r.diffuse);
    }
}

// The pivots must lie at the same points that the table above gives for `FFSharnirMal` and
// `FFRychag`, here compared without tolerance.
TEST(SceneSpotChecks, MasterSupportPivotsAbsolute) {
    const BuiltScene built(kMasterOporaFrame);
    expectVec(built.at("SharnirMal").absolutePosition(), {-40, -105, 58.125f});
    expectVec(built.at("Rychag").absolutePosition(), {-40, -43, 55.3f});
    // Every part but the lever has a display name.
    for (const viewer::ModelLayout& m : kMasterOporaModels)
        EXPECT_EQ(built.at(m.freeForm).hint().empty(), std::string_view(m.freeForm) == "FFRychag")
            << m.freeForm;
}

// Angles and vectors must both come out of the build exactly as stored. Pitch 25 shows the
// pattern: direction is (0, sin 25, cos 25) = (0, 0.4226, 0.9063) and up is (0, cos 25, -sin 25).
// Tiny terms such as -8.74e-08 are float residue of right-angle turns and belong to the expected
// values; rounding them to zero would break the comparison.
TEST(SceneSpotChecks, StoredAnglesAndExactVectors) {
    struct Row {
        std::span<const SceneObjectLayout> scene;
        const char* object;
        float pitch, turn, roll;
        glm::vec3 direction, up;
    };
    const Row table[] = {
        {kMehPereklScene,
         "Tyaga",
         0,
         180,
         90,
         {-8.74227766e-08f, 0, -1},
         {1, -4.37113883e-08f, -8.74227766e-08f}},
        {kMehPereklScene, "FFSharBol", 0, 0, -8, {0, 0, 1}, {0.13917309f, 0.990268052f, 0}},
        {kPrivSCbolScene,
         "GLDiskNajim",
         25,
         0,
         0,
         {0, 0.42261827f, 0.906307817f},
         {0, 0.906307817f, -0.42261827f}},
        {kMost103Scene,
         "Moshestflanca",
         2.5f,
         0,
         0,
         {0, 0.0436193869f, 0.999048233f},
         {0, 0.999048233f, -0.0436193869f}},
        {kMost103Scene, "GLMobortovredvrah", 0, 90, 0, {1, 0, -4.37113883e-08f}, {0, 1, 0}},
        {kMost103Scene, "Mosdifervrah", 0, 0, 0, {0, -2.42433931e-08f, 1}, {0, 1, 2.42433931e-08f}},
        {kSharnirGukaScene,
         "VilkaKV",
         90,
         0,
         0,
         {0, 1, -4.37113883e-08f},
         {0, -4.37113883e-08f, -1}},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.object);
        // Assembled by hand because the rows name bare scene arrays, while `BuiltScene` takes a
        // whole frame. The target sphere is left out, as nothing here looks at it.
        scene::Scene root;
        auto& sceneCube = root.addChild<scene::DummyCube>("Scene", 1.0f);
        viewer::buildSceneObjects(sceneCube, r.scene);
        const scene::SceneObject& o = *root.findChild(r.object);
        EXPECT_EQ(o.pitchAngle(), r.pitch);
        EXPECT_EQ(o.turnAngle(), r.turn);
        EXPECT_EQ(o.rollAngle(), r.roll);
        expectVec(o.direction(), r.direction);
        expectVec(o.up(), r.up);
    }
}

// The proxy has the same pivot as master and as parent, so it repeats the pivot's content at an
// offset measured in the pivot's own space and follows the pivot when that moves.
TEST(SceneSpotChecks, DriveAxleProxyDrawsThePlanetPivotAgain) {
    const BuiltScene built(kMost103Frame);
    auto* proxy = built.root.findChild<scene::ProxyObject>("GLProxyObject2");
    ASSERT_NE(proxy, nullptr);
    scene::SceneObject& pivot = built.at("GLMosshestsatelcilindr");
    // Compares addresses, which proves that the master's name was resolved to the object in this
    // very scene.
    EXPECT_EQ(proxy->master(), &pivot);
    EXPECT_EQ(proxy->parent(), &pivot);
    expectVec(proxy->position(), {-135, -97.5f, 0});
    // The planet gear has no display name.
    EXPECT_TRUE(built.at("Mosshestsatelcilindr").hint().empty());
}

// Reads the layout table without building a scene, so it says nothing about how back colours are
// drawn. `FF1703645` must be the one entry with a back diffuse colour; for all the others the
// optional has to stay empty.
TEST(SceneSpotChecks, SupportBootsKeepTheirBackColoursAsData) {
    for (const SceneObjectLayout& l : kOporaScene) {
        const bool boots = std::string_view(l.name) == "FF1703645";
        EXPECT_EQ(l.backDiffuse.has_value(), boots) << l.name;
        if (boots) {
            EXPECT_EQ(*l.backAmbient, glm::vec4(0, 0, 0, 1));
            EXPECT_EQ(*l.backDiffuse, glm::vec4(0, 0.0313725509f, 0, 1));
        }
    }
}
