/*
 * Keeps the process-wide table of component types that Add fills and both Find overloads read. One
 * map owns the entries by type and the other points to them by name. Nothing here erases an entry,
 * and each has its own heap allocation, so the references and pointers handed out stay good as the
 * maps grow.
 */
#include "engine/Core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <unordered_map>

namespace Engine {
namespace {

struct Registry {
    std::unordered_map<Type, std::unique_ptr<ComponentType>> byType;
    std::map<std::string, ComponentType*, std::less<>> byName;
};

// Built on first use, so a registration made during static initialisation finds it ready.
Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

std::string TypeName(Type type) {
    int status = 0;
    // The result is a malloc buffer, freed once copied into the string; on failure the mangled
    // name is returned instead.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

const ComponentType& TypeRegistry::Add(Type type,
                                       std::function<std::unique_ptr<Component>()> create,
                                       bool (*isInstance)(const Component&)) {
    Registry& registry = GetRegistry();
    auto found = registry.byType.find(type);
    if (found != registry.byType.end()) {
        return *found->second;
    }
    auto entry = std::make_unique<ComponentType>(
        ComponentType{type, TypeName(type), std::move(create), isInstance});
    ComponentType& added = *entry;
    registry.byName[added.name] = &added;
    registry.byType.emplace(type, std::move(entry));
    return added;
}

const ComponentType& TypeRegistry::MarkOnePerScene(Type type) {
    // Throws std::out_of_range for a type not yet added, which is why RegisterOnePerScene calls
    // Register first.
    ComponentType& entry = *GetRegistry().byType.at(type);
    entry.onePerScene = true;
    return entry;
}

const ComponentType* TypeRegistry::Find(std::string_view name) {
    Registry& registry = GetRegistry();
    auto found = registry.byName.find(name);
    return found == registry.byName.end() ? nullptr : found->second;
}

const ComponentType* TypeRegistry::Find(Type type) {
    Registry& registry = GetRegistry();
    auto found = registry.byType.find(type);
    return found == registry.byType.end() ? nullptr : found->second.get();
}

}  // namespace Engine
