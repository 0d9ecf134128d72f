#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/HierarchyKey.h"

namespace Engine {

class Runtime;

// A loaded scene: owns its root objects. Made and unloaded through the Runtime.
class Scene {
public:
    Scene(Runtime& runtime, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    // Index in the build list, or -1 for a scene made at run time.
    int BuildIndex() const { return buildIndex_; }
    // Objects of a scene that is still being built are inactive until it is loaded.
    bool IsLoaded() const { return loaded_; }

    std::size_t RootCount() const { return roots_.size(); }
    GameObject& Root(std::size_t index) const { return *roots_.at(index); }
    GameObject* FindRoot(std::string_view name) const;

    Runtime& GetRuntime() const { return runtime_; }

    // --- Tree and lifecycle: for the runtime's parts (HierarchyKey) -----------------------
    void SetLoaded(HierarchyKey, bool loaded) { loaded_ = loaded; }
    void AddRoot(HierarchyKey, std::unique_ptr<GameObject> root);
    // Takes one of its roots out and hands it over.
    std::unique_ptr<GameObject> TakeRoot(HierarchyKey, GameObject& root);

private:
    Runtime& runtime_;
    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace Engine
