/*
 * Turns layout tables into expected rows and compares them with live widgets, drives motion
 * programs by calling tick() on their timers, and finds and clicks pixels where parts are drawn.
 * Because ticks are called directly, counts and positions can be compared exactly without waiting
 * for real time; tickEnabled and ticksToLimit carry the swing and restart checks. The pixel
 * helpers project triangle centres to the viewer, then confirm each candidate by a pick or a ray
 * before it is used. Most checks change the state of the window they are given. A failed ASSERT
 * returns only from the helper it stands in, so the caller goes on.
 */
#include "tests/mechanisms/gui/WindowTestSupport.h"

#include "mechanisms/ClockWindow.h"
#include "platform/render/SceneViewer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/Lines.h"
#include "platform/scene/ProxyObject.h"
#include "platform/skin/Controls.h"
#include "platform/timing/WindowTimer.h"
#include "tests/support/QtEnvironment.h"
#include "viewer/PickTools.h"
#include "viewer/TFormMehanizm.h"
#include "viewer/core/StlReader.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <xcb/xcb.h>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace window_tests {

// A missing control ends the whole check, since nothing after it can be read through a null
// pointer; the other mismatches are reported and the remaining rows still run. The trace puts the
// row's name into each failure message.
void expectControls(const QWidget& window, std::span<const ControlRow> rows) {
    for (const ControlRow& row : rows) {
        SCOPED_TRACE(row.name);
        // findChild searches all levels below the window, so a control is found even under the
        // wrong parent; the parent check below catches that case.
        const auto* c = window.findChild<QWidget*>(row.name);
        ASSERT_NE(c, nullptr);
        // The meta-object gives the exact class with its namespace, so a control of a derived
        // class with its own meta-object fails here, although the casts below would accept it.
        EXPECT_STREQ(c->metaObject()->className(), row.kind);
        EXPECT_EQ(c->parentWidget()->objectName(), QString(row.parent));
        // geometry() is relative to the parent widget, so a row's place is counted from its
        // parent's corner, not from the window's.
        EXPECT_EQ(c->geometry(), row.place);
        if (const auto* label = qobject_cast<const QLabel*>(c)) {
            EXPECT_EQ(label->text(), row.text);
            if (qobject_cast<const skin::SkinLabel*>(c)) {
                EXPECT_EQ(label->alignment(), Qt::AlignCenter);
            }
        }
        if (const auto* group = qobject_cast<const QGroupBox*>(c)) {
            EXPECT_EQ(group->title(), row.text);
        }
        if (const auto* box = qobject_cast<const skin::SkinNumericEdit*>(c)) {
            EXPECT_EQ(box->text(), row.text);
            EXPECT_EQ(box->decimals(), row.decimals);
            EXPECT_EQ(box->valueType(), row.wholeNumbers ? skin::SkinNumericEdit::ValueType::Integer
                                                         : skin::SkinNumericEdit::ValueType::Float);
            EXPECT_EQ(box->alignment(), Qt::AlignCenter);
        }
        EXPECT_EQ(skin::hint(c), row.hint);
        EXPECT_EQ(skin::showHint(c), row.showHint);
        // A hint that is not to be shown is still stored on the control, but its tool tip must be
        // empty.
        EXPECT_EQ(c->toolTip(), row.showHint ? row.hint : QString());
        if (row.fontFamily) {
            EXPECT_EQ(c->font().family(), QString(row.fontFamily));
            if (const auto* label = qobject_cast<const QLabel*>(c)) {
                // The layout's size, or as much smaller as the whole text needs.
                EXPECT_LE(label->font().pixelSize(), row.fontPixels);
                // For a row of 12 pixels, a label at 12 passes without being measured, while one
                // at 10 passes only if its text, measured at 10, fits the width inside the label's
                // margins.
                EXPECT_TRUE(label->font().pixelSize() == row.fontPixels ||
                            QFontMetrics(label->font()).horizontalAdvance(label->text()) <=
                                label->contentsRect().width());
            } else {
                EXPECT_EQ(c->font().pixelSize(), row.fontPixels);
            }
            EXPECT_TRUE(c->font().bold());
        }
        if (const auto* button = qobject_cast<const skin::SkinButton*>(c)) {
            EXPECT_EQ(button->text(), row.text);
            if (button->text().isEmpty()) {
                EXPECT_EQ(c->size(), QSize(33, 33));
            }
        }
    }
}

namespace {

// Gives the string that expectControls compares with the meta-object's class name. A record group
// is an ordinary group box here; its extra buttons are added by controlRows.
const char* className(viewer::ControlKind kind) {
    switch (kind) {
    case viewer::ControlKind::GroupBox:
    case viewer::ControlKind::RecordGroup:
        return kGroupBox;
    case viewer::ControlKind::Label:
        return kFramedLabel;
    case viewer::ControlKind::StdLabel:
        return kPlainLabel;
    case viewer::ControlKind::Button:
        return kButton;
    case viewer::ControlKind::Slider:
        return kSlider;
    case viewer::ControlKind::NumericEdit:
        return kReadOut;
    case viewer::ControlKind::RadioGroup:
        return kRadioGroup;
    }
    return "";
}

} // namespace

// The fields are filled by position, so the hint and its flag must be written out to reach the
// font fields. A client height of 600 gives a top of 600 + 28 - 60 = 568.
ControlRow creditLabelRow(int clientHeight) {
    return {"bsSkinLabel4",
            kFramedLabel,
            "Panel1",
            {8, clientHeight + 28 - 60, 161, 25},
            "Разработал: Ведрамов",
            "",
            true,
            "Arial",
            12};
}

// The rows keep the name, parent and font family as pointers, so those strings and `window` must
// outlive the result. Texts and hints are converted into QStrings of their own.
std::vector<ControlRow> controlRows(std::span<const viewer::ControlLayout> layouts,
                                    const char* window) {
    std::vector<ControlRow> rows;
    for (const viewer::ControlLayout& c : layouts) {
        // A layout without a parent belongs to the window itself, so the window's object name is
        // expected as its parent.
        ControlRow row{c.name, className(c.kind), c.parent ? c.parent : window,
                       QRect(c.place.x, c.place.y, c.place.w, c.place.h),
                       QString::fromUtf8(c.text)};
        row.hint = QString::fromUtf8(c.hint);
        row.showHint = c.showHint;
        // Without a pixel size the family stays null, and expectControls then skips the font
        // check.
        if (c.fontPixels > 0) {
            row.fontFamily = c.fontFamily;
            row.fontPixels = c.fontPixels;
        }
        // A read-out is expected to show 0 in a new window, whatever text its layout carries.
        if (c.kind == viewer::ControlKind::NumericEdit) {
            row.text = "0";
            row.decimals = c.decimals;
            row.wholeNumbers = c.integer;
        }
        rows.push_back(row);
        // The two buttons have no layouts of their own; their positions come from the group's
        // record. They name the group as parent, so the positions are relative to it.
        if (c.kind == viewer::ControlKind::RecordGroup) {
            const int size = viewer::control_rows::kButtonSize;
            rows.push_back({"bsSkinButton5", kButton, c.name,
                            QRect(c.record.start.x, c.record.start.y, size, size), "",
                            "Включить запись"});
            rows.push_back({"bsSkinButton6", kButton, c.name,
                            QRect(c.record.stop.x, c.record.stop.y, size, size), "",
                            "Остановить запись"});
        }
    }
    return rows;
}

// The first button of each list is the reference that the rest are compared with, so neither list
// may be empty.
void expectStartStopPictures(const QWidget& window, std::initializer_list<const char*> starts,
                             std::initializer_list<const char*> stops) {
    // The lambda returns an image, so it cannot use ASSERT, which returns nothing; a missing
    // button is reported and yields a null image instead.
    auto picture = [&](const char* name) {
        const auto* b = window.findChild<skin::SkinButton*>(name);
        EXPECT_NE(b, nullptr) << name;
        if (!b)
            return QImage();
        EXPECT_EQ(b->iconSize(), QSize(24, 24)) << name;
        return b->icon().pixmap(24).toImage();
    };
    const QImage start = picture(*starts.begin()), stop = picture(*stops.begin());
    // Without this check, one picture used on both kinds of button would pass all the comparisons
    // below.
    EXPECT_NE(start, stop);
    for (const char* name : starts)
        EXPECT_EQ(picture(name), start) << name;
    for (const char* name : stops)
        EXPECT_EQ(picture(name), stop) << name;
}

void expectTimers(std::initializer_list<TimerRow> rows) {
    for (const TimerRow& t : rows) {
        SCOPED_TRACE(t.name);
        ASSERT_NE(t.timer, nullptr);
        EXPECT_EQ(t.timer->objectName(), QString(t.name));
        EXPECT_EQ(t.timer->interval(), t.interval);
        EXPECT_EQ(t.timer->enabled(), t.enabled);
    }
}

// The due timers are collected before any of them ticks, so a timer turned on during the round
// waits for the next one. If `forward` meets its limit and enables `back`, `back` does not move
// the value in that same round.
void tickEnabled(std::initializer_list<skin::WindowTimer*> timers) {
    std::vector<skin::WindowTimer*> due;
    for (skin::WindowTimer* t : timers)
        if (t->enabled())
            due.push_back(t);
    // Asked again because an earlier tick in this round may have turned the timer off.
    for (skin::WindowTimer* t : due)
        if (t->enabled())
            t->tick();
}

// The tick comes before the test, so the count includes the tick that turned the timer off and is
// at least 1. A timer that is already off is still ticked once. Callers test for a result above 0
// to rule out the -1.
int ticksToLimit(skin::WindowTimer& running, int most) {
    for (int ticks = 1; ticks <= most; ++ticks) {
        running.tick();
        if (!running.enabled())
            return ticks;
    }
    return -1;
}

// The sum is rounded to float after each addition, so the rounding errors build up as they do in a
// value stored at every tick. Adding count * step in one go can give a different last digit. A
// count of 0 returns `start`.
float extendedSum(float start, long double step, int count) {
    float v = start;
    for (int i = 0; i < count; ++i)
        v = static_cast<float>(static_cast<long double>(v) + step);
    return v;
}

namespace {

// Ticks the return timer until the leading value is `value`, at most `most` times.
::testing::AssertionResult returnTo(const Program& p, float value, int most = 10000) {
    for (int ticks = 0; ticks < most; ++ticks) {
        if (p.leading() == value)
            return ::testing::AssertionSuccess();
        p.back->tick();
    }
    // The loop tests before each tick, so the value reached by the last tick is tested here.
    if (p.leading() == value)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << p.name << ": the return half did not reach " << value << " in " << most
           << " ticks; it stands at " << p.leading();
}

} // namespace

// Needs a program at rest. The first half is counted apart because it may start between the
// limits: a value going from 0 by 1 with limits 10 and -10 needs 10 ticks first and 20 for each
// later half.
void expectSwing(const Program& p, int firstHalf, int laterHalf) {
    SCOPED_TRACE(p.name);
    p.start();
    EXPECT_TRUE(p.forward->enabled());
    EXPECT_FALSE(p.back->enabled());
    EXPECT_EQ(ticksToLimit(*p.forward), firstHalf);
    EXPECT_EQ(p.leading(), p.swing.forwardLimit);
    // The tick that ends one half must also have enabled the other timer, which the next count
    // relies on.
    EXPECT_TRUE(p.back->enabled());
    EXPECT_EQ(ticksToLimit(*p.back), laterHalf);
    EXPECT_EQ(p.leading(), p.swing.returnLimit);
    EXPECT_TRUE(p.forward->enabled());
    EXPECT_EQ(ticksToLimit(*p.forward), laterHalf);
    EXPECT_EQ(p.leading(), p.swing.forwardLimit);
    // One return tick takes the value off the forward limit, so the stop is tested in mid-motion.
    p.back->tick();
    const float stoppedAt = p.leading();
    p.stop();
    EXPECT_FALSE(p.forward->enabled());
    EXPECT_FALSE(p.back->enabled());
    // A program with a rest position must go there; otherwise the value read just before the stop
    // must be unchanged.
    EXPECT_EQ(p.leading(), p.swing.restAfterStop.value_or(stoppedAt));
}

void expectStartWhileForwardKeepsGoing(const Program& p) {
    SCOPED_TRACE(p.name);
    p.start();
    for (int i = 0; i < 3; ++i)
        p.forward->tick();
    // The timer's count of starts shows a restart that its enabled state alone would hide.
    const int starts = p.forward->starts();
    const float reached = p.leading();
    p.start();
    EXPECT_EQ(p.leading(), reached);
    EXPECT_EQ(p.forward->starts(), starts); // not restarted
    EXPECT_FALSE(p.back->enabled());
    const int rest = ticksToLimit(*p.forward);
    EXPECT_EQ(p.leading(), p.swing.forwardLimit);
    // The ticks left must match the distance left, with no step lost or repeated by the second
    // start. From 0 by 0.5 to a limit of 30, three ticks reach 1.5 and (30 - 1.5) / 0.5 = 57
    // remain. The comparison is exact, so the division must come out whole.
    EXPECT_EQ(static_cast<float>(rest), (p.swing.forwardLimit - reached) / p.swing.step);
}

void expectHoverWhenStartedWhileReturning(const Program& p, std::optional<float> startLeavesAt) {
    SCOPED_TRACE(p.name);
    p.start();
    ASSERT_GT(ticksToLimit(*p.forward), 0);
    // A few return ticks move the value away from the forward limit, so that the second start
    // happens well inside the swing.
    for (int i = 0; i < 4; ++i)
        p.back->tick();
    p.start();
    EXPECT_TRUE(p.forward->enabled());
    EXPECT_TRUE(p.back->enabled());
    // Read after the second start, because the start itself may move the value; `startLeavesAt`
    // pins that position when the caller knows it.
    const float hoverAt = p.leading();
    if (startLeavesAt) {
        EXPECT_EQ(hoverAt, *startLeavesAt);
    }
    // The forward and return ticks of a round work against each other, so the distance is measured
    // after both. Many rounds would expose a slow drift, and the absolute step lets the forward
    // direction be negative.
    for (int round = 0; round < 200; ++round) {
        tickEnabled({p.forward, p.back});
        ASSERT_LE(std::fabs(p.leading() - hoverAt), std::fabs(p.swing.step)) << round;
    }
    EXPECT_TRUE(p.forward->enabled());
    EXPECT_TRUE(p.back->enabled());
    p.stop();
    EXPECT_FALSE(p.forward->enabled());
    EXPECT_FALSE(p.back->enabled());
}

void expectHandOverOneStepFromTheReturnLimit(const Program& p) {
    SCOPED_TRACE(p.name);
    p.start();
    ASSERT_GT(ticksToLimit(*p.forward), 0);
    // Stops one return step short of the limit, so the next return tick is the one that meets it.
    ASSERT_TRUE(returnTo(p, p.swing.returnLimit + p.swing.step));
    p.start();
    ASSERT_TRUE(p.forward->enabled() && p.back->enabled());
    // The order matters. With limits 10 and -10 and a step of 1, the value stands at -9; the
    // return tick takes it to -10 and turns its timer off, then the forward tick brings it back to
    // -9.
    tickEnabled({p.back, p.forward}); // the return half meets its limit first
    EXPECT_FALSE(p.back->enabled());
    EXPECT_TRUE(p.forward->enabled());
    EXPECT_EQ(p.leading(), p.swing.returnLimit + p.swing.step);
    // One forward step was already made in the shared round, hence the 1 taken off: with limits 10
    // and -10 and a step of 1, 20 - 1 = 19 ticks remain.
    EXPECT_EQ(static_cast<float>(ticksToLimit(*p.forward)),
              (p.swing.forwardLimit - p.swing.returnLimit) / p.swing.step - 1);
    EXPECT_EQ(p.leading(), p.swing.forwardLimit);
}

// Does not start the programs; the caller must have done so, or no hand-over is counted. With 100
// rounds and `bPerRound` 2, `a` gets 100 chances to tick and `b` gets 200, interleaved.
HandOvers runTogether(const Program& a, const Program& b, int rounds, int bPerRound) {
    HandOvers counted;
    auto tick = [](const Program& p, int& handOvers) {
        const bool wasForward = p.forward->enabled();
        tickEnabled({p.forward, p.back});
        // A change in the forward timer's state marks a hand-over. The value still stands at the
        // limit then, because tickEnabled does not tick the newly enabled timer in the same round.
        if (p.forward->enabled() != wasForward) {
            EXPECT_EQ(p.leading(), wasForward ? p.swing.forwardLimit : p.swing.returnLimit)
                << p.name;
            ++handOvers;
        }
    };
    for (int round = 0; round < rounds; ++round) {
        tick(a, counted.a);
        for (int i = 0; i < bPerRound; ++i)
            tick(b, counted.b);
    }
    return counted;
}

// Fits programs whose stop leaves the value standing, since it must still be `stopAt` after the
// stop and new start. With `stopAt` 4, a limit of 10 and a step of 1, `ticks` is 6.
void expectResumeForwardFrom(const Program& p, float stopAt, int ticks) {
    SCOPED_TRACE(p.name);
    p.start();
    ASSERT_GT(ticksToLimit(*p.forward), 0);
    ASSERT_TRUE(returnTo(p, stopAt));
    p.stop();
    p.start();
    EXPECT_TRUE(p.forward->enabled());
    EXPECT_FALSE(p.back->enabled());
    EXPECT_EQ(p.leading(), stopAt);
    EXPECT_EQ(ticksToLimit(*p.forward), ticks);
    EXPECT_EQ(p.leading(), p.swing.forwardLimit);
}

void expectReadOuts(skin::WindowTimer& timer7, std::span<skin::SkinNumericEdit* const> boxes,
                    const std::vector<const char*>& russian) {
    // The loop below indexes `boxes` by the position of the text, so both lists must have the same
    // length and order.
    ASSERT_EQ(boxes.size(), russian.size());
    for (QLocale::Language language : {QLocale::Russian, QLocale::English}) {
        SCOPED_TRACE(QLocale::languageToString(language).toStdString());
        // The locale is switched before the tick, so that the texts written by that tick are
        // formatted in it; the old default returns at the end of each pass.
        LocaleScope locale(language);
        timer7.tick();
        std::size_t i = 0;
        for (const char* text : russian) {
            QString expected = QString::fromUtf8(text);
            // Only the separator differs between the languages: "12,5" is expected as "12.5".
            if (language == QLocale::English)
                expected.replace(',', '.');
            EXPECT_EQ(boxes[i]->text(), expected) << boxes[i]->objectName().toStdString();
            ++i;
        }
    }
}

const char* toString(At at) {
    switch (at) {
    case At::Rest:
        return "at rest";
    case At::SelectionForward:
        return "selection at its forward limit";
    case At::SelectionReturn:
        return "selection at its return limit";
    case At::EngagementForward:
        return "engagement at its forward limit";
    case At::EngagementReturn:
        return "engagement at its return limit";
    }
    return "";
}

// Moves at most one program and leaves the other untouched, so the window should be fresh.
void moveTo(At at, const Program& selection, const Program& engagement) {
    if (at == At::Rest)
        return;
    const bool selecting = at == At::SelectionForward || at == At::SelectionReturn;
    const Program& p = selecting ? selection : engagement;
    p.start();
    ASSERT_GT(ticksToLimit(*p.forward), 0);
    // A start from rest runs forward, so the return limit is reached by way of the forward one.
    if (at == At::SelectionReturn || at == At::EngagementReturn) {
        ASSERT_GT(ticksToLimit(*p.back), 0);
    }
    // Turns the timers off, so the program does not move on while the read-outs are checked.
    p.stop();
}

// Clip coordinates are divided by w, then -1 to 1 is mapped onto the viewer's size with y turned
// over, as pixel rows count downwards. In an 800 x 600 viewer the centre (0, 0) gives (400, 300).
// The result may lie outside the viewer, and it does not tell whether anything hides the point, so
// callers test both.
QPoint pixelOf(const viewer::TFormMehanizm& w, const glm::vec3& world) {
    const int width = w.GLSceneViewer1->width(), height = w.GLSceneViewer1->height();
    const glm::vec4 clip = w.GLCamera1->projection(width, height).matrix *
                           w.GLCamera1->viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>(std::lround((ndc.x * 0.5f + 0.5f) * width)),
            static_cast<int>(std::lround((0.5f - ndc.y * 0.5f) * height))};
}

namespace {

constexpr int kPanelRight = 210;

} // namespace

std::optional<QPoint> pickablePixel(viewer::TFormMehanizm& w, const scene::FreeForm& part,
                                    const scene::ProxyObject* proxy) {
    // Where the part is drawn: by its own place, or by the proxy's in place of
    // the master's.
    glm::mat4 drawn = part.absoluteMatrix();
    // Takes the part out of the master's frame and puts it into the proxy's. With plain shifts
    // along x, a part at 5 under a master at 3 and a proxy at 10 is drawn at 10 - 3 + 5 = 12.
    if (proxy)
        drawn = proxy->absoluteMatrix() * glm::inverse(proxy->master()->absoluteMatrix()) * drawn;
    const int width = w.GLSceneViewer1->width(), height = w.GLSceneViewer1->height();
    // With no proxy given, the hit must have none either, so a copy drawn over the pixel does not
    // count as the part itself.
    auto picks = [&](QPoint q) {
        const auto hit = w.GLSceneViewer1->pick(q.x(), q.y());
        return hit && hit->object == &part && hit->proxy == proxy;
    };
    int tries = 0;
    for (const auto& mesh : part.meshObjects()) {
        // Three vertices in a row make a triangle, and every eleventh one is sampled: t = 0, 33,
        // 66. Writing the bound as t + 2 < size keeps an empty mesh from wrapping below zero.
        // `tries` runs across all meshes and limits the costly picks, not the centres skipped
        // outside the frame.
        for (std::size_t t = 0; t + 2 < mesh->vertices.size() && tries < 200; t += 3 * 11) {
            const glm::vec3 centre =
                (mesh->vertices[t] + mesh->vertices[t + 1] + mesh->vertices[t + 2]) / 3.0f;
            const QPoint p = pixelOf(w, glm::vec3(drawn * glm::vec4(centre, 1.0f)));
            // The 4-pixel margin keeps the corner tests, 2 pixels away, inside the viewer.
            if (p.x() < kPanelRight || p.y() < 4 || p.x() >= width - 4 || p.y() >= height - 4)
                continue;
            ++tries;
            // The corners guard against pixels on an edge, where a small rounding difference would
            // pick something else.
            if (picks(p) && picks(p + QPoint(-2, -2)) && picks(p + QPoint(2, 2)) &&
                picks(p + QPoint(-2, 2)) && picks(p + QPoint(2, -2)))
                return p;
        }
    }
    return std::nullopt;
}

namespace {

// Only free forms compete for the nearest hit, but the children of every object are visited, so
// parts nested under other kinds of object are found. On equal distances the first one visited
// stays.
void nearestBelow(const scene::SceneObject& object, const scene::Ray& ray,
                  const scene::SceneObject*& nearest, float& best) {
    if (dynamic_cast<const scene::FreeForm*>(&object)) {
        const auto hit = object.rayCastIntersect(ray);
        if (hit && hit->distance < best) {
            best = hit->distance;
            nearest = &object;
        }
    }
    for (const auto& child : object.children())
        nearestBelow(*child, ray, nearest, best);
}

} // namespace

const scene::SceneObject* nearestPart(const viewer::TFormMehanizm& w, const scene::Ray& ray) {
    const scene::SceneObject* nearest = nullptr;
    // Starting at infinity lets the first finite hit win; with no hit the result stays null.
    float best = INFINITY;
    nearestBelow(*w.Scene, ray, nearest, best);
    return nearest;
}

// Decides by casting rays at the scene's free forms and does not ask the viewer to pick. Every
// seventh triangle is sampled, and the search ends once `most` pixels are found, so the result
// follows mesh order and may be empty.
std::vector<QPoint> visiblePixels(const viewer::TFormMehanizm& w, const char* partName,
                                  std::size_t most, int clearOfPanel) {
    const auto& part = w.object<scene::FreeForm>(partName);
    const int width = w.GLSceneViewer1->width(), height = w.GLSceneViewer1->height();
    std::vector<QPoint> found;
    for (const auto& mesh : part.meshObjects()) {
        for (std::size_t t = 0; t + 2 < mesh->vertices.size() && found.size() < most; t += 3 * 7) {
            const glm::vec3 centre =
                (mesh->vertices[t] + mesh->vertices[t + 1] + mesh->vertices[t + 2]) / 3.0f;
            const QPoint p = pixelOf(w, glm::vec3(part.localToAbsolute({centre, 1.0f})));
            if (p.x() < clearOfPanel || p.y() < 4 || p.x() >= width - 4 || p.y() >= height - 4)
                continue;
            bool clear = true;
            for (QPoint d :
                 {QPoint(0, 0), QPoint(-2, -2), QPoint(2, -2), QPoint(-2, 2), QPoint(2, 2)}) {
                const QPoint q = p + d;
                // The part must be nearest at the centre and at all four corners; one miss rejects
                // the pixel.
                if (nearestPart(w, w.GLCamera1->screenToRay(q.x(), q.y(), width, height)) != &part)
                    clear = false;
            }
            if (clear)
                found.push_back(p);
        }
    }
    return found;
}

std::optional<QPoint> visiblePixel(const viewer::TFormMehanizm& w, const char* partName,
                                   int clearOfPanel) {
    const std::vector<QPoint> found = visiblePixels(w, partName, 1, clearOfPanel);
    return found.empty() ? std::nullopt : std::optional<QPoint>(found.front());
}

// Tries fixed places near the right and bottom edges and gives the first that is free, or nothing
// if something is drawn at all four.
std::optional<QPoint> backgroundPixel(viewer::TFormMehanizm& w) {
    const int width = w.GLSceneViewer1->width(), height = w.GLSceneViewer1->height();
    for (QPoint p : {QPoint(width - 20, height - 20), QPoint(width - 20, 20),
                     QPoint(width / 2, height - 20), QPoint(width - 60, height / 2)}) {
        if (!w.GLSceneViewer1->pick(p.x(), p.y()) && !w.GLSceneViewer1->pick(p.x() + 2, p.y() + 2))
            return p;
    }
    return std::nullopt;
}

void clickAt(viewer::TFormMehanizm& w, QPoint p) {
    // To the viewer itself, the widget the window system's input on its
    // surface reaches, so that a window not shown takes the click as well.
    QWidget* viewer = w.GLSceneViewer1;
    const QPointF local(p), global(viewer->mapToGlobal(p));
    // The last button argument is the state after the event, so the press carries the left button
    // and the release carries none.
    QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // sendEvent delivers at once, so the click has been handled when this returns and the results
    // can be checked straight away.
    for (QMouseEvent* e : {&move, &press, &release})
        QApplication::sendEvent(viewer, e);
}

QWindow* nativeWindowAt(const QWidget& window, QPoint at) {
    QWindow* top = window.windowHandle();
    if (!top)
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return top; // no X server to ask: the top-level window takes the input
    // Each pass asks which child of `deepest` contains the point and steps into it until there is
    // none. The point is always given relative to the top window, so it needs no conversion
    // between levels. A failed request counts as no child.
    xcb_connection_t* c = x11->connection();
    const auto topId = static_cast<xcb_window_t>(top->winId());
    xcb_window_t deepest = topId;
    for (int depth = 0; depth < 32; ++depth) {
        xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
            c,
            xcb_translate_coordinates(c, topId, deepest, static_cast<std::int16_t>(at.x()),
                                      static_cast<std::int16_t>(at.y())),
            nullptr);
        const xcb_window_t child = reply ? reply->child : xcb_window_t{XCB_WINDOW_NONE};
        // The reply belongs to the caller, so it is freed here after its child has been copied.
        std::free(reply);
        if (child == XCB_WINDOW_NONE)
            break;
        deepest = child;
    }
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && static_cast<xcb_window_t>(w->winId()) == deepest)
            return w;
    return nullptr;
}

void clickWindowAt(QWidget& window, QPoint at) {
    QWindow* target = nativeWindowAt(window, at);
    ASSERT_NE(target, nullptr) << "no window of the program at " << at.x() << ", " << at.y();
    // The target may be a native child with its own origin, so the point goes through global
    // coordinates: with a child whose corner is at (210, 0), the point (300, 200) becomes (90,
    // 200).
    const QPoint local = target->mapFromGlobal(window.mapToGlobal(at));
    QTest::mouseMove(target, local);
    QTest::mousePress(target, Qt::LeftButton, {}, local);
    QTest::mouseRelease(target, Qt::LeftButton, {}, local);
}

// The click goes to whatever native window covers the control's centre, so a control hidden under
// another does not receive it, unlike a direct call of click().
void clickControl(QWidget* control) {
    ASSERT_NE(control, nullptr);
    QWidget& window = *control->window();
    ASSERT_TRUE(window.isVisible()) << control->objectName().toStdString();
    clickWindowAt(window, control->mapTo(&window, control->rect().center()));
}

void expectPickFadeAndMeasure(mechanisms::ClockWindow& w, const char* named, const char* name,
                              const char* other) {
    auto& part = w.object<scene::FreeForm>(named);
    auto& second = w.object<scene::FreeForm>(other);
    // All pixels are found before the part's alpha is changed, and the viewer must have drawn the
    // scene for these picks.
    const auto p = pickablePixel(w, part);
    const auto q = pickablePixel(w, second);
    const auto background = backgroundPixel(w);
    ASSERT_TRUE(p && q && background);

    // The slider shows transparency in percent, the reverse of alpha: 0.7 gives 30, a slider at
    // 100 gives alpha 0, and 0 gives alpha 1.
    part.setColorComponent(scene::MaterialColor::Diffuse, 3, 0.7f);
    clickAt(w, *p);
    EXPECT_EQ(w.bsSkinLabel6->text(), QString::fromUtf8(name));
    EXPECT_EQ(w.pickTools().pickedObject(), &part);
    EXPECT_EQ(w.bsSkinSlider1->value(), 30);
    w.bsSkinSlider1->setValue(100);
    EXPECT_EQ(part.material().diffuse.a, 0.0f);
    w.bsSkinSlider1->setValue(0);
    EXPECT_EQ(part.material().diffuse.a, 1.0f);
    // The slider already stands at 0 here, so the last check of this group shows that the
    // background click did not move it.
    clickAt(w, *background);
    EXPECT_EQ(w.bsSkinLabel6->text(), QString());
    EXPECT_EQ(w.pickTools().pickedObject(), nullptr);
    EXPECT_EQ(w.bsSkinSlider1->value(), 0);

    const int width = w.GLSceneViewer1->width(), height = w.GLSceneViewer1->height();
    // Works out the clicked point apart from the tools, by a ray against this one part, and
    // converts it into the frame of `Scene`, in which the length is measured. A miss is reported
    // and gives the origin, since the lambda has to return a point.
    auto surface = [&](QPoint at, const scene::FreeForm& on) {
        const auto hit =
            on.rayCastIntersect(w.GLCamera1->screenToRay(at.x(), at.y(), width, height));
        EXPECT_TRUE(hit.has_value());
        return hit ? glm::vec3(w.Scene->absoluteToLocal(glm::vec4(hit->point, 1.0f)))
                   : glm::vec3(0.0f);
    };
    w.bsSkinButton7->click();
    // The step is 1 once measuring has begun and must be back at 0 after the second click.
    EXPECT_EQ(w.pickTools().measureStep(), 1);
    clickAt(w, *p);
    clickAt(w, *q);
    EXPECT_EQ(w.pickTools().measureStep(), 0);
    EXPECT_NEAR(w.pickTools().measuredLength(),
                glm::distance(surface(*p, part), surface(*q, second)), 1e-3f);
    EXPECT_EQ(w.bsSkinLabel2->text(), viewer::formatLength(w.pickTools().measuredLength()));
    for (const char* shown : {"O_T1", "O_T2", "O_L"})
        EXPECT_TRUE(w.object(shown).visible()) << shown;
}

void registerStl() {
    viewer::registerStlFormat();
}
void renderOnce(viewer::TFormMehanizm& w) {
    w.GLSceneViewer1->renderOnce();
}

// A default-constructed QLocale is a copy of the current default, saved before the body replaces
// it. Nested scopes therefore unwind in the right order.
LocaleScope::LocaleScope(QLocale::Language language) : m_saved(QLocale()) {
    QLocale::setDefault(QLocale(language));
}

LocaleScope::~LocaleScope() {
    QLocale::setDefault(m_saved);
}

void drawFreshFrame(render::SceneViewer& viewer) {
    // The count is read before the request, so a frame drawn during the request itself counts too.
    const std::uint64_t before = viewer.framesDrawn();
    viewer.requestFrame();
    // The number of turns is limited, so a viewer that never draws ends in a failed check instead
    // of a hanging test.
    for (int turn = 0; turn < 400 && viewer.framesDrawn() == before; ++turn)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_GT(viewer.framesDrawn(), before);
}

} // namespace window_tests
