/*
 * Keeps a scene's root objects in the order they were added and passes their ownership in and out;
 * the search by name covers the roots alone.
 */
#include "engine/Core/Scene.h"

#include <algorithm>

namespace Engine {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime_(runtime), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

GameObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& root : roots_) {
        if (root->Name() == name) {
            return root.get();
        }
    }
    return nullptr;
}

void Scene::AddRoot(HierarchyKey, std::unique_ptr<GameObject> root) {
    roots_.push_back(std::move(root));
}

std::unique_ptr<GameObject> Scene::TakeRoot(HierarchyKey, GameObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(),
                           [&](const auto& owned) { return owned.get() == &root; });
    // Moved out before the erase, which would otherwise destroy the object. `root` must be in this
    // scene.
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

}  // namespace Engine
