#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/AssetRef.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/ObjectTemplate.h"
#include "engine/Core/TypeRegistry.h"
#include "engine/Scene/AssetError.h"

namespace Engine {

class AssetStore;

// Templates made at run time (a car, a guest), each built once from its file and kept for
// the run. Copies come from Runtime::Instantiate(tmpl->Root(), position, rotation, parent);
// references inside the template point at the copy's own objects, references to data assets
// stay shared. A component field that names a template to spawn is an AssetRef of kind Data
// ("templates/car.json"), so that scene loading and the checker see a missing file. Reach the
// library through AssetStore::Templates(). Main thread only.
class TemplateLibrary {
public:
    explicit TemplateLibrary(AssetStore& assets);
    ~TemplateLibrary();
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    // The template in the file at `path` (relative to the assets folder), or nullptr when the
    // file is broken: the errors are logged the first time and the failure is remembered.
    const ObjectTemplate* Get(std::string_view path);
    const ObjectTemplate* Get(const AssetRef& ref) { return Get(ref.path); }
    // The same, handing the errors to the caller instead of the log (every time).
    const ObjectTemplate* Get(std::string_view path, std::vector<AssetError>& errors);

    // The template a component's field names, from the current store, when its root carries a
    // T; otherwise nullptr after one error line naming `who`, the file and the reason.
    template <class T>
    static const ObjectTemplate* ForSpawning(const AssetRef& ref, std::string_view who) {
        std::string reason;
        const ObjectTemplate* made = FromCurrentStore(ref, reason);
        if (made && !made->Root().GetComponent<T>()) {
            made = nullptr;
            reason = "its root has no " + TypeName<T>();
        }
        if (!made) {
            LogUnusable(ref, who, reason);
        }
        return made;
    }

private:
    static const ObjectTemplate* FromCurrentStore(const AssetRef& ref, std::string& reason);
    static void LogUnusable(const AssetRef& ref, std::string_view who, const std::string& reason);

    struct Entry {
        std::unique_ptr<ObjectTemplate> made;  // null when the file is broken
        std::vector<AssetError> errors;
    };
    Entry& Find(std::string_view path, bool& created);

    AssetStore& assets_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace Engine
