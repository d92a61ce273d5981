// Every control row with a handler, of every mechanism window, clicked as a
// user clicks it: the window shown with its parts, nothing lying over the
// control's centre, a press and release delivered to the native window the X
// server finds there, then the effect the row declares. The rows are the very
// tables the windows are built from.

#include "mechanisms/ClockWindow.h"
#include "mechanisms/UnitMasterOpora.h"
#include "mechanisms/UnitMehPerekl.h"
#include "mechanisms/UnitMehPrivZad.h"
#include "mechanisms/UnitMost103.h"
#include "mechanisms/UnitOpora.h"
#include "mechanisms/UnitPrivSCbol.h"
#include "mechanisms/UnitSharnirGuka.h"
#include "mechanisms/UnitTyagaPered.h"
#include "platform/render/SceneViewer.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/timing/IdleClock.h"
#include "platform/timing/MotionClock.h"
#include "platform/timing/WindowTimer.h"
#include "tests/mechanisms/gui/WindowTestSupport.h"
#include "tests/support/QtEnvironment.h"
#include "viewer/PickTools.h"
#include "viewer/UnitVideo.h"
#include "viewer/UnitVideo1.h"
#include "viewer/WindowTables.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <glm/mat4x4.hpp>

namespace {

using namespace window_tests;
using viewer::Click;

// The variant holds std::monostate when the row keeps no member for its control, and a pointer to
// member otherwise. The lambda's stated QWidget* result lets nullptr and the differing control
// types come back as one type, which std::visit demands of all its alternatives.
template <typename W> QWidget* controlOf(W& window, const viewer::ControlMember<W>& member) {
    return std::visit(
        [&](auto m) -> QWidget* {
            if constexpr (std::is_same_v<decltype(m), std::monostate>)
                return nullptr;
            else
                return window.*m;
        },
        member);
}

template <typename W> bool clockOn(W& window, const viewer::ClockMember<W>& clock) {
    // ADD_FAILURE marks the test failed but does not leave, so a value must still be returned. It
    // is also what catches a clockless Stops row: the false returned here would satisfy that row's
    // EXPECT_FALSE.
    return std::visit(
        [&](auto m) {
            if constexpr (std::is_same_v<decltype(m), std::monostate>) {
                ADD_FAILURE() << "the row names no clock";
                return false;
            } else {
                return (window.*m)->enabled();
            }
        },
        clock);
}

template <typename W> void setClock(W& window, const viewer::ClockMember<W>& clock, bool on) {
    // A row without a clock is passed over silently here; the clockOn call after the click reports
    // it.
    std::visit(
        [&](auto m) {
            if constexpr (!std::is_same_v<decltype(m), std::monostate>)
                (window.*m)->setEnabled(on);
        },
        clock);
}

// Where every object of the scene stands.
void collectPoses(const scene::SceneObject& object, std::vector<glm::mat4>& poses) {
    // Parent first, then the children in order, so two lists taken from an unchanged tree hold the
    // same object at the same index and can be compared whole.
    poses.push_back(object.absoluteMatrix());
    for (const auto& child : object.children())
        collectPoses(*child, poses);
}
std::vector<glm::mat4> poses(const viewer::TFormMehanizm& w) {
    std::vector<glm::mat4> all;
    collectPoses(*w.Scene, all);
    return all;
}

// A part a click on the viewer picks, and where.
struct Pickable {
    // Null as long as nothing has been found; `at` has a meaning only once this is set.
    scene::FreeForm* part = nullptr;
    QPoint at;
};
void findPickable(viewer::TFormMehanizm& w, scene::SceneObject& object, Pickable& found) {
    // An object that is no FreeForm, is hidden or offers no pixel is not taken itself, but its
    // children are still searched.
    if (auto* form = dynamic_cast<scene::FreeForm*>(&object); form && form->visible()) {
        if (const auto p = pickablePixel(w, *form)) {
            found = {form, *p};
            return;
        }
    }
    for (const auto& child : object.children()) {
        // Ends the search at the first hit, so a later sibling cannot overwrite it. For this
        // `found` has to come in empty.
        if (found.part)
            return;
        findPickable(w, *child, found);
    }
}

// The recording panels the program makes, bound to the window under test
// where the program has not made them.
class RecordPanels {
public:
    // Makes just the panels whose global pointer is null and remembers which, so that the
    // destructor deletes no panel made elsewhere. The callbacks hold the window by reference: the
    // window must outlive this object, which is why clickEveryControl declares it first.
    explicit RecordPanels(viewer::TFormMehanizm& w) {
        if (!viewer::FormVideo) {
            viewer::FormVideo = new viewer::TFormVideo([&w] { return &w; });
            m_madeVideo = true;
        }
        if (!viewer::FormVideo1) {
            viewer::FormVideo1 = new viewer::TFormVideo1([&w] { return &w; });
            m_madeVideo1 = true;
        }
        hide();
    }
    ~RecordPanels() {
        if (m_madeVideo) {
            delete viewer::FormVideo;
            // Back to null, so that the next window's RecordPanels makes a panel bound to its own
            // window instead of using a deleted one.
            viewer::FormVideo = nullptr;
        }
        if (m_madeVideo1) {
            delete viewer::FormVideo1;
            viewer::FormVideo1 = nullptr;
        }
    }
    // A copy would carry the same flags and delete the panels a second time.
    RecordPanels(const RecordPanels&) = delete;
    RecordPanels& operator=(const RecordPanels&) = delete;

    // Either panel counts, since a row declares only that a recording panel appears, not which
    // one.
    bool anyShown() const {
        return viewer::FormVideo->isVisible() || viewer::FormVideo1->isVisible();
    }
    void hide() {
        viewer::FormVideo->hide();
        viewer::FormVideo1->hide();
    }

private:
    bool m_madeVideo = false;
    bool m_madeVideo1 = false;
};

// Clicks the row's control at its centre and checks what the row declares.
template <typename W>
void clickRow(W& w, const viewer::WindowControl<W>& row, RecordPanels& panels) {
    // A failed ASSERT returns from this function alone; clickEveryRow then goes on with the next
    // row.
    QWidget* control = controlOf(w, row.member);
    ASSERT_NE(control, nullptr) << "a row with a handler keeps its control in a member";
    ASSERT_NE(row.click.does, Click::Nothing) << "the row declares what a click on it does";
    // In the window's coordinates, which childAt expects.
    const QPoint centre = control->mapTo(&w, control->rect().center());
    // childAt gives the deepest child at the point, so a hit on a widget inside the control is
    // accepted along with the control itself.
    const QWidget* hit = w.childAt(centre);
    ASSERT_TRUE(hit == control || control->isAncestorOf(hit))
        << "its centre is covered by " << (hit ? hit->objectName().toStdString() : "nothing");
    // The native window the X server gives the click to holds the control.
    const QWidget* holder = control;
    // A widget without a native window of its own is drawn in that of an ancestor. The climb ends
    // at the window at the latest, because it has been shown and so has a handle.
    while (!holder->windowHandle())
        holder = holder->parentWidget();
    const QWindow* reached = nativeWindowAt(w, centre);
    ASSERT_EQ(reached, holder->windowHandle())
        << "the window system gives the click to "
        << (reached ? reached->objectName().toStdString() : "no window of the program");

    switch (row.click.does) {
    case Click::Nothing:
        break;
    case Click::Starts:
        // The clock is first put into the state opposite to the declared one, so only the click
        // can bring about what is checked.
        setClock(w, row.click.clock, false);
        clickWindowAt(w, centre);
        EXPECT_TRUE(clockOn(w, row.click.clock)) << "the click does not start its clock";
        break;
    case Click::Stops:
        setClock(w, row.click.clock, true);
        clickWindowAt(w, centre);
        EXPECT_FALSE(clockOn(w, row.click.clock)) << "the click does not stop its clock";
        break;
    case Click::ShowsRecordPanel:
        // A panel left open would make the check pass without the click. Hidden again afterwards,
        // it cannot lie over the controls of later rows.
        panels.hide();
        clickWindowAt(w, centre);
        EXPECT_TRUE(panels.anyShown()) << "the click shows no recording panel";
        panels.hide();
        break;
    case Click::StartsMeasuring:
        // Step 0 is required beforehand, so the 1 found afterwards comes from this click.
        ASSERT_EQ(w.pickTools().measureStep(), 0);
        clickWindowAt(w, centre);
        EXPECT_EQ(w.pickTools().measureStep(), 1) << "the click starts no measurement";
        break;
    case Click::FadesPicked: {
        // Fading needs a picked part: one is looked for in a freshly drawn frame and picked by a
        // click on the viewer, and its alpha is read before the control is clicked.
        Pickable pickable;
        drawFreshFrame(*w.GLSceneViewer1);
        findPickable(w, *w.Scene, pickable);
        ASSERT_NE(pickable.part, nullptr) << "no part to pick";
        clickAt(w, pickable.at);
        ASSERT_EQ(w.pickTools().pickedObject(), pickable.part);
        const float alpha = pickable.part->material().diffuse.a;
        clickWindowAt(w, centre);
        EXPECT_NE(pickable.part->material().diffuse.a, alpha) << "the click fades nothing";
        break;
    }
    case Click::MovesScene: {
        // Away from the pose the window starts in, with the clock still after.
        if (w.GLCadencer1) {
            // A control that puts the scene back to its starting pose would change nothing if
            // clicked there, so five steps move the parts away first.
            w.GLCadencer1->setEnabled(true);
            for (int i = 0; i < 5; ++i)
                ASSERT_TRUE(w.GLCadencer1->step());
            w.GLCadencer1->setEnabled(false);
        }
        const std::vector<glm::mat4> before = poses(w);
        clickWindowAt(w, centre);
        EXPECT_NE(poses(w), before) << "the click moves nothing";
        break;
    }
    }
}

template <typename W>
void clickEveryRow(std::type_identity_t<W>& w, std::span<const viewer::WindowControl<W>> rows,
                   RecordPanels& panels) {
    // W is deduced from the rows alone, as type_identity_t keeps the window out of deduction. A
    // window can therefore be passed with rows written for one of its base classes.
    for (const viewer::WindowControl<W>& row : rows) {
        if (!row.handler)
            continue;
        SCOPED_TRACE(row.layout.name);
        clickRow(w, row, panels);
    }
}

template <typename Window> void clickEveryControl() {
    registerStl();
    // Stands before the window so that errors raised while it is built are captured too. The
    // front() in the messages below is evaluated only when an assertion fails, that is when the
    // list has an entry.
    CapturedErrors errors;
    // The window's clocks tick only when the test says, so no motion runs on
    // while a click goes through on a loaded machine.
    const skin::MotionClock motionTime;
    Window w;
    w.create();
    ASSERT_TRUE(errors.messages.empty()) << errors.messages.front();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // What showing the window starts is not a control's doing.
    if (w.GLCadencer1)
        w.GLCadencer1->setEnabled(false);
    drawFreshFrame(*w.GLSceneViewer1);
    RecordPanels panels(w);
    clickEveryRow(w, Window::controls(), panels);
    // Windows without a toolControls() member compile without this call.
    if constexpr (requires { w.toolControls(); })
        clickEveryRow(w, w.toolControls(), panels);
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

// A plain function pointer lets the instantiations for different window classes sit in one table
// and drive one parameterised test.
struct WindowCase {
    const char* name;
    void (*clickEveryControl)();
};

const WindowCase kWindows[] = {
    {"MasterOpora", clickEveryControl<mechanisms::TFormMasterOpora>},
    {"MehPerekl", clickEveryControl<mechanisms::TFormMehPerekl>},
    {"TyagaPered", clickEveryControl<mechanisms::TFormTyagaPered>},
    {"MehPrivZad", clickEveryControl<mechanisms::TFormMehPrivZad>},
    {"Opora", clickEveryControl<mechanisms::TFormOpora>},
    {"PrivSCbol", clickEveryControl<mechanisms::TFormPrivSCbol>},
    {"Most103", clickEveryControl<mechanisms::TFormMost103>},
    {"SharnirGuka", clickEveryControl<mechanisms::TFormSharnirGuka>},
};

// Found by GoogleTest through argument-dependent lookup, so reports show the window's name instead
// of the raw bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.name;
}

// In the folder that holds the generated parts.
class EveryControl : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override {
        // The working directory belongs to the whole process, so it is kept here and put back in
        // TearDown, which also runs after a failed test body.
        m_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(TM_MODELS_PARENT);
    }
    void TearDown() override { std::filesystem::current_path(m_oldDir); }

private:
    std::filesystem::path m_oldDir;
};

TEST_P(EveryControl, ClickedWhereItShowsDoesWhatItsRowDeclares) {
    GetParam().clickEveryControl();
}

// Becomes the end of the test's name, as in .../Opora, so the names in kWindows must be unique and
// made of letters, digits or underscores.
std::string windowName(const ::testing::TestParamInfo<WindowCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryControl, ::testing::ValuesIn(kWindows), windowName);

} // namespace
