#pragma once

// The control rows of the panel the two rod-drive windows share (see
// RodDriveWindow.h). Only the read-outs' captions, where they stand, and the
// first read-out's unit differ between the two.

#include "viewer/WindowTables.h"

#include <array>

namespace mechanisms {

struct ReadOutCaption {
    viewer::Rect place;
    const char* text;
};

struct RodDriveCaptions {
    ReadOutCaption lever; // over read-out 1
    const char* leverUnit;
    ReadOutCaption angle;  // over read-out 3, in degrees
    ReadOutCaption travel; // over read-out 4, in millimetres
};

template <typename W> constexpr auto rodDrivePanelRows(const RodDriveCaptions& c) {
    using namespace viewer::control_rows;
    return viewer::joinedRows(
        viewer::firstMotionRows<W>("Выбора передачи"),
        std::to_array<viewer::WindowControl<W>>({
            {plainLabel("bsSkinStdLabel1", kPanel, c.lever.place, c.lever.text),
             &W::bsSkinStdLabel1},
            {readOut("bsSkinNumericEdit1", kPanel, {24, 112, 41, 19}, 3), &W::bsSkinNumericEdit1},
            {framedLabel("bsSkinLabel7", kPanel, {64, 112, 57, 17}, c.leverUnit), &W::bsSkinLabel7},
        }),
        viewer::secondMotionRows<W>(176, kPanel, {40, 208}),
        std::to_array<viewer::WindowControl<W>>({
            {plainLabel("bsSkinStdLabel3", kPanel, c.angle.place, c.angle.text),
             &W::bsSkinStdLabel3},
            {readOut("bsSkinNumericEdit3", kPanel, {32, 264, 41, 19}), &W::bsSkinNumericEdit3},
            {framedLabel("bsSkinLabel5", kPanel, {72, 264, 57, 17}, "градусы"), &W::bsSkinLabel5},
            {plainLabel("bsSkinStdLabel4", kPanel, c.travel.place, c.travel.text),
             &W::bsSkinStdLabel4},
            {readOut("bsSkinNumericEdit4", kPanel, {32, 312, 41, 19}), &W::bsSkinNumericEdit4},
            {framedLabel("bsSkinLabel6", kPanel, {72, 312, 57, 17}, "мм"), &W::bsSkinLabel6},
            {viewer::recordGroup("bsSkinGroupBox2", kPanel, {8, 352, 137, 97},
                                 {{16, 48}, {80, 48}, "Save file"}, 13)},
        }));
}

} // namespace mechanisms
