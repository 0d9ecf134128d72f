/*
 * Keeps the start queue and the two per-frame lists, and calls the components on them. Each
 * component stores its own slot in a list, so delisting is a direct write of null and not a
 * search. Gaps stay until Compact closes them, which keeps slots and running loops valid in
 * between. RunStarts has to come before the update runs, as these skip components not yet started.
 */
#include "engine/Core/ComponentUpdates.h"

#include "engine/Core/Component.h"

namespace Engine {

void ComponentUpdates::Enlist(Component& component) {
    if (component.IsBeingDestroyed()) {
        return;
    }
    Component::LifecycleState& state = component.Lifecycle(HierarchyKey());
    // The queued flag keeps a component that is switched off and on again before its Start from
    // being queued twice.
    if (!state.started && !state.startQueued) {
        state.startQueued = true;
        startQueue_.emplace_back(&component);
    }
    if (!state.noUpdate && state.updateSlot == Component::kNoSlot) {
        state.updateSlot = updates_.size();
        updates_.push_back(&component);
    }
    if (!state.noLateUpdate && state.lateUpdateSlot == Component::kNoSlot) {
        state.lateUpdateSlot = lateUpdates_.size();
        lateUpdates_.push_back(&component);
    }
}

void ComponentUpdates::Delist(Component& component) {
    Component::LifecycleState& state = component.Lifecycle(HierarchyKey());
    if (state.updateSlot != Component::kNoSlot) {
        updates_[state.updateSlot] = nullptr;
        state.updateSlot = Component::kNoSlot;
    }
    if (state.lateUpdateSlot != Component::kNoSlot) {
        lateUpdates_[state.lateUpdateSlot] = nullptr;
        state.lateUpdateSlot = Component::kNoSlot;
    }
}

void ComponentUpdates::RunStarts() {
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(startQueue_);
        for (const Ref<Component>& entry : batch) {
            Component* component = entry.Get();
            if (!component) {
                continue;
            }
            Component::LifecycleState& state = component->Lifecycle(HierarchyKey());
            // Cleared before the checks, so that a component skipped here for being disabled is
            // queued again when it is next enabled.
            state.startQueued = false;
            if (state.started || !state.enabledInScene || component->IsBeingDestroyed()) {
                continue;
            }
            state.started = true;
            component->Call(HierarchyKey(), Component::Callback::Start);
        }
    }
}

void ComponentUpdates::RunUpdates(float deltaTime) {
    Run(updates_, false, deltaTime);
}

void ComponentUpdates::RunLateUpdates(float deltaTime) {
    Run(lateUpdates_, true, deltaTime);
}

void ComponentUpdates::Run(std::vector<Component*>& list, bool late, float deltaTime) {
    // The count is fixed and the list is indexed, because a callback may enlist components and
    // make the vector reallocate.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        if (!component) {
            continue;
        }
        Component::LifecycleState& state = component->Lifecycle(HierarchyKey());
        // Enabled since the last RunStarts, for instance by another component's Update: it stays
        // listed but waits for its Start.
        if (!state.started) {
            continue;
        }
        component->Call(HierarchyKey(),
                        late ? Component::Callback::LateUpdate : Component::Callback::Update,
                        deltaTime);
        // The base version ran: the component has no such work, now or later.
        const bool none = late ? state.noLateUpdate : state.noUpdate;
        // The callback may have delisted the component, and even enlisted it again at a new slot;
        // then this entry is already null and the slot must not be touched.
        if (none && list[i] == component) {
            list[i] = nullptr;
            (late ? state.lateUpdateSlot : state.updateSlot) = Component::kNoSlot;
        }
    }
}

void ComponentUpdates::Compact() {
    Compact(updates_, false);
    Compact(lateUpdates_, true);
}

// Moves entries forward in place, keeping their order, and rewrites their slots: in a list of A,
// null, B the last one goes from slot 2 to slot 1.
void ComponentUpdates::Compact(std::vector<Component*>& list, bool late) {
    std::size_t kept = 0;
    for (Component* component : list) {
        if (component) {
            Component::LifecycleState& state = component->Lifecycle(HierarchyKey());
            (late ? state.lateUpdateSlot : state.updateSlot) = kept;
            list[kept++] = component;
        }
    }
    list.resize(kept);
}

}  // namespace Engine
