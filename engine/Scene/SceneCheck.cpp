/*
 * Loads an assets folder's content through one shared store and gathers the errors of all of it in
 * a single list. Scenes are built into detached trees that are thrown away, while templates and
 * data assets are loaded only for the errors this adds. Once the data assets have been loaded, a
 * field visitor compares those of their texts that must be unique across files. Registered folder
 * checks run next, and duplicates are removed at the end, when every source has contributed.
 */
#include "engine/Scene/SceneCheck.h"

#include <algorithm>
#include <map>
#include <span>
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

// A function-local static is created on first use, so a check can be registered even while other
// globals are still being initialised.
std::vector<FolderCheck>& FolderChecks() {
    static std::vector<FolderCheck> checks;
    return checks;
}

// The values of a data asset's top-level text fields whose rule asks them to be unique.
class UniqueTexts final : public FieldVisitor {
public:
    struct Text {
        std::string kind;  // the rule's description of its values, telling rules apart
        std::string field;
        std::string value;
    };
    std::vector<Text> texts;

    void VisitChecked(std::string_view name, std::string& value, const TextRule& rule) override {
        // Only texts with a unique rule are kept; the other visits do nothing, and lists and
        // records are declined, which keeps the search at the top level.
        if (rule.unique) {
            texts.push_back({std::string(rule.expected), std::string(name), value});
        }
    }
    void Visit(std::string_view, bool&) override {}
    void Visit(std::string_view, int&) override {}
    void Visit(std::string_view, float&) override {}
    void Visit(std::string_view, std::string&) override {}
    void Visit(std::string_view, Vector2&) override {}
    void Visit(std::string_view, Vector3&) override {}
    void Visit(std::string_view, Color&) override {}
    void Visit(std::string_view, Rect&) override {}
    void Visit(std::string_view, AssetRef&) override {}
    void VisitEnum(std::string_view, int&, std::span<const std::string_view>) override {}
    void VisitRef(std::string_view, RefBase&, bool (*)(const Object*), Type) override {}
    bool BeginList(std::string_view, std::size_t&) override { return false; }
    bool BeginRecord(std::string_view) override { return false; }
};

// A second data asset holding a value that its field's rule wants unique, named with the
// first that holds it.
void CheckUniqueTexts(AssetStore& assets, const std::vector<std::string>& paths,
                      std::vector<AssetError>& errors) {
    // The key is the rule's description together with the value, so the same text under two
    // different rules does not clash, while two fields sharing a rule do, even across asset types.
    std::map<std::pair<std::string, std::string>, std::string> firstHolder;  // to its file
    for (const std::string& path : paths) {
        std::vector<AssetError> ignored;  // reported when the asset was loaded
        DataAsset* asset = assets.Data(path, ignored);
        // An asset that did not load has no fields to compare.
        if (!asset) {
            continue;
        }
        UniqueTexts unique;
        asset->VisitFields(unique);
        for (const UniqueTexts::Text& text : unique.texts) {
            // try_emplace keeps the existing entry, so the first file in path order stays the
            // holder. If a, b and c share a value, b and c are each reported against a.
            const auto [first, added] = firstHolder.try_emplace({text.kind, text.value}, path);
            if (added) {
                continue;
            }
            AssetError error;
            error.file = path;
            const Json* document = assets.Document(path, ignored);
            // The asset's type is read from its document for the error's component; without a
            // string "type" that part stays empty.
            if (document && document->contains("type") && (*document)["type"].is_string()) {
                error.component = (*document)["type"].get<std::string>();
            }
            error.field = text.field;
            error.message = "\"" + text.value + "\" is already the " + text.field + " of " +
                            first->second + ": each must be unique";
            errors.push_back(std::move(error));
        }
    }
}

}  // namespace

void SceneCheck::AddFolderCheck(std::string folder, FileCheck check) {
    auto& checks = FolderChecks();
    // Replacing the entry in place keeps one check per folder and leaves the order in which
    // folders are checked unchanged.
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
    for (const std::string& path : list.Scenes()) {
        // An empty entry in the build list names no file, so there is nothing to build for it.
        if (!path.empty()) {
            scenes.push_back(path);
        }
    }
    for (std::string& path : assets.ListFiles("scenes", ".json")) {
        // Scenes already taken from the build list are skipped, so none is built twice. The listed
        // ones come first, and one outside scenes/ is still checked.
        if (std::find(scenes.begin(), scenes.end(), path) == scenes.end()) {
            scenes.push_back(std::move(path));
        }
    }
    for (const std::string& path : scenes) {
        if (const Json* document = assets.Document(path, errors)) {
            // The builder holds a reference to the trees, so they are declared first and outlive
            // it. Both go at the end of each round, so no scene's objects remain while the next is
            // built.
            SceneBuilder::DetachedTrees trees;
            SceneBuilder builder(assets, trees);
            // The result is not needed, because a failed build has already appended its errors.
            builder.Build(path, *document, SceneBuilder::Kind::Scene, errors);
        }
    }
    for (const std::string& path : assets.ListFiles("templates", ".json")) {
        assets.Templates().Get(path, errors);
    }
    const std::vector<std::string> data = assets.ListFiles("data", ".json");
    for (const std::string& path : data) {
        assets.Data(path, errors);
    }
    // Runs after the loop above, which has already reported load errors, so the comparison can
    // ignore them.
    CheckUniqueTexts(assets, data, errors);
    for (const FolderCheck& entry : FolderChecks()) {
        for (const std::string& path : assets.ListFiles(entry.folder, ".json")) {
            std::string problem = entry.check(assetsRoot, path);
            if (problem.empty()) {
                continue;
            }
            AssetError error;
            error.file = path;
            // ToString starts with the file itself.
            const std::string prefix = path + ": ";
            // The file is already in error.file and would otherwise appear twice. For
            // "skeletons/a.json", the problem "skeletons/a.json: bad bone" becomes "bad bone".
            // Searching backwards from position 0 matches only at the start.
            error.message = problem.rfind(prefix, 0) == 0 ? problem.substr(prefix.size()) : problem;
            errors.push_back(std::move(error));
        }
    }
    // A broken template or data asset used by several files is reported once.
    RemoveDuplicateErrors(errors);
    return errors;
}

}  // namespace Engine
