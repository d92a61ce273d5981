#pragma once

// What the mechanism-window tests share: checking a window's controls against
// the rows of its layout, driving motion programs tick by tick the way the
// window system delivers ticks, and reading the read-outs in a locale.

#include "platform/render/SceneViewer.h"
#include "tests/support/QtEnvironment.h"
#include "viewer/ControlLayout.h"
#include "viewer/WindowTables.h"
#include "viewer/core/StlReader.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QPoint>
#include <QRect>
#include <QString>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

class QWidget;
class QWindow;
namespace scene {
class FreeForm;
class ProxyObject;
struct Ray;
class SceneObject;
} // namespace scene
namespace skin {
class SkinNumericEdit;
class WindowTimer;
} // namespace skin
namespace viewer {
class TFormMehanizm;
} // namespace viewer
namespace mechanisms {
class ClockWindow;
} // namespace mechanisms

namespace window_tests {

// One control as the layout gives it. `kind` is the control's class name;
// `fontFamily` null leaves the font unchecked; `decimals` is a read-out's;
// `text` is also a button's caption.
struct ControlRow {
    const char* name;
    const char* kind;
    const char* parent;
    QRect place;
    QString text;
    QString hint = {};
    bool showHint = true;
    const char* fontFamily = nullptr;
    int fontPixels = 0;
    int decimals = 0;
    bool wholeNumbers = false; // a read-out of integer value type
};

inline constexpr const char* kGroupBox = "skin::SkinGroupBox";
inline constexpr const char* kFramedLabel = "skin::SkinLabel";
inline constexpr const char* kPlainLabel = "skin::SkinStdLabel";
inline constexpr const char* kButton = "skin::SkinButton";
inline constexpr const char* kSlider = "skin::SkinSlider";
inline constexpr const char* kReadOut = "skin::SkinNumericEdit";
inline constexpr const char* kRadioGroup = "skin::SkinRadioGroup";

// Every row against the window's control of that name: class, parent, place,
// text (caption, label text, button caption or read-out text), hint and
// whether it shows, bold font, a read-out's decimals and value type; framed
// labels and read-outs centred, picture buttons 33 x 33.
void expectControls(const QWidget& window, std::span<const ControlRow> rows);
// The frame's credit label in a window of that client height: 60 pixels
// above the outer bottom edge, which lies 28 below the client area's.
ControlRow creditLabelRow(int clientHeight);
// The rows as a window's control table gives them, parents named, a record
// group with its two buttons; `window` names the window itself.
std::vector<ControlRow> controlRows(std::span<const viewer::ControlLayout> layouts,
                                    const char* window);
template <typename W>
std::vector<ControlRow> controlRows(std::span<const viewer::WindowControl<W>> table,
                                    const char* window) {
    std::vector<viewer::ControlLayout> layouts;
    for (const viewer::WindowControl<W>& row : table)
        layouts.push_back(row.layout);
    return controlRows(layouts, window);
}
// The start and stop buttons show the shared 24 x 24 start and stop pictures.
void expectStartStopPictures(const QWidget& window, std::initializer_list<const char*> starts,
                             std::initializer_list<const char*> stops);

// A window timer as the layout gives it: its member, name, interval and
// whether it runs from creation.
struct TimerRow {
    skin::WindowTimer* timer;
    const char* name;
    int interval;
    bool enabled;
};
void expectTimers(std::initializer_list<TimerRow> rows);

// One round of the message loop: each timer enabled at its start ticks once,
// in the order given, unless a tick before it in the round turned it off.
void tickEnabled(std::initializer_list<skin::WindowTimer*> timers);
// Ticks the running timer until it turns itself off at its limit; the count,
// or -1 when it has not after `most` ticks.
int ticksToLimit(skin::WindowTimer& running, int most = 10000);
// `count` sums of a step formed in extended precision and stored as a single.
float extendedSum(float start, long double step, int count);

// Where a program's leading value turns and how far it moves a tick.
struct Swing {
    float forwardLimit;
    float returnLimit;
    float step; // of the leading value in the forward half
    // Where the stop puts the leading value; none: it stays where it stood.
    std::optional<float> restAfterStop = std::nullopt;
};

// A motion program as its window shows it to the user.
struct Program {
    const char* name;
    std::function<void()> start;
    std::function<void()> stop;
    skin::WindowTimer* forward;
    skin::WindowTimer* back;
    std::function<float()> leading;
    Swing swing;
};

// The gear shift's two programs as the gearbox windows lay them out: selection
// started and stopped by buttons 1 and 2 and run by Timer1 and Timer2,
// engagement by buttons 3 and 4 and Timer4 and Timer5.
template <typename W>
Program selectionProgram(W& w, std::function<float()> leading, const Swing& swing) {
    return {"selection",
            [&w] { w.bsSkinButton1Click(); },
            [&w] { w.bsSkinButton2Click(); },
            w.Timer1,
            w.Timer2,
            std::move(leading),
            swing};
}
template <typename W>
Program engagementProgram(W& w, std::function<float()> leading, const Swing& swing) {
    return {"engagement",
            [&w] { w.bsSkinButton3Click(); },
            [&w] { w.bsSkinButton4Click(); },
            w.Timer4,
            w.Timer5,
            std::move(leading),
            swing};
}

// From rest: the first half takes `firstHalf` ticks, later halves `laterHalf`,
// the leading value meets each limit exactly; stop leaves the parts standing
// or puts them to rest, as the program does.
void expectSwing(const Program& p, int firstHalf, int laterHalf);
// Started again while moving forward: the forward half goes on, not restarted.
void expectStartWhileForwardKeepsGoing(const Program& p);
// Started again while returning: both timers run, the leading value hovers
// within one step of where the start left it (`startLeavesAt`, when given)
// until the stop turns both off.
void expectHoverWhenStartedWhileReturning(const Program& p,
                                          std::optional<float> startLeavesAt = std::nullopt);
// Started again one step before the return limit: the return half's limit
// test fires and hands over to the forward timer, which runs on alone.
void expectHandOverOneStepFromTheReturnLimit(const Program& p);
// The three rules above for both programs, each in a fresh window of type W.
template <typename W> void expectRestartRules(Program (*selection)(W&), Program (*engagement)(W&)) {
    for (auto program : {selection, engagement}) {
        W a, b, c;
        expectStartWhileForwardKeepsGoing(program(a));
        expectHoverWhenStartedWhileReturning(program(b));
        expectHandOverOneStepFromTheReturnLimit(program(c));
    }
}

// Both programs running: `rounds` rounds of one tick of `a` and `bPerRound`
// ticks of `b` (timers of different intervals), each hand-over between a
// program's timers checked to come at its limit. Gives the hand-overs counted.
struct HandOvers {
    int a = 0;
    int b = 0;
};
HandOvers runTogether(const Program& a, const Program& b, int rounds, int bPerRound = 1);
// Stopped while returning at `stopAt`, started again: resumes forward from
// there and reaches the forward limit after `ticks` ticks.
void expectResumeForwardFrom(const Program& p, float stopAt, int ticks);

// The read-outs after one Timer7 tick, in Russian and in English: `russian`
// gives the texts with the Russian separator; English has a point instead.
void expectReadOuts(skin::WindowTimer& timer7, std::span<skin::SkinNumericEdit* const> boxes,
                    const std::vector<const char*>& russian);

// Where a fresh window's programs are taken before its read-outs are read.
enum class At { Rest, SelectionForward, SelectionReturn, EngagementForward, EngagementReturn };
const char* toString(At at);
void moveTo(At at, const Program& selection, const Program& engagement);

struct ReadOutCase {
    At at;
    std::vector<const char*> russian;
};

// Each case in a fresh window of type W: its programs moved there, then the
// read-outs checked in both languages.
template <typename W>
void expectReadOutsAt(std::span<const ReadOutCase> cases, Program (*selection)(W&),
                      Program (*engagement)(W&),
                      std::vector<skin::SkinNumericEdit*> (*boxes)(const W&)) {
    for (const ReadOutCase& c : cases) {
        SCOPED_TRACE(toString(c.at));
        W w;
        moveTo(c.at, selection(w), engagement(w));
        expectReadOuts(*w.Timer7, boxes(w), c.russian);
    }
}

// --- a window with the generated parts, drawn by its real viewer ---

// The viewer pixel (top-down) a world point is drawn at.
QPoint pixelOf(const viewer::TFormMehanizm& w, const glm::vec3& world);
// The free form nearest along a ray, of all in the window's scene.
const scene::SceneObject* nearestPart(const viewer::TFormMehanizm& w, const scene::Ray& ray);
// Pixels right of `clearOfPanel` where the part is the nearest thing drawn,
// also two pixels around each: triangle centres of its mesh seen from the
// camera, at most `most` of them.
std::vector<QPoint> visiblePixels(const viewer::TFormMehanizm& w, const char* part,
                                  std::size_t most, int clearOfPanel = 200);
// The first of them.
std::optional<QPoint> visiblePixel(const viewer::TFormMehanizm& w, const char* part,
                                   int clearOfPanel = 200);
// A pixel of the background: nothing of the scene drawn within two pixels.
std::optional<QPoint> backgroundPixel(viewer::TFormMehanizm& w);
// The mouse moved there without a button, then a left press and release on
// the viewer, as mouse events through Qt's delivery.
void clickAt(viewer::TFormMehanizm& w, QPoint p);

// The native window a user's click at `at` (in the coordinates of the shown
// top-level `window`) lands in: the deepest one the X server finds there,
// which may be a native child lying over others. Null when Qt knows none there.
QWindow* nativeWindowAt(const QWidget& window, QPoint at);
// The mouse moved to `at`, then a left press and release there, delivered to
// that native window, whose widgets Qt hit-tests as for a user's click.
void clickWindowAt(QWidget& window, QPoint at);
// The same at the centre of a control of a shown window.
void clickControl(QWidget* control);

void registerStl();
void renderOnce(viewer::TFormMehanizm& w);
// Asks the viewer for a frame and lets the event loop run until it is drawn,
// whether or not the window redraws on its own.
void drawFreshFrame(render::SceneViewer& viewer);

// A window of type W created as start-up creates it, reading the generated
// parts from the build folder, with one frame drawn.
template <typename W> class WindowWithParts : public ::testing::Test {
protected:
    void SetUp() override {
        registerStl();
        m_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(TM_MODELS_PARENT);
        m_locale = QLocale();
        w = std::make_unique<W>();
        w->create();
        ASSERT_TRUE(m_errors.messages.empty()) << m_errors.messages.front();
        renderOnce(*w);
    }
    void TearDown() override {
        QLocale::setDefault(m_locale);
        std::filesystem::current_path(m_oldDir);
    }

    CapturedErrors m_errors;
    std::unique_ptr<W> w;

private:
    std::filesystem::path m_oldDir;
    QLocale m_locale;
};

// The same, named for the windows that came first.
template <typename W> using WindowWithModels = WindowWithParts<W>;

// A pixel of the window's viewer, clear of the control panel, where a click
// picks `part` (the copy `proxy` draws of it, when given) and picks it two
// pixels around as well; the viewer must have drawn the current scene.
std::optional<QPoint> pickablePixel(viewer::TFormMehanizm& window, const scene::FreeForm& part,
                                    const scene::ProxyObject* proxy = nullptr);

// The tools of a window on the idle-time clock, with its parts drawn: a click
// on the part `named` shows `name` and sets the slider from its alpha, the
// slider fades it, a click on the background names nothing and leaves the
// slider, and the measure button with two clicks measures from `named` to
// `other`, in the frame of `Scene`, shown in the length label.
void expectPickFadeAndMeasure(mechanisms::ClockWindow& w, const char* named, const char* name,
                              const char* other);

// Sets the default locale for one scope.
class LocaleScope {
public:
    explicit LocaleScope(QLocale::Language language);
    ~LocaleScope();

private:
    QLocale m_saved;
};

} // namespace window_tests
