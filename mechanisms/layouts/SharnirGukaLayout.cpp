/*
 * Describes one viewer window as constant data: the objects of its scene, the mesh file for each
 * free-form part, and the frame that holds them. Rows are tied together by text, since a child
 * names its parent and a model row names its object, so a rename must be made in both tables. The
 * frame and the two published spans are built from the same arrays and cannot disagree.
 */
#include "mechanisms/layouts/SharnirGukaLayout.h"

#include "mechanisms/layouts/LayoutHelpers.h"

namespace mechanisms {

namespace {

using namespace layout_helpers;

constexpr auto kDummy = LayoutKind::DummyCube;
// VilkaKV has its 90-degree pitch on the mesh, so turning its pivot GLVilkaKV leaves that pitch
// alone. Its direction and up state the same pitch again (-4.37113883e-08 is the single-precision
// cosine of 90 degrees), so change all three together.
constexpr auto kFreeForm = LayoutKind::FreeForm;

// Everything at the origin: the driven yoke's pivot turns by the joint angle,
// the cross's pivot pitches with the drive.
constexpr SceneObjectLayout kScene[] = {
    {.name = "FlanM_VilkaKV",
     .kind = kFreeForm,
     .parent = "Scene",
     .hint = "Ведущая часть",
     .diffuse = rgba(1, 0.929411769f, 0.913725495f, 1),
     .emission = rgba(0.0156862754f, 0.0941176489f, 0, 1),
     .specular = rgba(0, 0.0470588244f, 0, 1),
     .transparency = true},
    {.name = "GLVilkaKV", .kind = kDummy, .parent = "Scene"},
    {.name = "VilkaKV",
     .kind = kFreeForm,
     .parent = "GLVilkaKV",
     .hint = "Ведомая часть",
     .ambient = rgba(0.200000003f, 0.200000003f, 0.882352948f, 1),
     .transparency = true,
     .direction = xyz(0, 1, -4.37113883e-08f),
     .up = xyz(0, -4.37113883e-08f, -1),
     .pitchAngle = 90},
    measuringLine(),
    marker("O_T2", 10),
    marker("O_T1", 10),
    {.name = "GLKrestovina", .kind = kDummy, .parent = "Scene"},
    // The cross has no display name.
    {.name = "Krestovina",
     .kind = kFreeForm,
     .parent = "GLKrestovina",
     .ambient = rgba(0, 1, 0, 1),
     .diffuse = rgba(0.952941179f, 0.800000012f, 0.0392156877f, 1),
     .transparency = true},
};

// The second column names the free form, not its pivot. KrestovinaKV.stl goes to Krestovina, so an
// object's name cannot be derived from the file's.
constexpr ModelLayout kModels[] = {
    {"FlanM_VilkaKV.stl", "FlanM_VilkaKV"},
    {"VilkaKV.stl", "VilkaKV"},
    {"KrestovinaKV.stl", "Krestovina"},
};

} // namespace

const std::span<const viewer::SceneObjectLayout> kSharnirGukaScene{kScene};
const std::span<const viewer::ModelLayout> kSharnirGukaModels{kModels};

// Until the clock first runs the caption is the window's own name.
const viewer::FrameLayout kSharnirGukaFrame{
    .className = "TFormSharnirGuka",
    .caption = "FormSharnirGuka",
    .fpsCaption = "Анимация работы шарнира Гука.   Производительность видеокарты = %.1f FPS",
    .clientSize = {1055, 842},
    .position = {},
    .skinName = "Techno2.skn",
    .captionDriver = viewer::CaptionDriver::IdleClock,
    .renderOnce = viewer::RenderOnceAt::First,
    .viewerInPanel = true,
    .continuousRedraw = true,
    .hasMarkers = true,
    .cameraPosition = {500, 500, 500},
    .targetName = "GLSphere1",
    .targetRadius = 0.100000001f,
    .panelCaption = "Управление",
    .panelPlace = {8, 8, 193, 697},
    .scene = kScene,
    .models = kModels,
    .centred = true,
};

} // namespace mechanisms
