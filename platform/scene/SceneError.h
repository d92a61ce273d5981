#pragma once

#include <stdexcept>
#include <string>

namespace scene {

// An error raised by a scene operation; its message is shown to the user as it stands.
class SceneError : public std::runtime_error {
public:
    explicit SceneError(const std::string& message) : std::runtime_error(message) {}
};

// The error of a file whose content the memory cannot hold.
inline SceneError outOfMemoryReading(const std::string& path) {
    return SceneError("Cannot read file \"" + path + "\". Out of memory");
}

} // namespace scene
