#pragma once

#include <functional>
#include <vector>

#include "engine/Core/HierarchyKey.h"

namespace Engine {

class Component;
class ComponentUpdates;
class GameObject;

// Brings the callbacks of objects and components in line with their flags: an object is
// active in the scene when it, all its parents and its scene are; a component is enabled in
// the scene when its own switch is on and its object is active. Each change runs Awake (once),
// then OnEnable, or OnDisable, before the call returns, and lists or delists the component
// for the frame's updates. Owned by the runtime. Main thread only.
//
// While callbacks run, the hierarchy is being walked: changes to the tree asked for then
// (GameObject::SetParent) wait in Defer until the outermost walk ends. Everything but
// IsWalking is for the runtime's parts, GameObject and Component (HierarchyKey).
class Activation {
public:
    explicit Activation(ComponentUpdates& updates) : updates_(updates) {}
    Activation(const Activation&) = delete;
    Activation& operator=(const Activation&) = delete;

    // The object and its subtree: components before children when activating, children
    // before components when deactivating. Callbacks may flip the state back; past a few
    // corrections the object is left as it is and the loop is reported in the log.
    void Propagate(HierarchyKey, GameObject& object);
    // One component, after its switch or its object changed.
    void Refresh(HierarchyKey, Component& component);
    // A component just added to an object that is active in the scene: its Awake, then as
    // Refresh.
    void Attached(HierarchyKey, Component& component);

    bool IsWalking() const { return walkDepth_ > 0; }
    void EnterWalk(HierarchyKey) { ++walkDepth_; }
    // Ends a walk; the outermost one runs the deferred changes, also those they defer.
    void LeaveWalk(HierarchyKey);
    void Defer(HierarchyKey, std::function<void()> change);
    // For the runtime's end: drops the walk and the deferred changes without running them.
    void Abandon(HierarchyKey);

private:
    void Propagate(GameObject& object);
    void Refresh(Component& component);
    void Awaken(Component& component);
    void EnterWalk() { ++walkDepth_; }
    void LeaveWalk();

    ComponentUpdates& updates_;
    int walkDepth_ = 0;
    std::vector<std::function<void()>> deferred_;
};

}  // namespace Engine
