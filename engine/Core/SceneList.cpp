/*
 * Keeps the loaded scenes in order, with one of them active, and switches on a scene's objects
 * once its loading ends. A scene made with loaded = false goes through Create and then
 * FinishLoading. active_ points into scenes_, so Remove and Clear update it along with the list.
 */
#include "engine/Core/SceneList.h"

#include <algorithm>

#include "engine/Core/Activation.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"

namespace Engine {

SceneList::SceneList(Runtime& runtime, Activation& activation)
    : runtime_(runtime), activation_(activation) {}

SceneList::~SceneList() = default;

Scene& SceneList::Create(std::string name, int buildIndex, bool loaded) {
    scenes_.push_back(std::make_unique<Scene>(runtime_, std::move(name), buildIndex));
    Scene& scene = *scenes_.back();
    scene.SetLoaded(HierarchyKey(), loaded);
    runtime_.GetAdditions(HierarchyKey()).NoteScene();
    if (!active_) {
        active_ = &scene;
    }
    return scene;
}

void SceneList::FinishLoading(Scene& scene) {
    if (scene.IsLoaded()) {
        return;
    }
    scene.SetLoaded(HierarchyKey(), true);
    ++generation_;
    activation_.EnterWalk(HierarchyKey());
    // Roots that a callback adds go to the end, past the old count: with 3 roots, a fourth is not
    // visited here. The second test in the loop ends it early if roots leave.
    const std::size_t count = scene.RootCount();
    for (std::size_t i = 0; i < count && i < scene.RootCount(); ++i) {
        activation_.Propagate(HierarchyKey(), scene.Root(i));
    }
    activation_.LeaveWalk(HierarchyKey());
}

void SceneList::Remove(Scene& scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const auto& owned) { return owned.get() == &scene; });
    // Keeps the scene alive until active_ has been moved off it.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    ++generation_;
    if (active_ == &scene) {
        active_ = scenes_.empty() ? nullptr : scenes_.front().get();
    }
}

void SceneList::Clear() {
    scenes_.clear();
    active_ = nullptr;
}

Scene* SceneList::Find(int buildIndex) const {
    for (const auto& scene : scenes_) {
        if (scene->BuildIndex() == buildIndex) {
            return scene.get();
        }
    }
    return nullptr;
}

Scene& SceneList::ActiveOrNew() {
    if (!active_) {
        Create("Untitled", -1, true);
    }
    return *active_;
}

}  // namespace Engine
