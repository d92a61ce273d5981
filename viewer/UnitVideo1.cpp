#include "viewer/UnitVideo1.h"

namespace viewer {

TFormVideo1* FormVideo1 = nullptr;

} // namespace viewer
