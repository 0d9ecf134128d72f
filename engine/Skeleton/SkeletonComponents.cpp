/*
 * Makes the skeleton component known by type and adds a check that tries to load each skeleton
 * file it is given.
 */
#include "engine/Skeleton/SkeletonComponents.h"

#include <string>

#include "engine/Core/TypeRegistry.h"
#include "engine/Scene/SceneCheck.h"
#include "engine/Skeleton/SkeletonAnimation.h"
#include "engine/Skeleton/SkeletonData.h"

namespace Engine {

void RegisterSkeletonComponents() {
    TypeRegistry::Register<SkeletonAnimation>();
    SceneCheck::AddFolderCheck(
        "skeletons", [](const std::filesystem::path& assetsRoot, const std::string& path) {
            std::string problem;
            // An empty string reports success, so a failure without a message must still get some
            // text.
            if (SkeletonData::Load(assetsRoot, path, &problem)) {
                return std::string();
            }
            return problem.empty() ? path + ": cannot be loaded" : problem;
        });
}

}  // namespace Engine
