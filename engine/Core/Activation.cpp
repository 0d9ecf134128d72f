/*
 * Settles which objects and components are live and runs their callbacks to match. Propagate
 * compares an object's stored flag with what its own flags and its parent ask for, corrects it,
 * then visits components and children; Refresh does the same for one component and lists or
 * delists it for updates. Callbacks may call back in here, so the new state is stored before each
 * one runs. A depth counter brackets the walks, and the deferred tree changes run once it falls
 * back to zero.
 */
#include "engine/Core/Activation.h"

#include "engine/Core/Component.h"
#include "engine/Core/ComponentUpdates.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/Services/Log.h"

namespace Engine {
namespace {

// A callback can flip an object's state back while it is being changed; past this many
// corrections in one call the object is left as it is and the loop is reported.
constexpr int kMaxActivationPasses = 8;

// A root takes its scene's loaded state in place of a parent's; an object with neither parent nor
// scene counts as inactive.
bool ParentActive(const GameObject& object) {
    if (object.Parent()) {
        return object.Parent()->ActiveInHierarchy();
    }
    return object.GetScene() && object.GetScene()->IsLoaded();
}

}  // namespace

void Activation::Propagate(HierarchyKey, GameObject& object) {
    Propagate(object);
}

void Activation::Refresh(HierarchyKey, Component& component) {
    Refresh(component);
}

void Activation::LeaveWalk(HierarchyKey) {
    LeaveWalk();
}

void Activation::Propagate(GameObject& object) {
    EnterWalk();
    for (int pass = 0;; ++pass) {
        // Worked out again on each pass, since callbacks of the pass before may have changed it.
        const bool desired = object.ActiveSelf() && !object.IsDying() && ParentActive(object);
        if (desired == object.ActiveInHierarchy()) {
            break;
        }
        // Passes 0 to 7 may each correct the flag; a mismatch still there at pass 8 is logged and
        // left.
        if (pass == kMaxActivationPasses) {
            Log::Error("activation of '" + object.Name() +
                       "' keeps being reversed by its own callbacks; left as it is");
            break;
        }
        object.SetActiveInHierarchy(HierarchyKey(), desired);
        // Indices, not iterators: callbacks may add components and children, which are
        // activated by their own creation and need no visit here.
        const std::size_t componentCount = object.ComponentCount();
        const std::size_t childCount = object.ChildCount();
        if (desired) {
            // Every Awake comes before the first OnEnable of this loop's components, and the loop
            // stops once one of them deactivates the object.
            for (std::size_t i = 0; i < componentCount && object.ActiveInHierarchy(); ++i) {
                Awaken(object.ComponentAt(i));
            }
            for (std::size_t i = 0; i < componentCount; ++i) {
                Refresh(object.ComponentAt(i));
            }
            for (std::size_t i = 0; i < childCount && i < object.ChildCount(); ++i) {
                Propagate(object.Child(i));
            }
        } else {
            for (std::size_t i = 0; i < childCount && i < object.ChildCount(); ++i) {
                Propagate(object.Child(i));
            }
            for (std::size_t i = 0; i < componentCount; ++i) {
                Refresh(object.ComponentAt(i));
            }
        }
    }
    LeaveWalk();
}

void Activation::Refresh(Component& component) {
    Component::LifecycleState& state = component.Lifecycle(HierarchyKey());
    const bool should = component.Enabled() && component.GetGameObject().ActiveInHierarchy();
    if (should == state.enabledInScene) {
        return;
    }
    // Stored before the callbacks, so that a nested Refresh compares with the new state: an
    // OnEnable that switches its own component off gets its OnDisable before this call returns.
    state.enabledInScene = should;
    if (should) {
        Awaken(component);
        updates_.Enlist(component);
        component.Call(HierarchyKey(), Component::Callback::OnEnable);
    } else {
        updates_.Delist(component);
        component.Call(HierarchyKey(), Component::Callback::OnDisable);
    }
}

void Activation::Attached(HierarchyKey, Component& component) {
    EnterWalk();
    Awaken(component);
    Refresh(component);
    LeaveWalk();
}

void Activation::Awaken(Component& component) {
    Component::LifecycleState& state = component.Lifecycle(HierarchyKey());
    if (!state.awoken) {
        state.awoken = true;
        component.Call(HierarchyKey(), Component::Callback::Awake);
    }
}

void Activation::Defer(HierarchyKey, std::function<void()> change) {
    deferred_.push_back(std::move(change));
}

void Activation::LeaveWalk() {
    if (--walkDepth_ > 0) {
        return;
    }
    while (!deferred_.empty()) {
        std::vector<std::function<void()>> batch;
        // Swapped out first, because a change may defer another one, which would otherwise grow
        // the vector being iterated.
        batch.swap(deferred_);
        for (auto& change : batch) {
            change();
        }
    }
}

void Activation::Abandon(HierarchyKey) {
    walkDepth_ = 0;
    deferred_.clear();
}

}  // namespace Engine
