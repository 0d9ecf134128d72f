#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Activation;
class Runtime;
class Scene;

// The loaded scenes of a runtime, in load order, and the active one (where new root objects
// go). Owned by the runtime. Main thread only.
class SceneList {
public:
    SceneList(Runtime& runtime, Activation& activation);
    ~SceneList();
    SceneList(const SceneList&) = delete;
    SceneList& operator=(const SceneList&) = delete;

    // Appended to the list; the first scene made becomes the active one. With loaded = false
    // its objects stay inactive until FinishLoading.
    Scene& Create(std::string name, int buildIndex, bool loaded);
    // Marks the scene loaded and activates its objects.
    void FinishLoading(Scene& scene);
    // Drops a scene whose objects are all gone; the first scene left becomes active if it was.
    void Remove(Scene& scene);
    // Frees every scene; for the runtime's end, once their objects are gone.
    void Clear();

    std::size_t Count() const { return scenes_.size(); }
    Scene& At(std::size_t index) const { return *scenes_.at(index); }
    Scene* Find(int buildIndex) const;
    Scene* Active() const { return active_; }
    void SetActive(Scene& scene) { active_ = &scene; }
    // The active scene, made (as "Untitled") when there is none.
    Scene& ActiveOrNew();
    // Changes whenever a scene finishes loading or is removed.
    std::uint64_t Generation() const { return generation_; }

private:
    Runtime& runtime_;
    Activation& activation_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::uint64_t generation_ = 0;
};

}  // namespace Engine
