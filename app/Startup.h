#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace viewer {
class TFormMehanizm;
}

namespace app {

class TFormZastavka;

// One step of start-up: create a mechanism window, then advance the gauge.
// `destroy` deletes the window again and clears its program-wide reference.
struct CreationStep {
    std::function<viewer::TFormMehanizm*()> create;
    int gaugeValue;
    std::function<void()> destroy;
};

// Every model file the windows read from `modelDir`, in the order they read them.
std::vector<std::string> modelPathsInCreationOrder(const std::string& modelDir);

// The mechanism windows in creation order with the gauge value after each.
std::vector<CreationStep> mechanismCreationSteps();

// Creates the windows one after another under the splash: each runs its
// creation handler (errors go to the error box and start-up goes on), renders
// once, and moves the gauge; the gauge repaints at once except after the last.
// When no model folder is found, one error names every place looked in and
// the windows read no models.
void createMechanismWindows(TFormZastavka& splash, const std::vector<CreationStep>& steps);

} // namespace app
