#include "app/Startup.h"

#include "app/UnitZastavka.h"
#include "mechanisms/MechanismWindows.h"
#include "platform/render/SceneViewer.h"
#include "platform/skin/Controls.h"
#include "platform/skin/Errors.h"

namespace app {

namespace {
template <typename Window> std::function<viewer::TFormMehanizm*()> creator(Window*& reference) {
    return [&reference] {
        reference = new Window();
        return reference;
    };
}
} // namespace

std::vector<CreationStep> mechanismCreationSteps() {
    using namespace mechanisms;
    return {
        {creator(FormTyagaPered), 10}, {creator(FormSharnirGuka), 20},
        {creator(FormMehPrivZad), 30}, {creator(FormPrivSCbol), 50},
        {creator(FormMasterOpora), 75}, {creator(FormMehPerekl), 93},
        {creator(FormMost103), 96},    {creator(FormOpora), 100},
    };
}

void createMechanismWindows(TFormZastavka& splash, const std::vector<CreationStep>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        viewer::TFormMehanizm* window = steps[i].create();
        window->create();
        skin::runGuarded([window] { window->GLSceneViewer1->renderOnce(); });
        splash.bsSkinGauge1->setValue(steps[i].gaugeValue);
        if (i + 1 < steps.size())
            splash.bsSkinGauge1->repaint();
    }
}

} // namespace app
