#include "mechanisms/layouts/MehPrivZadLayout.h"
#include "models/generator/Common.h"
#include "models/generator/Designs.h"

namespace models {

std::vector<PartModel> designMehPrivZad() {
    std::vector<PartModel> parts;
    for (const auto& m : mechanisms::kMehPrivZadFrame.models)
        parts.push_back({m.fileName, boxCentered({0, 0, 0}, {20, 20, 20}), true});
    return parts;
}

} // namespace models
