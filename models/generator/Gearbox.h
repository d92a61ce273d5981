#pragma once

#include "models/kit/Mesh.h"

namespace models {

// The six-speed gearbox the shift parts sit on: main axis along X, top cover
// at Y 125, the shift shaft's tower on top at X 260 carrying the shaft
// along Z at Y 144.5. `rodDrive` swaps the cable brackets for the rod
// drive's shank support.
Mesh gearbox(bool rodDrive);

} // namespace models
