#pragma once

// What the mouse does to the view: the left button turns the model in front of the
// camera, the middle button slides it, the wheel moves the camera along its line of
// sight. The model's root object carries everything; the camera never turns.

namespace scene {
class Camera;
class SceneObject;
} // namespace scene

namespace viewer {

struct MouseState {
    int mouseX = 0, mouseY = 0;         // latest move over the viewer
    int prevMouseX = 0, prevMouseY = 0; // the move before: drag deltas start here
};

enum class DragButtons { None, Left, Middle, LeftAndMiddle, Right };

// One mouse-move event at (x, y), viewer pixels with Y downwards.
void mouseMove(MouseState& state, DragButtons buttons, int x, int y, scene::Camera& camera,
               scene::SceneObject& model);

// Turns the model about its own origin: pitch by dy about the screen's right axis,
// turn by dx about the screen's up axis (degrees, one per pixel).
void turnInView(scene::Camera& camera, scene::SceneObject& model, int dx, int dy);

// Slides the model across the view so it follows the mouse at the target's depth.
void slideInView(const scene::Camera& camera, scene::SceneObject& model, int dx, int dy);

// Scales the camera's distance to its target by 1.1 per notch of 120 (away from
// the user moves the camera away) and returns the factor used.
float wheelZoom(scene::Camera& camera, int wheelDelta);

// Marker scale after a wheel event: the camera's Z over 2000, set on the first
// marker and copied to the second.
void scaleMarkers(const scene::Camera& camera, scene::SceneObject& first,
                  scene::SceneObject& second);

} // namespace viewer
