#pragma once

// Every window's parts, designed where they sit in the assembly.

#include "models/generator/Assembly.h"

#include <vector>

namespace models {

// The two cable-end ball joints, each in its own frame: ball at the origin,
// its stud down -Z to the lever that carries it, the cable end along +X.
PartModel smallCableJoint();
PartModel largeCableJoint();

std::vector<PartModel> designMasterOpora();
std::vector<PartModel> designMehPerekl();
std::vector<PartModel> designTyagaPered();
std::vector<PartModel> designMehPrivZad();
std::vector<PartModel> designPrivSCbol();
std::vector<PartModel> designMost103();
std::vector<PartModel> designSharnirGuka();
std::vector<PartModel> designOpora();

} // namespace models
