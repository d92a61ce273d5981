/*
 * Lays out a window of six meshes and three pivots as constant tables, which the frame and the
 * published spans share. Three meshes hang directly from the scene; each of the other three hangs
 * from a pivot of its own, so a part is moved through its pivot while the mesh below keeps only
 * colours. Parents are found by name and stand before their children in the table.
 */
#include "mechanisms/layouts/TyagaPeredLayout.h"

#include "mechanisms/layouts/LayoutHelpers.h"

namespace mechanisms {

namespace {

using namespace layout_helpers;

// A pivot's position is relative to its parent. Valik415 sits 95 below Rychag112, so a quarter
// turn of the lever about Z would swing it to 95 along X with its own position still reading (0,
// -95, 0).
constexpr auto kDummy = LayoutKind::DummyCube;
// Tyaga206500 and Kron452 have the same position but no common pivot, so shifting one means
// shifting the other by the same amount to keep them aligned.
constexpr auto kFreeForm = LayoutKind::FreeForm;

// The shaft hangs from the lever's pivot, so it follows every turn of the
// lever. No picking here: no hints, every part opaque.
constexpr SceneObjectLayout kScene[] = {
    {.name = "Tyaga206500",
     .kind = kFreeForm,
     .parent = "Scene",
     .position = xyz(159.5f, -38.5f, 240),
     .ambient = rgba(0.200000003f, 0.200000003f, 1, 1)},
    {.name = "Opora413",
     .kind = kFreeForm,
     .parent = "Scene",
     .ambient = rgba(0.200000003f, 1, 0.200000003f, 1)},
    {.name = "Kron452",
     .kind = kFreeForm,
     .parent = "Scene",
     .position = xyz(159.5f, -38.5f, 240),
     .diffuse = rgba(0.800000012f, 0.800000012f, 1, 1)},
    {.name = "Rychag112", .kind = kDummy, .parent = "Scene"},
    {.name = "FFRychag112",
     .kind = kFreeForm,
     .parent = "Rychag112",
     .diffuse = rgba(0.800000012f, 0.800000012f, 0.00784313772f, 1)},
    {.name = "Valik415", .kind = kDummy, .parent = "Rychag112", .position = xyz(0, -95, 0)},
    {.name = "FFValik415",
     .kind = kFreeForm,
     .parent = "Valik415",
     .ambient = rgba(0, 0, 1, 1),
     .diffuse = rgba(0, 0.149019614f, 0.800000012f, 1)},
    {.name = "Vtulka520Val010", .kind = kDummy, .parent = "Scene", .position = xyz(135, -57, 0)},
    {.name = "FFVtulka520Val010",
     .kind = kFreeForm,
     .parent = "Vtulka520Val010",
     .ambient = rgba(1, 0.776470602f, 0, 1),
     .diffuse = rgba(0.937254906f, 0.800000012f, 0.0313725509f, 1)},
};

// The lever's file keeps its drawing number 412 though its object says 112.
constexpr ModelLayout kModels[] = {
    {"Opora413.STL", "Opora413"},     {"Tyaga206500.STL", "Tyaga206500"},
    {"Rychag412.STL", "FFRychag112"}, {"Vtulka520Val010.STL", "FFVtulka520Val010"},
    {"Valik415.STL", "FFValik415"},   {"Kron452.STL", "Kron452"},
};

} // namespace

// The extern declaration in the included header gives this constant external linkage; without it a
// const at namespace scope would be private to this unit.
const std::span<const viewer::SceneObjectLayout> kTyagaPeredScene{kScene};
// Six rows serve the six free forms, in a different order from the scene's, so they pair by name
// and not by index.
const std::span<const viewer::ModelLayout> kTyagaPeredModels{kModels};

// Renders its first frame only after the models are read.
const viewer::FrameLayout kTyagaPeredFrame{
    .className = "TFormTyagaPered",
    .caption = "Передняя часть механического тягового привода КПП",
    .fpsCaption = "Анимация механизма переключения тягового привода.   Производительность "
                  "видеокарты = %.1f FPS",
    .clientSize = {866, 607},
    .position = {},
    .skinName = "Techno2.skn",
    .captionDriver = viewer::CaptionDriver::Timer3Slow,
    .renderOnce = viewer::RenderOnceAt::AfterModels,
    .viewerInPanel = true,
    .continuousRedraw = true,
    .hasMarkers = false,
    .cameraPosition = {2000, 2000, 2000},
    .targetName = "GLSphere1",
    .targetRadius = 0.5f,
    .panelCaption = "Движения:",
    .panelPlace = {8, 8, 153, 465},
    .scene = kScene,
    .models = kModels,
    .centred = true,
};

} // namespace mechanisms
