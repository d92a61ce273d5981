/*
 * Turns a few candidate folders into an ordered list without repeats and remembers the first that
 * holds a ModeliAnimation directory. The overload without arguments supplies this process's own
 * folders, and the error message prints the resulting list.
 */
#include "viewer/core/ModelFolder.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace viewer {

namespace {

// From the program's folder to the installed models' parent, set by the build
// from the install layout (bin/ -> share/transmission/).
constexpr const char* kInstalledModelDir = TM_INSTALLED_MODEL_DIR;

// With the error code, a path that is missing or cannot be examined counts as having no models
// instead of throwing.
bool holdsModels(const fs::path& dir) {
    std::error_code error;
    return fs::is_directory(dir / "ModeliAnimation", error);
}

} // namespace

ModelFolderSearch searchModelFolder(const fs::path& workingDir, const fs::path& programDir) {
    ModelFolderSearch search;
    std::vector<fs::path> candidates{workingDir};
    if (!programDir.empty()) {
        candidates.push_back(programDir / kInstalledModelDir);
        candidates.push_back(programDir / "..");
    }
    for (const fs::path& candidate : candidates) {
        std::string place = candidate.lexically_normal().string();
        // Normalising /a/app/.. gives /a/, which must become /a to match a working directory of
        // /a. The size test keeps the root / intact.
        if (place.size() > 1 && place.back() == '/')
            place.pop_back();
        if (place.empty() ||
            std::find(search.places.begin(), search.places.end(), place) != search.places.end())
            continue;
        search.places.push_back(place);
        // The loop goes on after a hit, so places lists the later candidates too, though they are
        // no longer tested.
        if (!search.found && holdsModels(place))
            search.found = place;
    }
    return search;
}

ModelFolderSearch searchModelFolder() {
    std::error_code error;
    const fs::path workingDir = fs::current_path(error); // empty when it is gone
    // Success clears the error code, so the test below reflects this call alone, even if the
    // working directory was gone.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return searchModelFolder(workingDir, error ? fs::path() : program.parent_path());
}

std::string modelsNotFoundMessage(const ModelFolderSearch& search) {
    std::string message = "Cannot find the part models: none of these folders exists:";
    for (const std::string& place : search.places)
        message += "\n" + (fs::path(place) / "ModeliAnimation").string();
    return message;
}

std::string modelFolderHelp() {
    return std::string(
               "Part models are read from ModeliAnimation/ in the working directory; when it\n"
               "has none, from ") +
           kInstalledModelDir +
           "/ModeliAnimation/ relative to the\n"
           "program's folder, then from ../ModeliAnimation/ (the build folder).";
}

} // namespace viewer
