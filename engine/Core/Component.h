#pragma once

#include <cstddef>
#include <limits>

#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"

namespace Engine {

class GameObject;
class Runtime;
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
    bool IsActiveAndEnabled() const { return enabledInScene_; }

    // Designer-set fields, for scene files, template copies and state dumps. Overrides call
    // their base class's VisitFields first.
    virtual void VisitFields(FieldVisitor& visitor);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float deltaTime);
    virtual void LateUpdate(float deltaTime);
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Runtime;
    static constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();

    GameObject* gameObject_ = nullptr;  // owns this component and outlives it
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledInScene_ = false;
    bool startQueued_ = false;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    std::size_t updateSlot_ = kNoSlot;
    std::size_t lateUpdateSlot_ = kNoSlot;
};

}  // namespace Engine
