#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace Engine {

class Component;

// A type identity that can be held and compared at run time.
using Type = std::type_index;

template <class T>
Type TypeOf() {
    return Type(typeid(T));
}

// The dynamic type of an object.
template <class T>
Type TypeOf(const T& object) {
    return Type(typeid(object));
}

// Printable, namespace-qualified name of any type ("Gameplay::Hotel"), from the compiler's own
// type information, so it works for plain classes (states) as well as components.
std::string TypeName(Type type);

template <class T>
std::string TypeName() {
    return TypeName(TypeOf<T>());
}

struct ComponentType {
    Type type;
    std::string name;
    // Makes a fresh instance; empty for abstract component types.
    std::function<std::unique_ptr<Component>()> create;
    bool (*isInstance)(const Component&) = nullptr;
    // A scene file may hold at most one component of this type (a load error otherwise).
    bool onePerScene = false;
};

// The components that scene files and template copies can make by name. Registering is
// idempotent; a component type added to an object through AddComponent<T> registers itself.
class TypeRegistry {
public:
    template <class T>
    static const ComponentType& Register() {
        static_assert(std::is_base_of_v<Component, T>, "only components are registered");
        std::function<std::unique_ptr<Component>()> create;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        return Add(TypeOf<T>(), std::move(create),
                   [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }

    // Registers T as a type that a scene file holds at most once.
    template <class T>
    static const ComponentType& RegisterOnePerScene() {
        Register<T>();
        return MarkOnePerScene(TypeOf<T>());
    }

    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(Type type);

private:
    static const ComponentType& Add(Type type, std::function<std::unique_ptr<Component>()> create,
                                    bool (*isInstance)(const Component&));
    static const ComponentType& MarkOnePerScene(Type type);
};

}  // namespace Engine
