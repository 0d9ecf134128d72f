#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Clock.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/ObjectTemplate.h"
#include "engine/Core/Scene.h"
#include "engine/Events/Event.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Tasks/TaskScheduler.h"

namespace Engine {

// The stages of one frame, in order. Engine systems (input, tweens, skeletons, rendering)
// hook into their stage; components get Start, Update and LateUpdate.
enum class FramePhase {
    Input,    // touches and pointer for this frame
    Start,    // (components) Start of newly enabled components
    Update,   // (components) Update
    Tasks,    // resumed async flows: delays, next frame, wait-until, worker results
    Animate,  // tweens and skeletal animation
    Late,     // (components) LateUpdate, then systems: camera application and the like
    Render,   // drawing
    // End of frame: destruction requested during the frame is carried out.
};

// Owns the loaded scenes, the clock, the async-task scheduler and the frame loop. One runtime
// is current at a time (the one made last that still lives); game code reaches it through
// Runtime::Current(). Main thread only.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    // Raised by the program just before it ends (window closed, end of a headless run) while
    // every scene still exists, so that the game can keep what it has not saved yet.
    Event<> ApplicationQuitting;
    // Raised when the application goes to the background (true) and comes back (false); a
    // phone may end a program in the background without any further notice.
    Event<bool> ApplicationPaused;

    // --- Frame loop -------------------------------------------------------------------
    // Runs one frame that took `elapsedSeconds` of real (or fixed-step) time.
    void RunFrame(double elapsedSeconds);
    const Clock& GetClock() const { return clock_; }
    TaskScheduler& Tasks() { return *tasks_; }

    // The frame-rate cap a window runner keeps to (0: none). Fixed-step runs ignore it.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

    using SystemId = std::uint64_t;
    // Runs `system` with the frame's delta time at its stage, after the stage's component
    // callbacks, in the order added.
    SystemId AddSystem(FramePhase phase, std::function<void(float)> system);
    void RemoveSystem(SystemId id);

    // --- Scenes ---------------------------------------------------------------------------
    // Makes an empty scene, appended to the loaded scenes. With loaded = false its objects stay
    // inactive until FinishLoading, so a loader can build the whole tree first.
    Scene& CreateScene(std::string name, int buildIndex = -1, bool loaded = true);
    void FinishLoading(Scene& scene);
    // Unloads at the end of the frame: every object is destroyed as by Destroy.
    void UnloadScene(Scene& scene);
    std::size_t SceneCount() const { return scenes_.size(); }
    Scene& SceneAt(std::size_t index) const { return *scenes_.at(index); }
    Scene* FindScene(int buildIndex) const;
    Scene* ActiveScene() const { return activeScene_; }
    void SetActiveScene(Scene& scene);
    // Changes whenever a scene finishes loading or is unloaded, so that what is derived from
    // the loaded scenes (the navigation mesh) knows when to rebuild.
    std::uint64_t SceneGeneration() const { return sceneGeneration_; }
    // Different for every runtime made in this process.
    std::uint64_t Serial() const { return serial_; }

    // --- Objects ----------------------------------------------------------------------------
    // A new active object under `parent`, or a root of the active scene.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject& CreateObject(std::string name, Scene& scene);
    // Copies `original` (a template's root or any object) with its components, their fields
    // and its children; references inside the copied tree point at the copies, references
    // outside it stay. The copy's world placement is `position`/`rotation`; it becomes a child
    // of `parent`, or a root of the active scene.
    GameObject& Instantiate(const GameObject& original, const Vector3& position,
                            const Quaternion& rotation, GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);

    // Requests destruction of an object (with its children) or a component at the end of the
    // frame. Until then it still exists and reports IsBeingDestroyed; after it, every handle
    // to it reads as empty. Requesting twice is harmless.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    // First component that is a T or derives from T in all loaded scenes, inactive objects
    // included, in load order and depth first.
    template <class T>
    T* FindFirstObjectOfType() const {
        Component* found = FindFirstComponent(
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        return dynamic_cast<T*>(found);
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        ForEachComponent([&](Component& c) {
            if (auto* match = dynamic_cast<T*>(&c)) {
                found.push_back(match);
            }
        });
        return found;
    }
    // First object with this name in all loaded scenes, depth first, or nullptr.
    GameObject* FindObject(std::string_view name) const;

    // Whether the hierarchy is being walked (activation or destruction callbacks running).
    bool IsWalkingHierarchy() const { return walkDepth_ > 0; }

private:
    friend class GameObject;
    friend class Component;

    struct System {
        SystemId id;
        FramePhase phase;
        std::function<void(float)> run;
    };

    Component* FindFirstComponent(bool (*match)(const Component&)) const;
    void ForEachComponent(const std::function<void(Component&)>& visit) const;

    // Lifecycle machinery.
    void Propagate(GameObject& object);
    void RefreshComponent(Component& component);
    void Enlist(Component& component);
    void Delist(Component& component);
    void RunSystems(FramePhase phase, float deltaTime);
    void RunStarts();
    void RunUpdates(std::vector<Component*>& list, bool late, float deltaTime);
    void Compact(std::vector<Component*>& list, bool late);
    void FlushDestroyed();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void DisableTree(GameObject& object);
    void CallOnDestroy(GameObject& object);
    void ForgetTasks(GameObject& object);
    void MarkDestroyRequested(GameObject& object);
    void MoveObject(GameObject& object, GameObject* parent, bool keepWorldPlacement);
    void AttachRoot(std::unique_ptr<GameObject> object, Scene& scene);
    void Defer(std::function<void()> change);
    void EnterWalk() { ++walkDepth_; }
    void LeaveWalk();

    Clock clock_;
    std::unique_ptr<TaskScheduler> tasks_;
    std::unique_ptr<TaskScheduler::Scope> taskScope_;  // current while this runtime lives
    int targetFrameRate_ = 0;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    std::vector<System> systems_;
    SystemId nextSystemId_ = 1;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Scene*> unloadQueue_;
    std::vector<std::function<void()>> deferred_;
    int walkDepth_ = 0;
    std::uint64_t sceneGeneration_ = 0;
    std::uint64_t serial_ = 0;
    Runtime* previous_ = nullptr;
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
