/*
 * Gathers the errors of the project's JSON assets into one list by loading each file for real and
 * throwing the results away. CheckAll takes one AssetStore through scenes, templates, data assets
 * and then the folders registered by AddFolderCheck, with every stage appending to the same
 * vector. Nothing stops at the first error, and duplicates are removed at the end. The registered
 * checks live in a process-wide list, so they have to be added before CheckAll runs.
 */
#include "engine/Scene/SceneCheck.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Scene/AssetStore.h"
#include "engine/Scene/BuildList.h"
#include "engine/Scene/SceneBuilder.h"
#include "engine/Scene/TemplateLibrary.h"

namespace Engine {
namespace {

struct FolderCheck {
    std::string folder;
    SceneCheck::FileCheck check;
};

// The list is made on first call, so a registration that runs during static initialisation still
// finds it constructed.
std::vector<FolderCheck>& FolderChecks() {
    static std::vector<FolderCheck> checks;
    return checks;
}

}  // namespace

void SceneCheck::AddFolderCheck(std::string folder, FileCheck check) {
    auto& checks = FolderChecks();
    for (FolderCheck& entry : checks) {
        if (entry.folder == folder) {
            entry.check = std::move(check);
            return;
        }
    }
    checks.push_back({std::move(folder), std::move(check)});
}

std::vector<AssetError> SceneCheck::CheckAll(const std::filesystem::path& assetsRoot) {
    std::vector<AssetError> errors;
    AssetStore assets(assetsRoot);
    BuildList list;
    list.Load(assets, errors);

    std::vector<std::string> scenes;
    // Build list scenes come first, in list order and without the empty entries; the folder scan
    // then adds only paths not yet present, so no listed scene under scenes/ is built a second
    // time.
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
            // The trees last for one iteration, so a scene's objects are gone before the next is
            // built. Build's return value is not needed, as its errors are already in the list.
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
    for (const FolderCheck& entry : FolderChecks()) {
        for (const std::string& path : assets.ListFiles(entry.folder, ".json")) {
            // A check must not call AddFolderCheck: adding an entry could reallocate the vector
            // this loop is walking.
            std::string problem = entry.check(assetsRoot, path);
            if (problem.empty()) {
                continue;
            }
            AssetError error;
            error.file = path;
            // ToString starts with the file itself.
            const std::string prefix = path + ": ";
            // For path "skeletons/a.json", the problem "skeletons/a.json: no root" becomes "no
            // root"; the file name is already in error.file and would otherwise be printed twice.
            error.message = problem.rfind(prefix, 0) == 0 ? problem.substr(prefix.size()) : problem;
            errors.push_back(std::move(error));
        }
    }
    // A broken template or data asset used by several files is reported once.
    RemoveDuplicateErrors(errors);
    return errors;
}

}  // namespace Engine
