#pragma once

#include "models/kit/Mesh.h"

namespace models {

// The six-speed gearbox the shift parts sit on: main axis along X (clutch
// bell at the front, low X), top cover up to Y 125, and the shift tower on
// top at X 260 carrying the shift shaft along Z at Y 144.5, its bore open
// from the bearing boss at Z -96.5 to the end cap at Z 128. Each drive adds
// its own brackets.
Mesh gearbox();

// The same gearbox for a clutch housing of its own: no bell and no shift
// tower, its front flange's face at X 44 and the shafts' line at Y -40 as
// above; the main case `caseLength` long (540 above) and the rear housing
// bored to `outputBore` round an output shaft that leaves it at
// gearboxRearEnd(caseLength) along X.
Mesh gearboxBody(float caseLength, float outputBore);
float gearboxRearEnd(float caseLength);

} // namespace models
