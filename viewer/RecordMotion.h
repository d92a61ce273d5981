#pragma once

// A motion `transmission --record` and `--snapshot` can start: a short name to
// call it by and how it is set going, as a user would. A window's unit lists
// its motions beside its controls; the starts are made from the window's own
// control members, so a control that is renamed, missing or of another kind
// does not compile.

#include <stdexcept>
#include <string>
#include <type_traits>

namespace skin {
class SkinButton;
class SkinRadioGroup;
class SkinSlider;
} // namespace skin

namespace viewer {

class TFormMehanizm;

struct RecordMotion {
    const char* name;
    // std::bad_cast for a window of another class; std::logic_error for a
    // control not built.
    void (*start)(TFormMehanizm& window);
};

namespace record_detail {

template <typename M> struct Member;
template <typename C, typename T> struct Member<T * C::*> {
    using Window = C;
    using Control = T;
};

template <auto control>
typename Member<decltype(control)>::Control& controlOf(TFormMehanizm& window) {
    auto* found = dynamic_cast<typename Member<decltype(control)>::Window&>(window).*control;
    if (!found)
        throw std::logic_error("a recorded motion's control is not built");
    return *found;
}

} // namespace record_detail

// Presses the start button `button`, a window's skin::SkinButton* member.
template <auto button> void press(TFormMehanizm& window) {
    static_assert(std::is_same_v<typename record_detail::Member<decltype(button)>::Control,
                                 skin::SkinButton>);
    record_detail::controlOf<button>(window).click();
}

// Selects a radio group's item or sets a slider's value, through the control's
// own change event.
template <auto control, int value> void set(TFormMehanizm& window) {
    using Control = typename record_detail::Member<decltype(control)>::Control;
    static_assert(std::is_same_v<Control, skin::SkinRadioGroup> ||
                  std::is_same_v<Control, skin::SkinSlider>);
    if constexpr (std::is_same_v<Control, skin::SkinRadioGroup>)
        record_detail::controlOf<control>(window).setItemIndex(value);
    else
        record_detail::controlOf<control>(window).setValue(value);
}

// The steps one after another.
template <auto... steps> void inOrder(TFormMehanizm& window) {
    (steps(window), ...);
}

} // namespace viewer
