#pragma once

// A window's scene tree built at rest from its layout table, by the program's
// own scene code, so parts designed in world coordinates can be carried into
// the frame of the object that holds them.

#include "models/kit/Mesh.h"
#include "platform/scene/Scene.h"
#include "viewer/core/FrameLayout.h"

#include <string>
#include <string_view>
#include <vector>

namespace models {

// One model file as designed: in world coordinates, or already in its own
// frame (the joints two windows share, centred on their ball).
struct PartModel {
    std::string file;
    Mesh mesh;
    bool ownFrame = false;
};

class Assembly {
public:
    explicit Assembly(const viewer::FrameLayout& frame);

    // Maps a world point into the object's frame at rest.
    glm::mat4 localFromWorld(std::string_view object) const;
    glm::mat4 worldFromLocal(std::string_view object) const;
    // The free form the window reads this file into; throws when it reads none.
    std::string freeFormOf(std::string_view file) const;

    // The mesh as the file must hold it: in the frame of its free form.
    Mesh toFileFrame(const PartModel& part) const;

private:
    const viewer::FrameLayout& m_frame;
    scene::Scene m_scene;
    scene::SceneObject* m_root = nullptr;
};

} // namespace models
