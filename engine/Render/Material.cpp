/*
 * Turns value names into small integers through one table shared by every material, then finds a
 * material's entries by comparing those integers. The overloads that take a name convert it and
 * call those that take an identifier, and both reading and writing end in Find. The table only
 * grows, so an identifier stays good until the program ends.
 */
#include "engine/Render/Material.h"

#include <string>
#include <unordered_map>

namespace Engine {

namespace {

// Every name asked for, by identifier, and the identifier of each.
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};

PropertyNames& Properties() {
    static PropertyNames properties;
    return properties;
}

}  // namespace

int Material::PropertyToID(std::string_view name) {
    PropertyNames& properties = Properties();
    // The new identifier is the number of names so far, which is also the index the name gets
    // below: with two names known, the third gets 2.
    const auto [found, added] =
        properties.ids.try_emplace(std::string(name), static_cast<int>(properties.names.size()));
    if (added) {
        properties.names.emplace_back(name);
    }
    return found->second;
}

MaterialFloat* Material::Find(int id) const {
    for (MaterialFloat& entry : floats_) {
        if (entry.id < 0) {
            entry.id = PropertyToID(entry.name);
        }
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

void Material::SetFloat(std::string_view name, float value) {
    SetFloat(PropertyToID(name), value);
}

void Material::SetFloat(int id, float value) {
    if (MaterialFloat* entry = Find(id)) {
        entry->value = value;
        return;
    }
    const std::vector<std::string>& names = Properties().names;
    // Only an identifier handed out by PropertyToID has a name to store; with any other the call
    // changes nothing.
    if (id >= 0 && static_cast<std::size_t>(id) < names.size()) {
        floats_.push_back({names[static_cast<std::size_t>(id)], value, id});
    }
}

std::optional<float> Material::FindFloat(std::string_view name) const {
    return FindFloat(PropertyToID(name));
}

std::optional<float> Material::FindFloat(int id) const {
    const MaterialFloat* entry = Find(id);
    return entry ? std::optional<float>(entry->value) : std::nullopt;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    return FindFloat(name).value_or(fallback);
}

float Material::GetFloat(int id, float fallback) const {
    return FindFloat(id).value_or(fallback);
}

}  // namespace Engine
