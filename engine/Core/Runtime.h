#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Activation.h"
#include "engine/Core/AdditionLog.h"
#include "engine/Core/ApplicationEvents.h"
#include "engine/Core/Clock.h"
#include "engine/Core/ComponentUpdates.h"
#include "engine/Core/DestroyQueue.h"
#include "engine/Core/FramePhase.h"
#include "engine/Core/FrameSchedule.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/HierarchyKey.h"
#include "engine/Core/ObjectLookup.h"
#include "engine/Core/ObjectTemplate.h"
#include "engine/Core/ObjectTree.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneList.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Tasks/TaskScheduler.h"

namespace Engine {

// Owns the loaded scenes, the clock, the async-task scheduler and the frame, and is what game
// code asks for them: each job is a part of its own (SceneList, ObjectTree, DestroyQueue,
// ObjectLookup, Activation, ComponentUpdates, FrameSchedule), and this class puts them
// together. One runtime is current at a time, the current world's (see WorldParts); game code
// reaches it through Runtime::Current(). Main thread only.
class Runtime : public ApplicationEvents {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    // --- Frame --------------------------------------------------------------------------
    // Runs one frame that took `elapsedSeconds` of real (or fixed-step) time: the steps of
    // FramePhase, in order.
    void RunFrame(double elapsedSeconds);
    const Clock& GetClock() const { return clock_; }
    TaskScheduler& Tasks() { return *tasks_; }

    // The frame-rate cap a window runner keeps to (0: none). Fixed-step runs ignore it.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

    using SystemId = FrameSchedule::SystemId;
    // Runs `system` with the frame's delta time in its step, after the systems added before
    // it; see FrameSchedule::Add (a step of the runtime's own is refused).
    SystemId AddSystem(FramePhase phase, std::function<void(float)> system) {
        return schedule_.Add(phase, std::move(system));
    }
    void RemoveSystem(SystemId id) { schedule_.Remove(id); }

    // --- Scenes -------------------------------------------------------------------------
    // Makes an empty scene, appended to the loaded scenes. With loaded = false its objects
    // stay inactive until FinishLoading, so a loader can build the whole tree first.
    Scene& CreateScene(std::string name, int buildIndex = -1, bool loaded = true) {
        return scenes_.Create(std::move(name), buildIndex, loaded);
    }
    void FinishLoading(Scene& scene) { scenes_.FinishLoading(scene); }
    // Unloads at the end of the frame: every object is destroyed as by Destroy.
    void UnloadScene(Scene& scene) { destroyQueue_.RequestUnload(scene); }
    std::size_t SceneCount() const { return scenes_.Count(); }
    Scene& SceneAt(std::size_t index) const { return scenes_.At(index); }
    Scene* FindScene(int buildIndex) const { return scenes_.Find(buildIndex); }
    Scene* ActiveScene() const { return scenes_.Active(); }
    void SetActiveScene(Scene& scene) { scenes_.SetActive(scene); }
    // Changes whenever a scene finishes loading or is unloaded, so that what is derived from
    // the loaded scenes (the navigation mesh) knows when to rebuild.
    std::uint64_t SceneGeneration() const { return scenes_.Generation(); }
    // Different for every runtime made in this process.
    std::uint64_t Serial() const { return serial_; }
    // What was added to the scenes, for searches that found nothing (a scene service's miss):
    // see AdditionLog. GameObject and SceneList report the additions.
    const AdditionLog& Additions() const { return additions_; }
    AdditionLog& GetAdditions(HierarchyKey) { return additions_; }

    // --- Objects ------------------------------------------------------------------------
    // A new active object under `parent`, or a root of the active scene.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr) {
        return tree_.Create(std::move(name), parent);
    }
    GameObject& CreateObject(std::string name, Scene& scene) {
        return tree_.Create(std::move(name), scene);
    }
    // Copies `original` (a template's root or any object) with its components, their fields
    // and its children; references inside the copied tree point at the copies, references
    // outside it stay. The copy's world placement is `position`/`rotation`; it becomes a
    // child of `parent`, or a root of the active scene.
    GameObject& Instantiate(const GameObject& original, const Vector3& position,
                            const Quaternion& rotation, GameObject* parent = nullptr) {
        return tree_.Instantiate(original, position, rotation, parent);
    }
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr) {
        return tree_.Instantiate(original, original.GetTransform().Position(),
                                 original.GetTransform().Rotation(), parent);
    }

    // Requests destruction of an object (with its children) or a component at the end of
    // the frame. Until then it still exists and reports IsBeingDestroyed; after it, every
    // handle to it reads as empty. Requesting twice is harmless.
    void Destroy(GameObject& object) { destroyQueue_.Request(object); }
    void Destroy(Component& component) { destroyQueue_.Request(component); }

    // First component that is a T or derives from T in all loaded scenes, inactive objects
    // included, in load order and depth first.
    template <class T>
    T* FindFirstObjectOfType() const {
        Component* found = lookup_.FindFirstComponent(
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        return dynamic_cast<T*>(found);
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        lookup_.ForEachComponent([&](Component& c) {
            if (auto* match = dynamic_cast<T*>(&c)) {
                found.push_back(match);
            }
        });
        return found;
    }
    // First object with this name in all loaded scenes, depth first, or nullptr.
    GameObject* FindObject(std::string_view name) const { return lookup_.FindObject(name); }

    // Whether the hierarchy is being walked (activation or destruction callbacks running).
    bool IsWalkingHierarchy() const { return activation_.IsWalking(); }
    // Runs the callbacks of objects and components whose state changed; GameObject and
    // Component call it.
    Activation& GetActivation() { return activation_; }

private:
    Clock clock_;
    std::unique_ptr<TaskScheduler> tasks_;
    std::unique_ptr<TaskScheduler::Scope> taskScope_;  // current while this runtime lives
    int targetFrameRate_ = 0;
    FrameSchedule schedule_;
    ComponentUpdates updates_;
    Activation activation_{updates_};
    SceneList scenes_{*this, activation_};
    DestroyQueue destroyQueue_{activation_, updates_, scenes_, *tasks_};
    ObjectTree tree_{scenes_, activation_};
    ObjectLookup lookup_{scenes_};
    std::uint64_t serial_ = 0;
    AdditionLog additions_;
};

// Shorthands for game code: the current runtime's operations.
inline void Destroy(GameObject& object) {
    Runtime::Current().Destroy(object);
}
inline void Destroy(Component& component) {
    Runtime::Current().Destroy(component);
}
template <class T>
T* FindFirstObjectOfType() {
    return Runtime::Current().FindFirstObjectOfType<T>();
}

}  // namespace Engine
