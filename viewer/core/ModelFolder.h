#pragma once

// Where the part models are read from. The working directory's ModeliAnimation/
// comes first; a program started from elsewhere (a menu, another folder) finds
// the installed copy beside it, or the build folder's when it runs from there.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace viewer {

struct ModelFolderSearch {
    // Each folder that was asked for a ModeliAnimation/ inside, in order.
    std::vector<std::string> places;
    // The first of them that has one.
    std::optional<std::string> found;
};

// Looks in `workingDir`, then in `programDir`/<installed data folder>, then in
// `programDir`/.. (the build folder, where the program sits in app/).
ModelFolderSearch searchModelFolder(const std::filesystem::path& workingDir,
                                    const std::filesystem::path& programDir);

// The same for this process: its working directory and its executable's folder.
ModelFolderSearch searchModelFolder();

// The error that names every ModeliAnimation/ looked for.
std::string modelsNotFoundMessage(const ModelFolderSearch& search);

// For --help: where models are read from.
std::string modelFolderHelp();

} // namespace viewer
