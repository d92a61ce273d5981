#pragma once

#include <stdexcept>
#include <string>

namespace scene {

// An error raised by a scene operation; its message is shown to the user as it stands.
class SceneError : public std::runtime_error {
public:
    explicit SceneError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace scene
