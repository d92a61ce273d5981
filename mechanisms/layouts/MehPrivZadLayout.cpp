/*
 * Lays out the rear of the rod drive as constant tables: the gearbox mesh stands directly in the
 * scene, while the shaft, the rod and the shank each hang from a pivot that holds their place.
 * Meshes get their files through the model table, matched by object name, and the frame hands both
 * tables over together with the window settings.
 */
#include "mechanisms/layouts/MehPrivZadLayout.h"

#include "mechanisms/layouts/LayoutHelpers.h"

namespace mechanisms {

namespace {

using namespace layout_helpers;

// A mesh here stores no position of its own, so its pivot alone decides where it rests:
// FFHvostovik stands at (224, 299.5, -175) because Hvostovik does.
constexpr auto kDummy = LayoutKind::DummyCube;
constexpr auto kFreeForm = LayoutKind::FreeForm;

// No picking here: no hints, every part opaque. The rod's pivot stores an
// orientation a hair off the default, kept bit for bit.
constexpr SceneObjectLayout kScene[] = {
    {.name = "KPP",
     .kind = kFreeForm,
     .parent = "Scene",
     .diffuse = rgba(1, 0.929411769f, 0.913725495f, 1),
     .emission = rgba(0.0156862754f, 0.0941176489f, 0, 1),
     .specular = rgba(0, 0.0470588244f, 0, 1)},
    {.name = "Valik", .kind = kDummy, .parent = "Scene", .position = xyz(260, 144.5f, -221)},
    {.name = "FFValik",
     .kind = kFreeForm,
     .parent = "Valik",
     .ambient = rgba(0, 0, 1, 1),
     .diffuse = rgba(0, 0, 0.792156875f, 1)},
    {.name = "Tyaga",
     .kind = kDummy,
     .parent = "Scene",
     .position = xyz(199, 279.640015f, 27.5f),
     .direction = xyz(0, -2.77886523e-15f, 1),
     .up = xyz(-5.37314503e-16f, 1, 1.38943261e-15f)},
    {.name = "FFTyaga",
     .kind = kFreeForm,
     .parent = "Tyaga",
     .diffuse = rgba(0, 1, 0.223529413f, 1)},
    {.name = "Hvostovik", .kind = kDummy, .parent = "Scene", .position = xyz(224, 299.5f, -175)},
    {.name = "FFHvostovik", .kind = kFreeForm, .parent = "Hvostovik"},
};

// KPP, FFValik and FFTyaga also name objects in the cable-drive shift window, which loads other
// files into them. The object name alone therefore does not tell which file belongs here.
constexpr ModelLayout kModels[] = {
    {"6S700BOmeh.STL", "KPP"},
    {"Valik+RichagMeh.STL", "FFValik"},
    {"Tyaga206500zad.STL", "FFTyaga"},
    {"Hvostovik032.STL", "FFHvostovik"},
};

} // namespace

// The tables above are local to this unit; these spans give other units a view of them without
// copying, and the frame below takes the same arrays.
const std::span<const viewer::SceneObjectLayout> kMehPrivZadScene{kScene};
const std::span<const viewer::ModelLayout> kMehPrivZadModels{kModels};

// Never renders during creation.
const viewer::FrameLayout kMehPrivZadFrame{
    .className = "TFormMehPrivZad",
    .caption = "Анимация задней части механического привода КПП",
    .fpsCaption = "Анимация задней части механического привода КПП.   Производительность "
                  "видеокарты = %.1f FPS",
    .clientSize = {862, 608},
    .position = {249, 266},
    .skinName = "Techno2.skn",
    .captionDriver = viewer::CaptionDriver::Timer3Slow,
    .renderOnce = viewer::RenderOnceAt::Never,
    .viewerInPanel = true,
    .continuousRedraw = true,
    .hasMarkers = false,
    .cameraPosition = {3000, 3000, 2000},
    .targetName = "GLSphere1",
    .targetRadius = 0.5f,
    .panelCaption = "Движения:",
    .panelPlace = {8, 8, 161, 465},
    .scene = kScene,
    .models = kModels,
};

} // namespace mechanisms
