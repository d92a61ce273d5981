#include "viewer/UnitVideo.h"

namespace viewer {

TFormVideo* FormVideo = nullptr;

} // namespace viewer
