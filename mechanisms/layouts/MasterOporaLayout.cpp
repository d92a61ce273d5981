#include "mechanisms/layouts/MasterOporaLayout.h"

#include "mechanisms/layouts/LayoutHelpers.h"

namespace mechanisms {

namespace {

using namespace layout_helpers;

constexpr auto kDummy = LayoutKind::DummyCube;
constexpr auto kFreeForm = LayoutKind::FreeForm;

// The lever, the shackle and both joints hang from pivots the motions move;
// the housing and the cross-piece are turned directly. Every part can be faded.
constexpr SceneObjectLayout kScene[] = {
    {.name = "Rychag", .kind = kDummy, .parent = "Scene", .position = xyz(-40, -43, 55.3f)},
    // The lever has no display name: a click on it shows an empty name.
    {.name = "FFRychag",
     .kind = kFreeForm,
     .parent = "Rychag",
     .ambient = rgba(0, 1, 0, 1),
     .diffuse = rgba(0, 0.800000012f, 0.800000012f, 1),
     .transparency = true},
    {.name = "Korpus",
     .kind = kFreeForm,
     .parent = "Scene",
     .hint = "Корпус",
     .ambient = rgba(1, 0.968627453f, 0, 1),
     .diffuse = rgba(1, 0.960784316f, 0, 1),
     .transparency = true},
    {.name = "Krestovina",
     .kind = kFreeForm,
     .parent = "Scene",
     .hint = "Крестовина",
     .ambient = rgba(0, 0, 1, 1),
     .diffuse = rgba(0, 0.109803922f, 0.800000012f, 1),
     .transparency = true},
    {.name = "Serga", .kind = kDummy, .parent = "Scene", .position = xyz(0, 0, 55.3f)},
    {.name = "FFSerga",
     .kind = kFreeForm,
     .parent = "Serga",
     .hint = "Серьга",
     .ambient = rgba(0, 0, 0, 1),
     .diffuse = rgba(1, 0.20784314f, 0, 1),
     .emission = rgba(0.443137258f, 0.458823532f, 0.380392164f, 1),
     .transparency = true},
    {.name = "Karkas",
     .kind = kFreeForm,
     .parent = "Scene",
     .hint = "Каркас",
     .ambient = rgba(0.0235294122f, 0, 0.0392156877f, 1),
     .diffuse = rgba(0.800000012f, 0.800000012f, 1, 1),
     .transparency = true},
    {.name = "SharnirMal", .kind = kDummy, .parent = "Scene", .position = xyz(-40, -105, 58.125f)},
    {.name = "FFSharnirMal",
     .kind = kFreeForm,
     .parent = "SharnirMal",
     .hint = "Шарнир малый",
     .transparency = true},
    {.name = "SharnirBol", .kind = kDummy, .parent = "Scene", .position = xyz(0, -80, -21.6f)},
    {.name = "FFSharnirBol",
     .kind = kFreeForm,
     .parent = "SharnirBol",
     .hint = "Шарнир большой",
     .transparency = true},
    measuringLine(),
    marker("O_T2", 10),
    marker("O_T1", 10),
};

// SharnirMal.STL and SharnirBol.STL are read again by the shift window.
constexpr ModelLayout kModels[] = {
    {"Korpus.STL", "Korpus"},           {"Krestovina.STL", "Krestovina"},
    {"Serga.STL", "FFSerga"},           {"Rychag.STL", "FFRychag"},
    {"Karkas.STL", "Karkas"},           {"SharnirMal.STL", "FFSharnirMal"},
    {"SharnirBol.STL", "FFSharnirBol"},
};

} // namespace

const std::span<const viewer::SceneObjectLayout> kMasterOporaScene{kScene};
const std::span<const viewer::ModelLayout> kMasterOporaModels{kModels};

// The only window whose viewer fills the window itself, and whose target is GLSphere2.
const viewer::FrameLayout kMasterOporaFrame{
    .className = "TFormMasterOpora",
    .caption = "Анимация мастер-опоры привода КПП",
    .fpsCaption = "Анимация мастер-опоры привода.   Производительность видеокарты = %.1f FPS",
    .clientSize = {862, 608},
    .position = {223, 224},
    .skinName = "Techno2.skn",
    .captionDriver = viewer::CaptionDriver::Timer3Slow,
    .renderOnce = viewer::RenderOnceAt::First,
    .viewerInPanel = false,
    .continuousRedraw = true,
    .hasMarkers = true,
    .cameraPosition = {900, 400, 600},
    .targetName = "GLSphere2",
    .targetRadius = 0.5f,
    .panelCaption = "Движения:",
    .panelPlace = {8, 8, 153, 521},
    .scene = kScene,
    .models = kModels,
};

} // namespace mechanisms
