#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace Engine {

class Object;

// The liveness record of one scene object or component. It outlives its target for as long
// as any handle, event registration or task refers to it, so liveness can always be asked.
struct LifeBlock {
    Object* target = nullptr;
    bool destroyRequested = false;  // Destroy() was called; the object still exists
    bool destroyed = false;         // carried out at the end of a frame; target is gone
};

// Base of GameObject and Component: a name and the shared liveness record.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // True from the Destroy() request until the object is gone at the end of the frame.
    bool IsBeingDestroyed() const { return life_->destroyRequested; }

    const std::shared_ptr<LifeBlock>& Life() const { return life_; }

protected:
    std::string name_;

private:
    std::shared_ptr<LifeBlock> life_;
};

class EmptyHandleError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The untyped part of a handle, so that scene loading and template copies can read and remap
// any reference field without knowing its type.
class RefBase {
public:
    Object* GetObject() const { return life_ && !life_->destroyed ? object_ : nullptr; }
    explicit operator bool() const { return GetObject() != nullptr; }
    void Reset() {
        object_ = nullptr;
        life_.reset();
    }
    // Points the handle at `target` if `accepts` (the typed handle's Accepts) allows it; for
    // code that sets references without knowing their type (scene files, copies).
    bool Assign(Object* target, bool (*accepts)(const Object*)) {
        if (target && !accepts(target)) {
            return false;
        }
        SetObject(target);
        return true;
    }

protected:
    RefBase() = default;
    explicit RefBase(Object* target) : object_(target), life_(target ? target->Life() : nullptr) {}
    void SetObject(Object* target) {
        object_ = target;
        life_ = target ? target->Life() : nullptr;
    }

private:
    Object* object_ = nullptr;
    std::shared_ptr<LifeBlock> life_;
};

// A weak reference to a scene object or component. It reads the target until the target has
// been destroyed at the end of a frame and reads as empty from then on. This is the only way
// one scene object refers to another across frames. T must derive from Object.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(AsObject(target)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(GetObject()); }

    // Dereferencing an empty handle throws instead of touching freed memory.
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    // Handles are equal when they name the same target, or are both empty.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return GetObject() == other.GetObject();
    }
    bool operator==(std::nullptr_t) const { return GetObject() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    // For reference fields set by name: accepts only objects of type T.
    static bool Accepts(const Object* object) {
        return object && dynamic_cast<const T*>(object) != nullptr;
    }

private:
    static Object* AsObject(T* target) { return target; }
    T& Checked() const {
        T* target = Get();
        if (!target) {
            throw EmptyHandleError("dereferenced an empty or destroyed object handle");
        }
        return *target;
    }
};

}  // namespace Engine
