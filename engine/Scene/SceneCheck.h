#pragma once

#include <filesystem>
#include <vector>

#include "engine/Scene/AssetError.h"

namespace Engine {

// Loads every file the game would load and reports every error, without a runtime: the build
// list, each scene in it and each "*.json" under scenes/ (as scenes), each under templates/
// (as templates), each under data/ (as data assets) and each under skeletons/ (as skeletons).
// Component and data-asset types must be registered first. For `hotel --check` and CI; an empty
// result means all of them load.
class SceneCheck {
public:
    static std::vector<AssetError> CheckAll(const std::filesystem::path& assetsRoot);
};

}  // namespace Engine
