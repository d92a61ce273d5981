#include "mechanisms/layouts/Most103Layout.h"

#include "mechanisms/layouts/LayoutHelpers.h"

namespace mechanisms {

namespace {

using namespace layout_helpers;

constexpr auto kDummy = LayoutKind::DummyCube;
constexpr auto kFreeForm = LayoutKind::FreeForm;

// Many parts store their orientation with the angles that made it; the tiny
// components are the layout's rounding and are kept bit for bit, since the
// gear train turns these objects further from exactly there.
constexpr glm::vec3 kFixedPartsDirection = xyz(1, -1.5785296e-24f, -4.37113883e-08f);
constexpr glm::vec3 kFixedPartsUp = xyz(-3.82137093e-15f, -1, -8.74227766e-08f);

// A part of the differential in a file of its own, hung from the differential
// so its turning carries it, in a colour that tells it from the others. Its
// own name shows when it is picked; fading it fades only it.
constexpr SceneObjectLayout differentialPart(const char* name, const char* hint, glm::vec4 colour) {
    return {.name = name,
            .kind = kFreeForm,
            .parent = "Mosdifervrah",
            .hint = hint,
            .ambient = colour,
            .diffuse = colour,
            .transparency = true};
}

constexpr SceneObjectLayout kScene[] = {
    {.name = "Moskorpreduk",
     .kind = kFreeForm,
     .parent = "Scene",
     .hint = "Картер моста с угловым редуктором",
     .diffuse = rgba(1, 0.929411769f, 0.913725495f, 1),
     .emission = rgba(0.0156862754f, 0.0941176489f, 0, 1),
     .specular = rgba(0, 0.0470588244f, 0, 1),
     .transparency = true,
     .direction = xyz(0, -8.74227766e-08f, -1),
     .up = xyz(0, -1, 8.74227766e-08f),
     .pitchAngle = 180},
    // Stored at pitch 2.5: the first gear-train step turns it to 0.
    {.name = "Moshestflanca",
     .kind = kFreeForm,
     .parent = "Scene",
     .hint = "Ведущая шестерня углового редуктора",
     .ambient = rgba(0.200000003f, 0.200000003f, 0.882352948f, 1),
     .transparency = true,
     .direction = xyz(0, 0.0436193869f, 0.999048233f),
     .up = xyz(0, 0.999048233f, -0.0436193869f),
     .pitchAngle = 2.5f},
    measuringLine(),
    marker("O_T2", 10),
    marker("O_T1", 10),
    {.name = "GLMosdifervrah",
     .kind = kDummy,
     .parent = "Scene",
     .position = xyz(363, 0, -70),
     .direction = xyz(1, -2.58057581e-22f, -4.37113883e-08f),
     .up = xyz(-3.82137178e-15f, -1, -8.74227766e-08f),
     .turnAngle = 90,
     .rollAngle = 180},
    {.name = "Mosdifervrah",
     .kind = kFreeForm,
     .parent = "GLMosdifervrah",
     .hint = "диференциал с полуосями",
     .ambient = rgba(0, 1, 0, 1),
     .diffuse = rgba(0.800000012f, 0.215686277f, 0.800000012f, 1),
     .transparency = true,
     .direction = xyz(0, -2.42433931e-08f, 1),
     .up = xyz(0, 1, 2.42433931e-08f)},
    differentialPart("Mosshestvedom", "Ведомая шестерня углового редуктора",
                     rgba(0.90f, 0.68f, 0.18f, 1)),
    differentialPart("Mosshestsatelkonich", "Сателлиты дифференциала",
                     rgba(0.92f, 0.28f, 0.20f, 1)),
    differentialPart("Mosshestpoluos", "Полуосевые шестерни", rgba(0.22f, 0.46f, 0.95f, 1)),
    differentialPart("Mospoluosi", "Полуоси", rgba(0.50f, 0.55f, 0.62f, 1)),
    differentialPart("Mosshestsoln", "Солнечная шестерня бортовой передачи",
                     rgba(0.20f, 0.78f, 0.32f, 1)),
    {.name = "Mosdifernepodv",
     .kind = kFreeForm,
     .parent = "Scene",
     .position = xyz(363, 0, -76),
     .hint = "Фиксаторы",
     .ambient = rgba(0.992156863f, 0.200000003f, 0.200000003f, 1),
     .transparency = true,
     .direction = kFixedPartsDirection,
     .up = kFixedPartsUp,
     .turnAngle = 90,
     .rollAngle = 180},
    {.name = "Mobortovrednevr",
     .kind = kFreeForm,
     .parent = "Scene",
     .position = xyz(363, 0, -690),
     .hint = "Картер моста",
     .ambient = rgba(0.984313726f, 0.200000003f, 0.200000003f, 1),
     .transparency = true,
     .direction = kFixedPartsDirection,
     .up = kFixedPartsUp,
     .turnAngle = 90,
     .rollAngle = 180},
    // Pivot of the wheel-side reduction, pitched by the gear train.
    {.name = "GLMobortovredvrah",
     .kind = kDummy,
     .parent = "Scene",
     .position = xyz(363, 0, -690),
     .direction = xyz(1, 0, -4.37113883e-08f),
     .turnAngle = 90},
    {.name = "GLMobortovredvrah1",
     .kind = kDummy,
     .parent = "GLMobortovredvrah",
     .direction = xyz(0, -5.04269325e-22f, 1),
     .up = xyz(-3.34074869e-22f, 1, 3.15705921e-24f)},
    {.name = "Mobortovredvrah",
     .kind = kFreeForm,
     .parent = "GLMobortovredvrah1",
     .hint = "Бортовая передача",
     .diffuse = rgba(0, 0.800000012f, 0.800000012f, 1),
     .transparency = true,
     .direction = xyz(-2.87262542e-16f, 2.77555783e-16f, 1),
     .up = xyz(8.74227766e-08f, -1, 2.83106892e-15f),
     .rollAngle = 180},
    // Pivot of the planet gear.
    {.name = "GLMosshestsatelcilindr",
     .kind = kDummy,
     .parent = "GLMobortovredvrah1",
     .position = xyz(635, -18, 344.5f),
     .direction = xyz(1, 1.13885728e-22f, -4.37113883e-08f),
     .up = xyz(-1.64202821e-15f, 1, -6.94716306e-16f),
     .turnAngle = 90},
    // Rolled by the gear train; it has no display name.
    {.name = "Mosshestsatelcilindr",
     .kind = kFreeForm,
     .parent = "GLMosshestsatelcilindr",
     .position = xyz(412, 67, -690),
     .transparency = true},
    // The second planet gear: the pivot drawn again at an offset. It lies inside
    // its own master, and a proxy reached again while drawing draws nothing.
    {.name = "GLProxyObject2",
     .kind = LayoutKind::Proxy,
     .parent = "GLMosshestsatelcilindr",
     .position = xyz(-135, -97.5f, 0),
     .master = "GLMosshestsatelcilindr"},
};

constexpr ModelLayout kModels[] = {
    {"Moskorpreduk.stl", "Moskorpreduk"},
    {"Moshestflanca.stl", "Moshestflanca"},
    {"Mosdifervrah.stl", "Mosdifervrah"},
    {"Mosdifernepodv.stl", "Mosdifernepodv"},
    {"Mobortovredvrah.stl", "Mobortovredvrah"},
    {"Mobortovrednevr.stl", "Mobortovrednevr"},
    {"Mosshestsatelcilindr.stl", "Mosshestsatelcilindr"},
    {"Mosshestvedom.stl", "Mosshestvedom"},
    {"Mosshestsatelkonich.stl", "Mosshestsatelkonich"},
    {"Mosshestpoluos.stl", "Mosshestpoluos"},
    {"Mospoluosi.stl", "Mospoluosi"},
    {"Mosshestsoln.stl", "Mosshestsoln"},
};

} // namespace

const std::span<const viewer::SceneObjectLayout> kMost103Scene{kScene};
const std::span<const viewer::ModelLayout> kMost103Models{kModels};

// The idle-time clock writes the caption, so it stays empty until the gear train starts.
const viewer::FrameLayout kMost103Frame{
    .className = "TFormMost103",
    .caption = "",
    .fpsCaption = "Анимация моста ведущего МАЗ 103.   Производительность видеокарты = %.1f FPS",
    .clientSize = {1026, 831},
    .position = {},
    .skinName = "Techno2.skn",
    .captionDriver = viewer::CaptionDriver::IdleClock,
    .renderOnce = viewer::RenderOnceAt::First,
    .viewerInPanel = true,
    .continuousRedraw = true,
    .hasMarkers = true,
    .cameraPosition = {1000, 1000, 1000},
    .targetName = "GLSphere1",
    .targetRadius = 0.100000001f,
    .panelCaption = "Управление",
    .panelPlace = {8, 8, 193, 545},
    .scene = kScene,
    .models = kModels,
    .centred = true,
};

} // namespace mechanisms
