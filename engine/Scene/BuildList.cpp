/*
 * Reads the list of scenes and maps between build indices and paths. Load checks each entry
 * against the AssetStore and stores one string per entry, empty for a bad one, which ScenePath and
 * IndexOf both treat as no scene.
 */
#include "engine/Scene/BuildList.h"

#include <algorithm>

#include "engine/Scene/AssetStore.h"
#include "engine/Scene/JsonFieldReader.h"

namespace Engine {

bool BuildList::Load(AssetStore& assets, std::vector<AssetError>& errors) {
    scenes_.clear();
    // The caller's list may already hold errors, so success means that it has not grown.
    const std::size_t before = errors.size();
    const std::string file(kFile);
    auto fail = [&](std::string field, std::string message) {
        AssetError error;
        error.file = file;
        error.field = std::move(field);
        error.message = std::move(message);
        errors.push_back(std::move(error));
    };
    const Json* document = assets.Document(file, errors);
    if (!document) {
        return false;
    }
    auto scenes = document->is_object() ? document->find("scenes") : document->end();
    if (!document->is_object() || scenes == document->end() || !scenes->is_array()) {
        fail("", "the build list is {\"scenes\": [\"scenes/first.json\", ...]}");
        return false;
    }
    for (const auto& [key, value] : document->items()) {
        if (key != "scenes") {
            // Makes Load return false, but the scenes are still read.
            fail(key, "unknown key (the build list has only \"scenes\")");
        }
    }
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const Json& entry = (*scenes)[i];
        const std::string field = "scenes[" + std::to_string(i) + "]";
        // Normalising first lets the search below see "scenes/./a.json" as a repeat of
        // "scenes/a.json".
        std::string path = entry.is_string() ? AssetStore::Normalize(entry.get<std::string>()) : "";
        if (!entry.is_string()) {
            fail(field, "expected a scene path, got " + JsonFieldReader::Describe(entry));
        } else if (path.empty() || !assets.Exists(path)) {
            fail(field, "missing asset file '" + entry.get<std::string>() + "'");
            path.clear();
        } else if (std::find(scenes_.begin(), scenes_.end(), path) != scenes_.end()) {
            fail(field, "the scene '" + path + "' is listed twice");
            path.clear();
        }
        // Bad entries are pushed as well: if the second of three is missing, the third keeps index
        // 2.
        scenes_.push_back(std::move(path));
    }
    return errors.size() == before;
}

const std::string* BuildList::ScenePath(int index) const {
    if (index < 0 || index >= Count() || scenes_[static_cast<std::size_t>(index)].empty()) {
        return nullptr;
    }
    return &scenes_[static_cast<std::size_t>(index)];
}

int BuildList::IndexOf(std::string_view path) const {
    const std::string normal = AssetStore::Normalize(path);
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        // Without the emptiness test, a refused path would match the empty string of a bad entry.
        if (!normal.empty() && scenes_[i] == normal) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace Engine
