/*
 * Names are matched by a linear walk over the vector; setting a known name overwrites its entry in
 * place, so SetFloat keeps names unique, and an unknown name is appended at the end.
 */
#include "engine/Render/Material.h"

namespace Engine {

void Material::SetFloat(std::string_view name, float value) {
    for (MaterialFloat& entry : floats_) {
        if (entry.name == name) {
            entry.value = value;
            return;
        }
    }
    floats_.push_back({std::string(name), value});
}

std::optional<float> Material::FindFloat(std::string_view name) const {
    for (const MaterialFloat& entry : floats_) {
        if (entry.name == name) {
            return entry.value;
        }
    }
    return std::nullopt;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    return FindFloat(name).value_or(fallback);
}

}  // namespace Engine
