#pragma once

#include <vector>

#include "engine/Object/Object.h"

namespace Engine {

class Activation;
class Component;
class ComponentUpdates;
class GameObject;
class Scene;
class SceneList;
class TaskScheduler;

// Destruction: requested at any time, carried out at the end of the frame (Flush), the one
// place where scene objects die. A request marks the object, its components and its subtree
// IsBeingDestroyed and takes them off the frame's updates at once; carrying it out runs
// OnDisable (children first), then OnDestroy (children first), cancels the flows they own,
// and frees them. Owned by the runtime. Main thread only.
class DestroyQueue {
public:
    DestroyQueue(Activation& activation, ComponentUpdates& updates, SceneList& scenes,
                 TaskScheduler& tasks);
    DestroyQueue(const DestroyQueue&) = delete;
    DestroyQueue& operator=(const DestroyQueue&) = delete;

    // Requesting twice is harmless; an object of no scene is refused with an error in the log.
    void Request(GameObject& object);
    void Request(Component& component);
    // Every object of the scene is destroyed, then the scene is removed from the list.
    void RequestUnload(Scene& scene);

    // Carries out every request, also those made by the callbacks it runs.
    void Flush();
    // Destroys the object and its subtree now; for Flush and the runtime's end.
    void DestroyNow(GameObject& object);

private:
    void MarkRequested(GameObject& object);
    void DestroyComponentNow(Component& component);
    void CallOnDestroy(GameObject& object);
    void ForgetTasks(GameObject& object);

    Activation& activation_;
    ComponentUpdates& updates_;
    SceneList& scenes_;
    TaskScheduler& tasks_;
    std::vector<Ref<Object>> queue_;
    std::vector<Scene*> unloads_;
};

}  // namespace Engine
