#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Scene/AssetError.h"
#include "engine/Scene/DataAsset.h"
#include "engine/Scene/Json.h"

namespace Engine {

class TemplateLibrary;

// The files under one assets folder, as the game uses them: parsed JSON documents and data
// assets, each read once and kept for the run, and the templates made from them (Templates()).
// Paths are relative to the folder, with '/' ("data/config.json"); a path that leaves the
// folder or is absolute is refused. One store is current at a time (the one made last that
// still lives), for game code that spawns templates: AssetStore::Current().Templates().
// Main thread only.
class AssetStore {
public:
    explicit AssetStore(std::filesystem::path root);
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    static AssetStore& Current();
    static bool HasCurrent();

    const std::filesystem::path& Root() const { return root_; }
    // "data/./a/../config.json" gives "data/config.json"; empty for an absolute path, one that
    // leaves the folder, or an empty one.
    static std::string Normalize(std::string_view path);
    bool Exists(std::string_view path) const;

    // The parsed file, or nullptr with the reasons added to `errors` (a missing file,
    // malformed JSON with line and column). A failure is remembered and reported again.
    const Json* Document(std::string_view path, std::vector<AssetError>& errors);

    // The data asset in the file, loaded on first use and kept; nullptr with the reasons added
    // to `errors` when the file is broken, names an unknown type, or refers back to itself.
    DataAsset* Data(std::string_view path, std::vector<AssetError>& errors);
    // The same, typed, for game code: logs the errors (and a wrong type) and gives nullptr.
    template <class T>
    T* Data(std::string_view path) {
        DataAsset* asset = DataOrLog(path);
        T* typed = dynamic_cast<T*>(asset);
        if (asset && !typed) {
            LogWrongType(*asset, TypeName<T>());
        }
        return typed;
    }

    TemplateLibrary& Templates() { return *templates_; }

    // Files under `folder` (relative) whose names end in `extension` (".json"), sorted, as
    // relative paths. Empty when the folder does not exist.
    std::vector<std::string> ListFiles(std::string_view folder, std::string_view extension) const;

private:
    struct DocumentEntry {
        std::unique_ptr<Json> json;  // null when the file did not parse
        std::vector<AssetError> errors;
    };
    struct DataEntry {
        std::unique_ptr<DataAsset> asset;  // null when it failed
        std::vector<AssetError> errors;
    };

    DataAsset* DataOrLog(std::string_view path);
    static void LogWrongType(const DataAsset& asset, const std::string& wanted);
    DataAsset* LoadData(const std::string& path, std::vector<AssetError>& errors);

    std::filesystem::path root_;
    std::map<std::string, DocumentEntry, std::less<>> documents_;
    std::map<std::string, DataEntry, std::less<>> data_;
    std::set<std::string, std::less<>> loadingData_;
    std::unique_ptr<TemplateLibrary> templates_;
};

}  // namespace Engine
