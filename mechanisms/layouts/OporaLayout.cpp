/*
 * Sets out the rod drive's support as seven meshes, each under its own pivot, plus a hidden
 * measuring line and two hidden markers. The scene table supplies names, colours and the texts
 * shown for picked parts; the model table supplies the geometry. The frame combines them with
 * window settings that differ from those of its neighbours, such as redrawing on change only and
 * having no recorder.
 */
#include "mechanisms/layouts/OporaLayout.h"

#include "mechanisms/layouts/LayoutHelpers.h"

namespace mechanisms {

namespace {

using namespace layout_helpers;

// The pivots must stay at the origin for the parts to fit together, since the meshes carry their
// assembled coordinates. With a pivot at x = 10, a vertex stored at x = 5 would be drawn at x =
// 15, away from the neighbouring parts.
constexpr auto kDummy = LayoutKind::DummyCube;
// An STL mesh brings only triangles in its usual form, so a part's look comes from its scene row;
// a colour left out there, such as the diffuse of FF1703040, stays at the layout's default.
constexpr auto kFreeForm = LayoutKind::FreeForm;

// Each mesh has a pivot of its own, all at the origin: the meshes stand at
// their own coordinates and the motions move the meshes, not the pivots.
constexpr SceneObjectLayout kScene[] = {
    {.name = "GL1703040", .kind = kDummy, .parent = "Scene"},
    {.name = "FF1703040",
     .kind = kFreeForm,
     .parent = "GL1703040",
     .hint = "103-1703040",
     .ambient = rgba(0.776470602f, 0.200000003f, 0.200000003f, 1),
     .transparency = true},
    {.name = "GL1703Sharnir", .kind = kDummy, .parent = "Scene"},
    {.name = "FF1703Sharnir",
     .kind = kFreeForm,
     .parent = "GL1703Sharnir",
     .hint = "Шарнир с клеммой",
     .transparency = true},
    {.name = "GL1703038_037", .kind = kDummy, .parent = "Scene"},
    {.name = "FF1703038_037",
     .kind = kFreeForm,
     .parent = "GL1703038_037",
     .hint = "Половинки корпусов",
     .ambient = rgba(1, 0.0784313753f, 0, 1),
     .transparency = true},
    {.name = "GL1703644", .kind = kDummy, .parent = "Scene"},
    {.name = "FF1703644",
     .kind = kFreeForm,
     .parent = "GL1703644",
     .hint = "Гофры большие",
     .ambient = rgba(0, 0, 0, 1),
     .diffuse = rgba(0.101960786f, 0, 0, 1),
     .transparency = true},
    {.name = "GL1703645", .kind = kDummy, .parent = "Scene"},
    // The only layout with back-face colours.
    {.name = "FF1703645",
     .kind = kFreeForm,
     .parent = "GL1703645",
     .hint = "Чехлы малые",
     .ambient = rgba(0, 0, 0, 1),
     .diffuse = rgba(0, 0, 0.294117659f, 1),
     .transparency = true,
     .backAmbient = rgba(0, 0, 0, 1),
     .backDiffuse = rgba(0, 0.0313725509f, 0, 1)},
    {.name = "GL1703647", .kind = kDummy, .parent = "Scene"},
    {.name = "FF1703647",
     .kind = kFreeForm,
     .parent = "GL1703647",
     .hint = "Кронштейн каркаса",
     .ambient = rgba(1, 0, 0.200000003f, 1),
     .transparency = true},
    {.name = "GL1703039", .kind = kDummy, .parent = "Scene"},
    {.name = "FF1703039",
     .kind = kFreeForm,
     .parent = "GL1703039",
     .hint = "Втулка сферическая",
     .ambient = rgba(0, 0, 0, 1),
     .diffuse = rgba(0.239215687f, 0.141176477f, 0, 1),
     .transparency = true},
    measuringLine(),
    // Markers of half the radius the other windows use.
    marker("O_T2", 5),
    marker("O_T1", 5),
};

constexpr ModelLayout kModels[] = {
    {"1703040.STL", "FF1703040"},         {"1703Sharnir.STL", "FF1703Sharnir"},
    {"1703038_037.STL", "FF1703038_037"}, {"1703644.STL", "FF1703644"},
    {"1703645.STL", "FF1703645"},         {"1703647.STL", "FF1703647"},
    {"1703039.STL", "FF1703039"},
};

} // namespace

// Both spans view arrays with static storage, so they stay valid for the whole run and can be
// passed on by value.
const std::span<const viewer::SceneObjectLayout> kOporaScene{kScene};
const std::span<const viewer::ModelLayout> kOporaModels{kModels};

// No post-render handler: it redraws only when the scene changes. Its panel
// sits in the corner and its frame-rate timer ticks at 1 ms.
const viewer::FrameLayout kOporaFrame{
    .className = "TFormOpora",
    .caption = "Анимация движения по опоре привода КПП",
    .fpsCaption = "Анимация движения по опоре механического привода КПП.   Производительность "
                  "видеокарты = %.1f FPS",
    .clientSize = {862, 608},
    .position = {236, 225},
    .skinName = "Techno2.skn",
    .captionDriver = viewer::CaptionDriver::Timer3Fast,
    .renderOnce = viewer::RenderOnceAt::First,
    .viewerInPanel = true,
    .continuousRedraw = false,
    .hasMarkers = true,
    .cameraPosition = {0, 0, 1000},
    .targetName = "GLSphere1",
    .targetRadius = 0.5f,
    .panelCaption = "Движения:",
    .panelPlace = {0, 0, 153, 401},
    .scene = kScene,
    .models = kModels,
    .hasRecorder = false,
};

} // namespace mechanisms
