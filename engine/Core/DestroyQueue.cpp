/*
 * Collects requests to destroy objects, components and scenes, and carries them out together in
 * Flush. A request only marks its target and stops its updates; the closing callbacks, the end of
 * its tasks and the freeing follow later, in that order. Flush holds an activation walk open
 * throughout, so tree changes deferred by callbacks run after the last batch. The queue holds
 * Refs, which may have gone empty by the time they are read.
 */
#include "engine/Core/DestroyQueue.h"

#include <algorithm>

#include "engine/Core/Activation.h"
#include "engine/Core/Component.h"
#include "engine/Core/ComponentUpdates.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneList.h"
#include "engine/Services/Log.h"
#include "engine/Tasks/TaskScheduler.h"

namespace Engine {

DestroyQueue::DestroyQueue(Activation& activation, ComponentUpdates& updates, SceneList& scenes,
                           TaskScheduler& tasks)
    : activation_(activation), updates_(updates), scenes_(scenes), tasks_(tasks) {}

void DestroyQueue::Request(GameObject& object) {
    if (!object.GetScene()) {
        Log::Error("cannot destroy '" + object.Name() + "': it belongs to no scene");
        return;
    }
    if (object.IsBeingDestroyed()) {
        return;
    }
    // Marks the whole subtree, so a later request for a child returns early and only the top
    // object is queued.
    MarkRequested(object);
    queue_.emplace_back(&object);
}

void DestroyQueue::Request(Component& component) {
    if (component.IsBeingDestroyed()) {
        return;
    }
    if (!component.GetGameObject().GetScene()) {
        Log::Error("cannot destroy a component of '" + component.GetGameObject().Name() +
                   "': it belongs to no scene");
        return;
    }
    component.Life()->destroyRequested = true;
    // Only the updates stop here; enabledInScene stays set, so that Flush still knows an OnDisable
    // is owed.
    updates_.Delist(component);
    queue_.emplace_back(&component);
}

void DestroyQueue::RequestUnload(Scene& scene) {
    if (std::find(unloads_.begin(), unloads_.end(), &scene) != unloads_.end()) {
        return;
    }
    unloads_.push_back(&scene);
    // Roots are marked but not queued: Flush destroys whatever roots the scene has by then.
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        MarkRequested(scene.Root(i));
    }
}

void DestroyQueue::MarkRequested(GameObject& object) {
    object.Life()->destroyRequested = true;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        component.Life()->destroyRequested = true;
        updates_.Delist(component);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        MarkRequested(object.Child(i));
    }
}

void DestroyQueue::Flush() {
    activation_.EnterWalk(HierarchyKey());
    // Callbacks may add requests while a batch runs; they land in the emptied vectors and are
    // taken up by the next round.
    while (!queue_.empty() || !unloads_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(queue_);
        for (const Ref<Object>& entry : batch) {
            Object* target = entry.GetObject();
            if (!target) {
                continue;  // went with its parent
            }
            if (auto* object = dynamic_cast<GameObject*>(target)) {
                DestroyNow(*object);
            } else {
                // Both Request overloads are the only places that fill the queue, so what is not a
                // GameObject is a Component.
                DestroyComponentNow(*static_cast<Component*>(target));
            }
        }
        std::vector<Scene*> unloads;
        unloads.swap(unloads_);
        for (Scene* scene : unloads) {
            // The count is read again each time, so a root that a callback adds to the scene is
            // destroyed too.
            while (scene->RootCount() > 0) {
                DestroyNow(scene->Root(scene->RootCount() - 1));
            }
            scenes_.Remove(*scene);
        }
    }
    activation_.LeaveWalk(HierarchyKey());
}

// The order matters: the dying mark makes Propagate switch the subtree off even if its own flag is
// on, and the tasks are ended while each Life can still be reached. Marking again covers children
// and components added since the request, and calls that had no request before them.
void DestroyQueue::DestroyNow(GameObject& object) {
    object.MarkDying(HierarchyKey());
    MarkRequested(object);
    activation_.Propagate(HierarchyKey(), object);  // OnDisable, children first
    CallOnDestroy(object);
    ForgetTasks(object);
    object.TakeOut(HierarchyKey()).reset();
}

void DestroyQueue::CallOnDestroy(GameObject& object) {
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        CallOnDestroy(object.Child(i));
    }
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        Component::LifecycleState& state = component.Lifecycle(HierarchyKey());
        if (state.awoken) {
            state.awoken = false;  // once only, also if a callback destroys it again
            component.Call(HierarchyKey(), Component::Callback::OnDestroy);
        }
    }
}

void DestroyQueue::ForgetTasks(GameObject& object) {
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        ForgetTasks(object.Child(i));
    }
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        tasks_.OnOwnerDestroyed(*object.ComponentAt(i).Life());
    }
    tasks_.OnOwnerDestroyed(*object.Life());
}

void DestroyQueue::DestroyComponentNow(Component& component) {
    Component::LifecycleState& state = component.Lifecycle(HierarchyKey());
    if (state.enabledInScene) {
        // Propagate is no use here, as the object itself may stay active. Clearing the flag first
        // means an OnDisable that switches its component off finds nothing left to change in
        // Refresh.
        state.enabledInScene = false;
        updates_.Delist(component);
        component.Call(HierarchyKey(), Component::Callback::OnDisable);
    }
    if (state.awoken) {
        state.awoken = false;
        component.Call(HierarchyKey(), Component::Callback::OnDestroy);
    }
    tasks_.OnOwnerDestroyed(*component.Life());
    // Frees the component, so neither it nor `state` may be used after this.
    component.GetGameObject().TakeOutComponent(HierarchyKey(), component).reset();
}

}  // namespace Engine
