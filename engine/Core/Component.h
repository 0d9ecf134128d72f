#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "engine/Core/FieldVisitor.h"
#include "engine/Core/HierarchyKey.h"
#include "engine/Core/MethodVisitor.h"
#include "engine/Object/Object.h"

namespace Engine {

class GameObject;
class Transform;

// A piece of behaviour or data on a scene object.
//
// Lifecycle, in this order, each on the main thread:
//   Awake      once, when the object is first active in a loaded scene (also for a component
//              that is switched off). For the components of one object, every Awake runs
//              before any of their OnEnable calls; a parent's components run before its
//              children's.
//   OnEnable   whenever the component becomes enabled in the scene: its enabled flag is on and
//              its object and all parents are active. Parents before children.
//   Start      once, before the component's first Update, in the start step of the frame after
//              (or, if the frame has not reached its update step yet, the frame in which) it
//              was first enabled.
//   Update / LateUpdate   every frame while enabled in the scene; not for a component whose
//              destruction was requested.
//   OnDisable  whenever it stops being enabled in the scene: switched off, object or a parent
//              deactivated, or destroyed. Children before parents.
//   OnDestroy  once, at the end of the frame in which destruction was requested, after
//              OnDisable; only for a component that had its Awake. Children before parents.
// A component that never overrides Update or LateUpdate costs nothing per frame after its
// first one.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;

    // The designer's switch for this component alone.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // On, and its object active in the scene: it gets per-frame callbacks.
    bool IsActiveAndEnabled() const { return state_.enabledInScene; }

    // Designer-set fields, for scene files, template copies and state dumps. Overrides call
    // their base class's VisitFields first.
    virtual void VisitFields(FieldVisitor& visitor);
    // Methods without arguments that scene files may bind events to (see EventBinding).
    // Overrides call their base class's VisitMethods first.
    virtual void VisitMethods(MethodVisitor&) {}

    // Reports what the component cannot run with although every field read well (a list that
    // must not be empty, a referenced object that lacks a part it needs): report(field path,
    // message) once per problem. Called once the whole file is read, references in place, by
    // the scene loader (a problem fails the load like a broken field) and by `hotel --check`.
    using FieldProblemReport = std::function<void(std::string_view field, std::string message)>;
    virtual void CheckFields(const FieldProblemReport& report) const;

    // --- Tree and lifecycle: for the runtime's parts (HierarchyKey) -----------------------
    static constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();
    // What the runtime keeps on each component to run the callbacks in their order.
    struct LifecycleState {
        bool awoken = false;
        bool started = false;
        bool enabledInScene = false;
        bool startQueued = false;
        bool noUpdate = false;  // the base Update ran: no per-frame work of that kind
        bool noLateUpdate = false;
        std::size_t updateSlot = kNoSlot;  // place in the runtime's update list
        std::size_t lateUpdateSlot = kNoSlot;
    };
    enum class Callback { Awake, OnEnable, Start, Update, LateUpdate, OnDisable, OnDestroy };

    LifecycleState& Lifecycle(HierarchyKey) { return state_; }
    // Inline, so that the update loops pay for the virtual call alone.
    void Call(HierarchyKey, Callback callback, float deltaTime = 0.0f) {
        switch (callback) {
            case Callback::Awake:
                return Awake();
            case Callback::OnEnable:
                return OnEnable();
            case Callback::Start:
                return Start();
            case Callback::Update:
                return Update(deltaTime);
            case Callback::LateUpdate:
                return LateUpdate(deltaTime);
            case Callback::OnDisable:
                return OnDisable();
            case Callback::OnDestroy:
                return OnDestroy();
        }
    }
    void SetGameObject(HierarchyKey, GameObject& owner) { gameObject_ = &owner; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float deltaTime);
    virtual void LateUpdate(float deltaTime);
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    GameObject* gameObject_ = nullptr;  // owns this component and outlives it
    bool enabled_ = true;
    LifecycleState state_;
};

}  // namespace Engine
