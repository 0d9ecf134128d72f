/*
 * Builds object templates from asset documents and keeps the outcome, good or bad, in a map keyed
 * by normalized path. Both Get overloads go through Find, which does the work on the first request
 * for a path and hands back the stored entry afterwards; they differ in where the errors go.
 * ForSpawning comes in through FromCurrentStore and writes its one log line through LogUnusable.
 */
#include "engine/Scene/TemplateLibrary.h"

#include "engine/Scene/AssetStore.h"
#include "engine/Scene/SceneBuilder.h"
#include "engine/Services/Log.h"

namespace Engine {

TemplateLibrary::TemplateLibrary(AssetStore& assets) : assets_(assets) {}

TemplateLibrary::~TemplateLibrary() = default;

TemplateLibrary::Entry& TemplateLibrary::Find(std::string_view path, bool& created) {
    std::string normal = AssetStore::Normalize(path);
    // Paths that normalize alike share one entry and so one build.
    auto found = entries_.find(normal);
    created = found == entries_.end();
    if (!created) {
        return found->second;
    }
    Entry entry;
    if (normal.empty()) {
        AssetError error;
        error.file = std::string(path);
        error.message = "the path is not inside the assets folder";
        entry.errors.push_back(std::move(error));
    } else if (const Json* document = assets_.Document(normal, entry.errors)) {
        SceneBuilder::DetachedTrees trees;
        SceneBuilder builder(assets_, trees);
        // On failure made stays null and the collected errors are kept, so the file is not built
        // again.
        if (builder.Build(normal, *document, SceneBuilder::Kind::Template, entry.errors)) {
            entry.made = std::move(trees.roots.front());
        }
    }
    // Insertions leave references to map elements valid, so the Entry& returned here survives
    // later additions.
    return entries_.emplace(normal, std::move(entry)).first->second;
}

const ObjectTemplate* TemplateLibrary::Get(std::string_view path) {
    bool created = false;
    Entry& entry = Find(path, created);
    if (created) {
        for (const AssetError& error : entry.errors) {
            Log::Error(error.ToString());
        }
    }
    return entry.made.get();
}

const ObjectTemplate* TemplateLibrary::Get(std::string_view path, std::vector<AssetError>& errors) {
    bool created = false;
    Entry& entry = Find(path, created);
    errors.insert(errors.end(), entry.errors.begin(), entry.errors.end());
    return entry.made.get();
}

const ObjectTemplate* TemplateLibrary::FromCurrentStore(const AssetRef& ref, std::string& reason) {
    if (ref.Empty()) {
        reason = "no template is set";
        return nullptr;
    }
    if (!AssetStore::HasCurrent()) {
        reason = "no assets are loaded";
        return nullptr;
    }
    std::vector<AssetError> errors;
    // This overload does not log, which leaves the single error line to LogUnusable.
    const ObjectTemplate* made = AssetStore::Current().Templates().Get(ref.path, errors);
    if (!made) {
        reason = errors.empty() ? "the template does not load" : errors.front().ToString();
    }
    return made;
}

void TemplateLibrary::LogUnusable(const AssetRef& ref, std::string_view who,
                                  const std::string& reason) {
    Log::Error(std::string(who) + ": template '" + ref.path + "' not used: " + reason);
}

}  // namespace Engine
