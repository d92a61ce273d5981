/*
 * Describes the shift mechanism's scene as constant data: a gearbox mesh fixed to the scene and
 * five pivots, each carrying one mesh. The scene table gives places, angles and colours, and the
 * model table ties an STL file to each mesh by object name. The frame joins both tables with the
 * window's own settings, so a renamed object has to change in its own row, in its children's
 * parent field and in its model row.
 */
#include "mechanisms/layouts/MehPereklLayout.h"

#include "mechanisms/layouts/LayoutHelpers.h"

namespace mechanisms {

namespace {

using namespace layout_helpers;

// A turned pivot stores its angle and the resulting axes, which must agree. SharMal's pitch of 90
// gives the direction (0, sin 90, cos 90), that is (0, 1, 0); the stored -4.37113883e-08 is that
// cosine in single precision.
constexpr auto kDummy = LayoutKind::DummyCube;
constexpr auto kFreeForm = LayoutKind::FreeForm;

// Every moving mesh hangs from a pivot that fixes its place and resting
// orientation; the motions move the meshes inside them. No picking here, so no
// hints and no blending: every part is opaque.
constexpr SceneObjectLayout kScene[] = {
    {.name = "KPP",
     .kind = kFreeForm,
     .parent = "Scene",
     .diffuse = rgba(1, 0.929411769f, 0.913725495f, 1),
     .emission = rgba(0.0156862754f, 0.0941176489f, 0, 1),
     .specular = rgba(0, 0.0470588244f, 0, 1)},
    {.name = "Rychag2pl", .kind = kDummy, .parent = "Scene", .position = xyz(408, 187, 6)},
    {.name = "FFRychag2pl",
     .kind = kFreeForm,
     .parent = "Rychag2pl",
     .diffuse = rgba(1, 0.921568632f, 0, 1)},
    {.name = "Valik", .kind = kDummy, .parent = "Scene", .position = xyz(260, 144.5f, -211)},
    {.name = "FFValik",
     .kind = kFreeForm,
     .parent = "Valik",
     .ambient = rgba(0, 0, 1, 1),
     .diffuse = rgba(0, 0, 0.792156875f, 1)},
    {.name = "Tyaga",
     .kind = kDummy,
     .parent = "Scene",
     .position = xyz(323, 219, 6),
     .direction = xyz(-8.74227766e-08f, 0, -1),
     .up = xyz(1, -4.37113883e-08f, -8.74227766e-08f),
     .turnAngle = 180,
     .rollAngle = 90},
    {.name = "FFTyaga",
     .kind = kFreeForm,
     .parent = "Tyaga",
     .diffuse = rgba(0, 1, 0.223529413f, 1)},
    {.name = "SharMal",
     .kind = kDummy,
     .parent = "Scene",
     .position = xyz(408, 209, -67),
     .direction = xyz(0, 1, -4.37113883e-08f),
     .up = xyz(0, -4.37113883e-08f, -1),
     .pitchAngle = 90},
    {.name = "FFSharMal",
     .kind = kFreeForm,
     .parent = "SharMal",
     .diffuse = rgba(0.800000012f, 0.800000012f, 0, 1)},
    {.name = "SharBol", .kind = kDummy, .parent = "Scene", .position = xyz(260, 214.5f, -199)},
    // Its resting roll of -8 is the only stored angle no motion changes.
    {.name = "FFSharBol",
     .kind = kFreeForm,
     .parent = "SharBol",
     .diffuse = rgba(0.800000012f, 0, 0.800000012f, 1),
     .up = xyz(0.13917309f, 0.990268052f, 0),
     .rollAngle = -8},
};

// The second name must match a FreeForm row of kScene, never its pivot: a mesh loaded under
// "Tyaga" instead of "FFTyaga" would miss the node that the motions move.
constexpr ModelLayout kModels[] = {
    {"6S700BO.STL", "KPP"},          {"Rychag_2_plech.STL", "FFRychag2pl"},
    {"Valik+Richag.STL", "FFValik"}, {"Tyaga.STL", "FFTyaga"},
    {"SharnirMal.STL", "FFSharMal"}, {"SharnirBol.STL", "FFSharBol"},
};

} // namespace

const std::span<const viewer::SceneObjectLayout> kMehPereklScene{kScene};
const std::span<const viewer::ModelLayout> kMehPereklModels{kModels};

const viewer::FrameLayout kMehPereklFrame{
    .className = "TFormMehPerekl",
    .caption = "Анимация механизма переключения тросового привода КПП",
    .fpsCaption = "Анимация механизма переключения тросового привода.   Производительность "
                  "видеокарты = %.1f FPS",
    .clientSize = {867, 610},
    .position = {215, 190},
    .skinName = "Techno2.skn",
    .captionDriver = viewer::CaptionDriver::Timer3Slow,
    .renderOnce = viewer::RenderOnceAt::First,
    .viewerInPanel = true,
    .continuousRedraw = true,
    .hasMarkers = false,
    .cameraPosition = {3000, 3000, 2000},
    .targetName = "GLSphere1",
    .targetRadius = 0.5f,
    .panelCaption = "Движения:",
    .panelPlace = {8, 8, 153, 537},
    .scene = kScene,
    .models = kModels,
};

} // namespace mechanisms
