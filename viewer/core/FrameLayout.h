#pragma once

// What one mechanism window declares about its frame: captions, size and place,
// which shared pieces it has, its camera, its scene tree and its model list.

#include "viewer/core/SceneLayout.h"

#include <span>

#include <glm/vec3.hpp>

namespace viewer {

// Pixel sizes and places of the layouts, plain so that tables and tools need no Qt.
struct Size {
    int w = 0;
    int h = 0;
};
struct Point {
    int x = 0;
    int y = 0;
};
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// What rewrites the frame-rate caption.
enum class CaptionDriver {
    Timer3Slow, // Timer3 every 1000 ms
    Timer3Fast, // Timer3 at 1 ms, which the window may also use for motions
    IdleClock,  // the idle-time clock's progress handler, at every step
};

// When the viewer renders its first frame during creation.
enum class RenderOnceAt { First, AfterModels, Never };

struct FrameLayout {
    const char* className;  // "TFormMasterOpora", ...
    const char* caption;    // caption at creation
    const char* fpsCaption; // frame-rate caption with one "%.1f"
    Size clientSize;
    Point position; // ignored when `centred`
    const char* skinName = "Techno2.skn";
    CaptionDriver captionDriver = CaptionDriver::Timer3Slow;
    RenderOnceAt renderOnce = RenderOnceAt::First;
    bool viewerInPanel = true;    // the viewer sits in `Panel1`
    bool continuousRedraw = true; // the post-render handler asks for the next frame
    bool hasMarkers = false;      // `O_T1`, `O_T2`: the wheel rescales them
    glm::vec3 cameraPosition{0.0f, 0.0f, 1000.0f};
    const char* targetName = "GLSphere1";
    float targetRadius = 0.5f;
    const char* panelCaption = "Движения:";
    Rect panelPlace{8, 8, 153, 521};
    std::span<const SceneObjectLayout> scene = {};
    std::span<const ModelLayout> models = {};
    bool centred = false;    // placed in the middle of the desktop instead of at `position`
    bool hasRecorder = true; // `AVIRecorder1` records the view
};

} // namespace viewer
