#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Scene/AssetError.h"

namespace Engine {

// Loads every file the game would load and reports every error, without a runtime: the build
// list, each scene in it and each "*.json" under scenes/ (as scenes), each under templates/
// (as templates), each under data/ (as data assets), and each under a folder added with
// AddFolderCheck by the kind that reads it (skeletons/: RegisterSkeletonComponents). Component
// and data-asset types must be registered first. For `hotel --check` and CI; an empty result
// means all of them load.
class SceneCheck {
public:
    // Loads the file at `path` (relative to `assetsRoot`) and returns the problem, or an empty
    // string when it loads. A problem starting with "<path>: " has that prefix dropped.
    using FileCheck = std::function<std::string(const std::filesystem::path& assetsRoot,
                                                const std::string& path)>;

    static std::vector<AssetError> CheckAll(const std::filesystem::path& assetsRoot);

    // Checks every "*.json" under `folder` with `check` too; a second call for a folder
    // replaces the first. Main thread only.
    static void AddFolderCheck(std::string folder, FileCheck check);
};

}  // namespace Engine
