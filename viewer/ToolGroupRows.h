#pragma once

// The two tool groups of the windows with picking: "Измерение длин" with its
// measure button and length label, and the transparency group with its label
// and the slider `bsSkinSlider1`. The windows differ only in what they call
// the controls, where the groups sit, how wide they are inside, the
// transparency caption and label font, and whether the length label and the
// slider show their hints; everything else is written here once.

#include "viewer/PickTools.h"
#include "viewer/WindowTables.h"

#include <array>

namespace viewer {

// A control's layout name and the member of the window that keeps it.
template <typename W, typename C> struct NamedMember {
    const char* name;
    C* W::*member;
};

// The controls' places inside the two groups.
struct ToolGroupsInside {
    Point measureButton;
    Rect lengthLabel;
    Rect transparencyLabel;
    Rect slider;
};
// For groups 129 pixels wide, and for groups 153 wide or more.
constexpr ToolGroupsInside kNarrowToolGroups{
    {8, 32}, {48, 40, 73, 17}, {8, 32, 113, 17}, {8, 56, 113, 17}};
constexpr ToolGroupsInside kWideToolGroups{
    {16, 32}, {56, 40, 89, 17}, {8, 32, 137, 17}, {8, 64, 137, 17}};

// What one window says about its tool groups. The slider is `bsSkinSlider1`
// with the handler `bsSkinSlider1Change` in every window.
template <typename W> struct ToolGroups {
    NamedMember<W, skin::SkinGroupBox> measureGroup;
    Rect measurePlace;
    NamedMember<W, skin::SkinButton> measureButton;
    void (W::*measureClick)();
    NamedMember<W, skin::SkinLabel> lengthLabel;
    NamedMember<W, skin::SkinGroupBox> transparencyGroup;
    Rect transparencyPlace;
    NamedMember<W, skin::SkinLabel> transparencyLabel;
    ToolGroupsInside inside;
    const char* transparencyCaption = "Прозрачность";
    int transparencyLabelFont = 13;
    bool showHints = true; // the length label's and the slider's
};

// The two ways the windows name their tool groups. Groups 129 pixels wide:
// bsSkinGroupBox2 holds bsSkinButton6 (bsSkinButton6Click) and bsSkinLabel5,
// bsSkinGroupBox3 holds bsSkinLabel6.
template <typename W> constexpr ToolGroups<W> narrowToolGroups(Rect measure, Rect transparency) {
    return {.measureGroup = {"bsSkinGroupBox2", &W::bsSkinGroupBox2},
            .measurePlace = measure,
            .measureButton = {"bsSkinButton6", &W::bsSkinButton6},
            .measureClick = &W::bsSkinButton6Click,
            .lengthLabel = {"bsSkinLabel5", &W::bsSkinLabel5},
            .transparencyGroup = {"bsSkinGroupBox3", &W::bsSkinGroupBox3},
            .transparencyPlace = transparency,
            .transparencyLabel = {"bsSkinLabel6", &W::bsSkinLabel6},
            .inside = kNarrowToolGroups};
}
// Groups 153 wide or more: bsSkinGroupBox4 holds bsSkinButton7
// (bsSkinButton7Click) and bsSkinLabel2, bsSkinGroupBox5 the label given.
template <typename W>
constexpr ToolGroups<W> wideToolGroups(Rect measure, Rect transparency,
                                       NamedMember<W, skin::SkinLabel> transparencyLabel) {
    return {.measureGroup = {"bsSkinGroupBox4", &W::bsSkinGroupBox4},
            .measurePlace = measure,
            .measureButton = {"bsSkinButton7", &W::bsSkinButton7},
            .measureClick = &W::bsSkinButton7Click,
            .lengthLabel = {"bsSkinLabel2", &W::bsSkinLabel2},
            .transparencyGroup = {"bsSkinGroupBox5", &W::bsSkinGroupBox5},
            .transparencyPlace = transparency,
            .transparencyLabel = transparencyLabel,
            .inside = kWideToolGroups};
}
// The same groups with the transparency label in a bold font of that pixel height.
template <typename W> constexpr ToolGroups<W> transparencyLabelFont(ToolGroups<W> g, int pixels) {
    g.transparencyLabelFont = pixels;
    return g;
}
// The same groups with the length label's and the slider's hints kept but not shown.
template <typename W> constexpr ToolGroups<W> hintsNotShown(ToolGroups<W> g) {
    g.showHints = false;
    return g;
}

// The groups' rows in the order they are built, on the frame's control panel.
template <typename W>
constexpr std::array<WindowControl<W>, 6> toolGroupRows(const ToolGroups<W>& g) {
    using namespace control_rows;
    const auto hinted = [&g](ControlLayout row, const char* hint) {
        return g.showHints ? withHint(row, hint) : hintNotShown(row, hint);
    };
    const char* measure = g.measureGroup.name;
    const char* transparency = g.transparencyGroup.name;
    return {{
        {groupBox(measure, kPanel, g.measurePlace, "Измерение длин", 13), g.measureGroup.member},
        {pictureButton(g.measureButton.name, measure, g.inside.measureButton,
                       "Измерить длину между указанными точками", ButtonPicture::Measure),
         g.measureButton.member,
         g.measureClick,
         {Click::StartsMeasuring}},
        {hinted(framedLabel(g.lengthLabel.name, measure, g.inside.lengthLabel, "", 13),
                "Ваша длина"),
         g.lengthLabel.member},
        {groupBox(transparency, kPanel, g.transparencyPlace, g.transparencyCaption, 13),
         g.transparencyGroup.member},
        {framedLabel(g.transparencyLabel.name, transparency, g.inside.transparencyLabel, "",
                     g.transparencyLabelFont),
         g.transparencyLabel.member},
        {hinted(slider("bsSkinSlider1", transparency, g.inside.slider), "Изменение прозрачности"),
         &W::bsSkinSlider1,
         &W::bsSkinSlider1Change,
         {Click::FadesPicked}},
    }};
}

// The pick tools' controls once the rows are built.
template <typename W> PickControls pickControls(const W& window, const ToolGroups<W>& g) {
    return {window.*g.measureButton.member, window.*g.lengthLabel.member,
            window.*g.transparencyLabel.member, window.bsSkinSlider1};
}

} // namespace viewer
