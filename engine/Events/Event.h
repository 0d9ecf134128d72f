#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Events/EventBinding.h"
#include "engine/Object/Object.h"

namespace Engine {

// Names one registration, so that a lambda (which has no identity of its own) can be removed.
// Ids are unique across all events of the process, so an id given to the wrong event removes
// nothing. A default id names nothing.
class EventListenerId {
public:
    constexpr EventListenerId() = default;
    constexpr bool Valid() const { return value_ != 0; }
    friend constexpr bool operator==(EventListenerId, EventListenerId) = default;

private:
    template <class... Args>
    friend class Event;
    explicit constexpr EventListenerId(std::uint64_t value) : value_(value) {}
    static EventListenerId Next() {
        static std::uint64_t last = 0;
        return EventListenerId(++last);
    }

    std::uint64_t value_ = 0;
};

// A list of callbacks that one object raises for any number of listeners. The object that
// raises it owns it as a public member: `Opened.Add(this, &Panel::OnOpened)`,
// `Opened.Remove(this, &Panel::OnOpened)`, `Opened.Invoke(id)`.
//
// Contract:
// - Invoke calls the listeners synchronously, in the order they were added. Adding the same
//   listener twice registers it twice; Remove removes every registration of it. Raising with no
//   listener does nothing and does not allocate.
// - A raise walks a snapshot of the list taken when it starts: a listener added during the raise
//   is first called by the next raise, and a listener removed during the raise is still called
//   by this one. A listener may add and remove listeners, raise other events, and raise this one
//   again (the inner raise takes its own snapshot). A listener may even destroy the event's owner:
//   the raise finishes over its snapshot without touching the event again.
// - A listener bound to an Engine::Object is never called once that object has been destroyed
//   (end of frame), even by a raise that started before; a destroy request alone does not stop
//   it. Such registrations are dropped lazily, on the next Add, Remove or raise.
// - An exception thrown by a listener propagates out of Invoke; the listeners after it are not
//   called by that raise. The list keeps every change made before the throw.
// - Invoke passes each argument to every listener as `const Args&` and never moves from it, so
//   listeners may take arguments by value or by const reference (by non-const reference only
//   when Args is itself a reference type).
// - Main thread only: there is no locking.
//
// The list is a copy-on-write vector: a raise shares it, and only a change made while a raise is
// in progress copies it, so a raise that changes nothing never allocates.
namespace EventDetail {
struct NoBindings {};
struct SceneBindings {
    std::vector<EventBinding> bindings;
    std::vector<EventListenerId> listeners;  // made from `bindings` by EventBinder
};
}  // namespace EventDetail

template <class... Args>
class Event {
public:
    using Id = EventListenerId;

    Event() = default;
    // A copy would call the original's listeners for a different owner: never wanted.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;
    ~Event() = default;

    // A member function of any class, const or not. Removed by Remove(object, method) or
    // RemoveAll(object). Throws std::invalid_argument for a null object or method.
    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method> &&
        std::is_invocable_v<Method, T*, const Args&...>
            Id Add(T* object, Method method) {
        if (object == nullptr || method == nullptr) {
            throw std::invalid_argument("Event::Add: null object or member function");
        }
        return Insert(object, Target::Of(method), [object, method](const Args&... args) {
            std::invoke(method, object, args...);
        });
    }

    // A callable bound to an owner: removed by Remove(id) or RemoveAll(owner). When the owner is
    // an Engine::Object, the callable is skipped once the owner is destroyed, so it may capture
    // the owner.
    template <class T, class Callable>
    requires(!std::is_member_function_pointer_v<std::decay_t<Callable>>) &&
        std::is_invocable_v<std::decay_t<Callable>&, const Args&...> Id
        Add(T* owner, Callable&& callable) {
        if (owner == nullptr) {
            throw std::invalid_argument("Event::Add: null owner");
        }
        return Insert(owner, Target{}, std::forward<Callable>(callable));
    }

    // A free function (removed by Remove(function)) or a callable without owner (removed by
    // Remove(id)). Throws std::invalid_argument for a null function or an empty std::function.
    template <class Callable>
    requires std::is_invocable_v < std::decay_t<Callable>
    &, const Args&... > Id Add(Callable&& callable) {
        using Stored = std::decay_t<Callable>;
        if constexpr (std::is_pointer_v<Stored> &&
                      std::is_function_v<std::remove_pointer_t<Stored>>) {
            return Insert<void>(nullptr, Target::Of(callable), callable);
        } else {
            return Insert<void>(nullptr, Target{}, std::forward<Callable>(callable));
        }
    }

    // Removes every registration of this object's member function. Unknown: does nothing.
    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method>
    void Remove(T* object, Method method) {
        const Target target = Target::Of(method);
        const void* key = object;
        RemoveIf([&](const Listener& l) { return l.owner == key && l.target.Same(target); });
    }

    // Removes every registration of this free function.
    template <class Function>
    requires std::is_pointer_v<Function> && std::is_function_v<std::remove_pointer_t<Function>>
    void Remove(Function function) {
        const Target target = Target::Of(function);
        RemoveIf([&](const Listener& l) { return l.owner == nullptr && l.target.Same(target); });
    }

    // Removes the one registration that Add returned this id for.
    void Remove(Id id) {
        if (id.Valid()) {
            RemoveIf([id](const Listener& l) { return l.id == id; });
        }
    }

    // Removes every registration bound to this owner: its member functions and its callables.
    // The owner is compared as the pointer given to Add.
    void RemoveAll(const void* owner) {
        if (owner != nullptr) {
            RemoveIf([owner](const Listener& l) { return l.owner == owner; });
        }
    }

    void Clear() { listeners_.reset(); }

    // An argument-less event can be bound in scene files (see EventBinding, EventBinder): the
    // bindings as read or copied, and the listeners made from them, which a new set replaces.
    std::vector<EventBinding>& Bindings() requires(sizeof...(Args) == 0) { return scene_.bindings; }
    void ReplaceBoundListeners(std::vector<Id> listeners) requires(sizeof...(Args) == 0) {
        for (Id id : scene_.listeners) {
            Remove(id);
        }
        scene_.listeners = std::move(listeners);
    }

    // Registrations that a raise would call now (those of destroyed objects are not counted).
    std::size_t Count() const {
        if (!listeners_) {
            return 0;
        }
        return static_cast<std::size_t>(std::count_if(listeners_->begin(), listeners_->end(),
                                                      [](const auto& l) { return !l->Dead(); }));
    }
    bool Empty() const { return Count() == 0; }

    void Invoke(const Args&... args) {
        if (!listeners_ || listeners_->empty()) {
            return;
        }
        RemoveIf([](const Listener&) { return false; });
        // Holding the snapshot keeps it alive and makes changes during the raise copy the list.
        const std::shared_ptr<const List> snapshot = listeners_;
        if (!snapshot) {
            return;
        }
        for (const auto& listener : *snapshot) {
            if (!listener->Dead()) {
                listener->call(args...);
            }
        }
    }

private:
    // What a member or free function pointer registration is compared by. A function pointer
    // type is named by the address of a per-type tag and compared with its own operator==, since
    // member function pointers of different classes cannot be compared with each other.
    class Target {
    public:
        template <class Pointer>
        static Target Of(Pointer pointer) {
            static_assert(sizeof(Pointer) <= kMaxSize, "function pointer too large to identify");
            static_assert(std::is_trivially_copyable_v<Pointer>);
            Target target;
            target.kind_ = &kKind<Pointer>;
            std::memcpy(target.bytes_.data(), &pointer, sizeof(Pointer));
            target.same_ = [](const Target& a, const Target& b) {
                Pointer x;
                Pointer y;
                std::memcpy(&x, a.bytes_.data(), sizeof(Pointer));
                std::memcpy(&y, b.bytes_.data(), sizeof(Pointer));
                return x == y;
            };
            return target;
        }

        // A callable's target is empty and matches nothing: callables are removed by id.
        bool Same(const Target& other) const {
            return kind_ != nullptr && kind_ == other.kind_ && same_(*this, other);
        }

    private:
        static constexpr std::size_t kMaxSize = 2 * sizeof(void*);
        template <class Pointer>
        static constexpr char kKind = 0;

        const void* kind_ = nullptr;
        std::array<unsigned char, kMaxSize> bytes_{};
        bool (*same_)(const Target&, const Target&) = nullptr;
    };

    struct Listener {
        Id id;
        const void* owner = nullptr;
        std::shared_ptr<LifeBlock> life;  // set when the owner is an Engine::Object
        Target target;
        std::function<void(const Args&...)> call;

        bool Dead() const { return life && life->destroyed; }
    };

    // Nodes are shared so that copying the list on a change during a raise copies pointers, not
    // callables.
    using List = std::vector<std::shared_ptr<const Listener>>;

    template <class T, class Callable>
    Id Insert(T* owner, Target target, Callable&& callable) {
        auto listener = std::make_shared<Listener>();
        listener->call = std::function<void(const Args&...)>(std::forward<Callable>(callable));
        if (!listener->call) {
            throw std::invalid_argument("Event::Add: empty callable");
        }
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<T>>) {
            listener->life = owner->Life();
        }
        listener->id = Id::Next();
        listener->owner = owner;
        listener->target = target;
        const Id id = listener->id;
        RemoveIf([](const Listener&) { return false; });
        Writable().push_back(std::move(listener));
        return id;
    }

    // Erases the matching registrations and those of destroyed objects. Copies the list first
    // only when a raise is walking it and something is to be erased.
    template <class Predicate>
    void RemoveIf(Predicate matches) {
        if (!listeners_) {
            return;
        }
        const auto erase = [&](const auto& l) { return l->Dead() || matches(*l); };
        if (std::none_of(listeners_->begin(), listeners_->end(), erase)) {
            return;
        }
        List& list = Writable();
        std::erase_if(list, erase);
        if (list.empty()) {
            listeners_.reset();
        }
    }

    List& Writable() {
        if (!listeners_) {
            listeners_ = std::make_shared<List>();
        } else if (listeners_.use_count() > 1) {
            listeners_ = std::make_shared<List>(*listeners_);
        }
        return *listeners_;
    }

    std::shared_ptr<List> listeners_;  // null when empty, so an empty event owns no memory
    [[no_unique_address]] std::conditional_t<sizeof...(Args) == 0, EventDetail::SceneBindings,
                                             EventDetail::NoBindings>
        scene_;
};

}  // namespace Engine
