#include "engine/Scene/SceneCheck.h"

#include <algorithm>
#include <string>

#include "engine/Scene/AssetStore.h"
#include "engine/Scene/BuildList.h"
#include "engine/Scene/SceneBuilder.h"
#include "engine/Scene/TemplateLibrary.h"
#include "engine/Skeleton/SkeletonData.h"

namespace Engine {

std::vector<AssetError> SceneCheck::CheckAll(const std::filesystem::path& assetsRoot) {
    std::vector<AssetError> errors;
    AssetStore assets(assetsRoot);
    BuildList list;
    list.Load(assets, errors);

    std::vector<std::string> scenes;
    for (const std::string& path : list.Scenes()) {
        if (!path.empty()) {
            scenes.push_back(path);
        }
    }
    for (std::string& path : assets.ListFiles("scenes", ".json")) {
        if (std::find(scenes.begin(), scenes.end(), path) == scenes.end()) {
            scenes.push_back(std::move(path));
        }
    }
    for (const std::string& path : scenes) {
        if (const Json* document = assets.Document(path, errors)) {
            SceneBuilder::DetachedTrees trees;
            SceneBuilder builder(assets, trees);
            builder.Build(path, *document, SceneBuilder::Kind::Scene, errors);
        }
    }
    for (const std::string& path : assets.ListFiles("templates", ".json")) {
        assets.Templates().Get(path, errors);
    }
    for (const std::string& path : assets.ListFiles("data", ".json")) {
        assets.Data(path, errors);
    }
    for (const std::string& path : assets.ListFiles("skeletons", ".json")) {
        std::string problem;
        if (!SkeletonData::Load(assetsRoot, path, &problem)) {
            AssetError error;
            error.file = path;
            // The loader's text starts with the file, which ToString adds itself.
            const std::string prefix = path + ": ";
            error.message = problem.rfind(prefix, 0) == 0 ? problem.substr(prefix.size()) : problem;
            errors.push_back(std::move(error));
        }
    }
    // A broken template or data asset used by several files is reported once.
    RemoveDuplicateErrors(errors);
    return errors;
}

}  // namespace Engine
