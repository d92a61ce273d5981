/*
 * Builds the clutch drive's window from constant tables: the gearbox, pedal, housings and output
 * flange stand directly in the scene, and the other meshes hang from pivots at their working
 * points. The model table fills the meshes by object name, and the record table maps a motion's
 * word to the button that starts it. The frame gathers all three, so the names in them have to
 * agree with the scene's objects and with the window's controls.
 */
#include "mechanisms/layouts/PrivSCbolLayout.h"

#include "mechanisms/layouts/LayoutHelpers.h"

namespace mechanisms {

namespace {

using namespace layout_helpers;

// Pivots that rest at an angle store it twice, as the angle and as the axes it produces, and both
// must be edited together. TolkatelPodped's roll of -15 gives the up vector (sin 15, cos 15, 0) =
// (0.2588, 0.9659, 0). GLDiskNajim's pitch of 25 gives the direction (0, sin 25, cos 25) = (0,
// 0.4226, 0.9063) and the up vector (0, 0.9063, -0.4226).
constexpr auto kDummy = LayoutKind::DummyCube;
// The two clutch discs share one centre, x = 433.3, close to the flywheel's 435, and differ at
// rest by the pressure disc's pitch of 25. Since their pivots have y = z = 0, a change of pitch
// spins them in place; an offset in y or z would move a disc off the common axis.
constexpr auto kFreeForm = LayoutKind::FreeForm;

// The largest scene. Every mesh can be picked and faded; the flywheel, the two
// discs and the flange sit on the X axis and spin by their pitch.
constexpr SceneObjectLayout kScene[] = {
    {.name = "SCnepodv",
     .kind = kFreeForm,
     .parent = "Scene",
     .hint = "КПП",
     .diffuse = rgba(1, 0.929411769f, 0.913725495f, 1),
     .emission = rgba(0.0156862754f, 0.0941176489f, 0, 1),
     .specular = rgba(0, 0.0470588244f, 0, 1),
     .transparency = true},
    {.name = "Pedal",
     .kind = kFreeForm,
     .parent = "Scene",
     .hint = "Педаль",
     .ambient = rgba(0, 0, 1, 1),
     .diffuse = rgba(0, 0, 0.792156875f, 1),
     .transparency = true},
    {.name = "FFKarSCepl",
     .kind = kFreeForm,
     .parent = "Scene",
     .position = xyz(500, 0, 0),
     .hint = "Картер сцепления",
     .ambient = rgba(0, 0, 0, 1),
     .diffuse = rgba(0.800000012f, 0.294117659f, 0, 1),
     .transparency = true},
    {.name = "KarterMahovika",
     .kind = kFreeForm,
     .parent = "Scene",
     .position = xyz(500, 0, 0),
     .hint = "Картер маховика",
     .ambient = rgba(0, 0, 0, 1),
     .diffuse = rgba(0.800000012f, 0.800000012f, 1, 1),
     .transparency = true},
    {.name = "RychagVilka", .kind = kDummy, .parent = "Scene", .position = xyz(579, -85, 0)},
    {.name = "FFRychagVilka",
     .kind = kFreeForm,
     .parent = "RychagVilka",
     .hint = "Рычаг-вилка",
     .transparency = true},
    {.name = "TolkatelPodped",
     .kind = kDummy,
     .parent = "Scene",
     .position = xyz(67.7200012f, -1.50999999f, 6),
     .up = xyz(0.258819044f, 0.965925813f, 0),
     .rollAngle = -15},
    {.name = "FFTolkatelPodped",
     .kind = kFreeForm,
     .parent = "TolkatelPodped",
     .hint = "Толкатель",
     .diffuse = rgba(0.800000012f, 0, 0.800000012f, 1),
     .transparency = true},
    {.name = "TolkatelPGU", .kind = kDummy, .parent = "Scene", .position = xyz(570, -220, 0)},
    {.name = "FFTolkatelPGU",
     .kind = kFreeForm,
     .parent = "TolkatelPGU",
     .hint = "Толкатель ПГУ",
     .diffuse = rgba(1, 1, 0, 1),
     .emission = rgba(0.34117648f, 0.611764729f, 0, 1),
     .transparency = true},
    {.name = "PruginaPedali",
     .kind = kDummy,
     .parent = "Scene",
     .position = xyz(46, 80, 15),
     .direction = xyz(0, -8.74227766e-08f, -1),
     .up = xyz(0, -1, 8.74227766e-08f),
     .pitchAngle = 180},
    // The spring stretches by its scale; the layout stores the rest scale.
    {.name = "FFPruginaPedali",
     .kind = kFreeForm,
     .parent = "PruginaPedali",
     .hint = "Пружина",
     .ambient = rgba(1, 0.992156863f, 0, 1),
     .diffuse = rgba(1, 1, 0.00784313772f, 1),
     .transparency = true,
     .scale = xyz(1, 1, 1)},
    {.name = "GLMahovik", .kind = kDummy, .parent = "Scene", .position = xyz(435, 0, 0)},
    {.name = "Mahovik",
     .kind = kFreeForm,
     .parent = "GLMahovik",
     .hint = "Маховик",
     .diffuse = rgba(0.800000012f, 0.800000012f, 0, 1),
     .transparency = true},
    measuringLine(),
    marker("O_T2", 10),
    marker("O_T1", 10),
    {.name = "GLDiskNajim",
     .kind = kDummy,
     .parent = "Scene",
     .position = xyz(433.299988f, 0, 0),
     .direction = xyz(0, 0.42261827f, 0.906307817f),
     .up = xyz(0, 0.906307817f, -0.42261827f),
     .pitchAngle = 25},
    {.name = "DiskNajim",
     .kind = kFreeForm,
     .parent = "GLDiskNajim",
     .hint = "Диск нажимной сцепления",
     .ambient = rgba(0.466666669f, 0, 0, 1),
     .transparency = true},
    {.name = "GLDiskVedom", .kind = kDummy, .parent = "Scene", .position = xyz(433.299988f, 0, 0)},
    {.name = "DiskVedom",
     .kind = kFreeForm,
     .parent = "GLDiskVedom",
     .hint = "Диск ведомый сцепления",
     .ambient = rgba(0.929411769f, 0.501960814f, 0, 1),
     .transparency = true},
    {.name = "GLMuftaSc", .kind = kDummy, .parent = "Scene", .position = xyz(520, 0, 0)},
    {.name = "MuftaSc",
     .kind = kFreeForm,
     .parent = "GLMuftaSc",
     .hint = "Муфта выключения сцепления",
     .diffuse = rgba(0.800000012f, 0.800000012f, 0.215686277f, 1),
     .transparency = true},
    {.name = "FlanecT_180",
     .kind = kFreeForm,
     .parent = "Scene",
     .hint = "Фланец выходной КПП",
     .emission = rgba(0.200000003f, 0.619607866f, 0, 1),
     .transparency = true},
};

// Some file names differ from their objects ("KarScepl", "KartertMahovika",
// "TolkatelSC"); they are the names on disk.
constexpr ModelLayout kModels[] = {
    {"SCnepodv.STL", "SCnepodv"},
    {"Pedal.STL", "Pedal"},
    {"KarScepl.STL", "FFKarSCepl"},
    {"RichagVilka.STL", "FFRychagVilka"},
    {"TolkatelSC.STL", "FFTolkatelPodped"},
    {"TolkatelPGU.STL", "FFTolkatelPGU"},
    {"PruginaPedali.STL", "FFPruginaPedali"},
    {"KartertMahovika.STL", "KarterMahovika"},
    {"Mahovik.STL", "Mahovik"},
    {"DiskNajimnoyMFZ430.STL", "DiskNajim"},
    {"DiskVedomiySC430.STL", "DiskVedom"},
    {"MuftaKZIZ-5.STL", "MuftaSc"},
    {"FlanecT-180.STL", "FlanecT_180"},
};

// What `transmission --record` can start: the pedal by default.
constexpr viewer::RecordMotion kRecordMotions[] = {
    {"pedal", "bsSkinButton1"},
    {"rotation", "bsSkinButton3"},
};

} // namespace

// Objects and models are paired by name, not by position: KarterMahovika is the fourth scene row
// but the eighth model row. The thirteen model rows cover the thirteen FreeForm rows once each, so
// a mesh added to the scene needs a model row too, and a removed one must leave both tables.
// Pivots, the measuring line and the markers have no model row, as they take no file.
const std::span<const viewer::SceneObjectLayout> kPrivSCbolScene{kScene};
// The spans take their length from the arrays, so adding a row needs no count to be updated. They
// only view the tables, which are constant and last as long as the program.
const std::span<const viewer::ModelLayout> kPrivSCbolModels{kModels};

// No caption until the 1 ms frame-rate timer first ticks.
const viewer::FrameLayout kPrivSCbolFrame{
    .className = "TFormPrivSCbol",
    .caption = "",
    .fpsCaption = "Анимация гидропневматического привода сцепления (размерности 430).   "
                  "Производительность видеокарты = %.1f FPS",
    .clientSize = {951, 756},
    .position = {192, 130},
    .skinName = "Techno2.skn",
    .captionDriver = viewer::CaptionDriver::Timer3Fast,
    .renderOnce = viewer::RenderOnceAt::First,
    .viewerInPanel = true,
    .continuousRedraw = true,
    .hasMarkers = true,
    .cameraPosition = {3000, 3000, 2000},
    .targetName = "GLSphere1",
    .targetRadius = 0.5f,
    .panelCaption = "Движения:",
    .panelPlace = {8, 8, 185, 673},
    .scene = kScene,
    .models = kModels,
    .recordMotions = kRecordMotions,
};

} // namespace mechanisms
