#pragma once

// A window's controls as a table that also names the member of the window each
// one is kept in and the handler its event runs. The window's unit declares
// every control once; this code builds, keeps and connects them.

#include "platform/skin/Controls.h"
#include "viewer/ControlLayout.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

namespace skin {
class IdleClock;
class WindowTimer;
} // namespace skin

namespace viewer {

// What a click on a control does that can be seen from outside the window:
// turns one of its clocks on or off, shows its recording panel, starts a
// measurement, fades the picked part, or moves the scene.
enum class Click {
    Nothing,
    Starts,
    Stops,
    ShowsRecordPanel,
    StartsMeasuring,
    FadesPicked,
    MovesScene
};

// One of the window's clocks: a window timer or the idle-time clock.
template <typename W>
using ClockMember = std::variant<std::monostate, skin::WindowTimer * W::*, skin::IdleClock * W::*>;

template <typename W> struct ClickEffect {
    Click does = Click::Nothing;
    ClockMember<W> clock = {}; // the clock Starts and Stops turn on and off
};

// The member a control is kept in, of whichever control type it is; none for a
// control no code of the window touches.
template <typename W>
using ControlMember =
    std::variant<std::monostate, skin::SkinGroupBox * W::*, skin::SkinLabel * W::*,
                 skin::SkinStdLabel * W::*, skin::SkinButton * W::*, skin::SkinSlider * W::*,
                 skin::SkinNumericEdit * W::*, skin::SkinRadioGroup * W::*>;

template <typename W> struct WindowControl {
    ControlLayout layout;
    ControlMember<W> member = {};
    void (W::*handler)() = nullptr; // a button's click, a slider's change, a radio group's click
    ClickEffect<W> click = {};      // what a user's click on the control does
};

// Routes a button's click, a slider's change or a radio group's click to
// `handler`; std::logic_error for a control that raises none of them.
void setEventHandler(QWidget& control, std::function<void()> handler);

template <typename W> void buildControls(W& window, std::span<const WindowControl<W>> controls) {
    for (const WindowControl<W>& c : controls) {
        QWidget* widget = buildControl(window, c.layout);
        std::visit(
            [&](auto member) {
                if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
                    using Control =
                        std::remove_pointer_t<std::remove_reference_t<decltype(window.*member)>>;
                    auto* typed = dynamic_cast<Control*>(widget);
                    if (!typed)
                        throw std::logic_error(std::string("control ") + c.layout.name +
                                               " is not of its member's kind");
                    window.*member = typed;
                }
            },
            c.member);
        if (c.handler)
            setEventHandler(*widget, [&window, h = c.handler] { (window.*h)(); });
    }
}
template <typename W, std::size_t N>
void buildControls(W& window, const WindowControl<W> (&controls)[N]) {
    buildControls(window, std::span<const WindowControl<W>>(controls));
}
template <typename W, std::size_t N>
void buildControls(W& window, const std::array<WindowControl<W>, N>& controls) {
    buildControls(window, std::span<const WindowControl<W>>(controls));
}

// Tables of rows one after another, as one table.
template <typename Row, std::size_t... N>
constexpr std::array<Row, (N + ...)> joinedRows(const std::array<Row, N>&... parts) {
    std::array<Row, (N + ...)> all{};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + at), at += N), ...);
    return all;
}

// The first motion's rows, the same in every window that starts with one: the
// heading `bsSkinLabel1` at the panel's top, and under it the start button
// `bsSkinButton1` and the stop button `bsSkinButton2`, which turn `Timer1` on
// and off.
template <typename W>
constexpr std::array<WindowControl<W>, 3> firstMotionRows(const char* heading) {
    using namespace control_rows;
    return {{
        {framedLabel("bsSkinLabel1", kPanel, {24, 24, 113, 25}, heading), &W::bsSkinLabel1},
        {startButton("bsSkinButton1", kPanel, {40, 56}),
         &W::bsSkinButton1,
         &W::bsSkinButton1Click,
         {Click::Starts, &W::Timer1}},
        {stopButton("bsSkinButton2", kPanel, {80, 56}),
         &W::bsSkinButton2,
         &W::bsSkinButton2Click,
         {Click::Stops, &W::Timer1}},
    }};
}

// The second motion's rows in the gearbox drives: the heading `bsSkinLabel2`
// at `headingTop` on the panel, and under it, in `buttonParent` (the panel, or
// none where they lie on the window over it), the start button `bsSkinButton3`
// at `start` and the stop button `bsSkinButton4` beside it, which turn `Timer4`
// on and off.
template <typename W>
constexpr std::array<WindowControl<W>, 3> secondMotionRows(int headingTop, const char* buttonParent,
                                                           Point start) {
    using namespace control_rows;
    return {{
        {framedLabel("bsSkinLabel2", kPanel, {8, headingTop, 137, 25}, "Включения передачи"),
         &W::bsSkinLabel2},
        {startButton("bsSkinButton3", buttonParent, start),
         &W::bsSkinButton3,
         &W::bsSkinButton3Click,
         {Click::Starts, &W::Timer4}},
        {stopButton("bsSkinButton4", buttonParent, {start.x + 40, start.y}),
         &W::bsSkinButton4,
         &W::bsSkinButton4Click,
         {Click::Stops, &W::Timer4}},
    }};
}

} // namespace viewer
