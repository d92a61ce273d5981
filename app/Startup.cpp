/*
 * Builds the mechanism windows one at a time and moves the splash gauge after each. The steps come
 * from a table that pairs a program-wide window reference with a gauge value;
 * createMechanismWindows runs whichever steps it is given, and the destroy half of a step undoes
 * its create half.
 */
#include "app/Startup.h"

#include "app/UnitZastavka.h"
#include "mechanisms/MechanismWindows.h"
#include "mechanisms/layouts/AllLayouts.h"
#include "platform/render/SceneViewer.h"
#include "platform/skin/Controls.h"
#include "platform/skin/Errors.h"
#include "viewer/core/ModelFolder.h"

#include <stdexcept>

namespace app {

namespace {
// Both functions hold a reference to the pointer variable, not a copy of its value, so destroy
// deletes whatever window the variable holds by then.
template <typename Window> CreationStep step(Window*& reference, int gaugeValue) {
    return {[&reference] {
                reference = new Window();
                return reference;
            },
            gaugeValue,
            [&reference] {
                delete reference;
                reference = nullptr;
            }};
}
} // namespace

std::vector<std::string> modelPathsInCreationOrder(const std::string& modelDir) {
    std::vector<std::string> paths;
    for (const mechanisms::WindowLayout& window : mechanisms::kAllLayouts)
        for (const viewer::ModelLayout& model : window.frame->models)
            paths.push_back(viewer::modelPath(modelDir, model.fileName));
    return paths;
}

std::vector<CreationStep> mechanismCreationSteps() {
    using namespace mechanisms;
    // The order must match kAllLayouts, since SingleWindow uses one index for both lists.
    return {
        step(FormTyagaPered, 10), step(FormSharnirGuka, 20), step(FormMehPrivZad, 30),
        step(FormPrivSCbol, 50),  step(FormMasterOpora, 75), step(FormMehPerekl, 93),
        step(FormMost103, 96),    step(FormOpora, 100),
    };
}

void createMechanismWindows(TFormZastavka& splash, const std::vector<CreationStep>& steps) {
    // Models found nowhere: one error naming every place, not one per window.
    const viewer::ModelFolderSearch search = viewer::searchModelFolder();
    if (!search.found)
        skin::reportError(std::runtime_error(viewer::modelsNotFoundMessage(search)));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        viewer::TFormMehanizm* window = steps[i].create();
        window->create(search.found.has_value());
        // An error while drawing is caught here, so the loop goes on to the gauge and the
        // remaining windows.
        skin::runGuarded([window] { window->GLSceneViewer1->renderOnce(); });
        splash.bsSkinGauge1->setValue(steps[i].gaugeValue);
        if (i + 1 < steps.size())
            splash.bsSkinGauge1->repaint();
    }
}

} // namespace app
