#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/FieldVisitor.h"

namespace Engine {

// One named value of a material, as scene files write it.
struct MaterialFloat {
    std::string name;
    float value = 0.0f;
    int id = -1;  // Material::PropertyToID(name) once asked for; -1 before

    void Fields(FieldVisitor& visitor) {
        visitor("name", name);
        visitor("value", value);
        id = -1;  // the name may have been written
    }
};

// Named values that a renderer's drawing reads. Every renderer holds its own instance, so
// setting a value on one never changes another. Names the drawing understands:
//   "_FillAmount"  0..1: only that fraction of the sprite's width is drawn, from its left edge.
class Material {
public:
    static constexpr std::string_view kFillAmount = "_FillAmount";

    // The identifier of a value's name, the same in every material for the whole run: code
    // that sets or reads a value every frame looks it up once and compares no names. Main
    // thread only.
    static int PropertyToID(std::string_view name);

    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    // The value, or `fallback` when the name was never set.
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    float GetFloat(int id, float fallback = 0.0f) const;
    std::optional<float> FindFloat(std::string_view name) const;
    std::optional<float> FindFloat(int id) const;
    bool HasFloat(std::string_view name) const { return FindFloat(name).has_value(); }

    void Fields(FieldVisitor& visitor) { visitor("floats", floats_); }

private:
    // The entry of that identifier, naming entries read from scene files on the way; nullptr.
    MaterialFloat* Find(int id) const;

    mutable std::vector<MaterialFloat> floats_;
};

}  // namespace Engine
