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

    void Fields(FieldVisitor& visitor) {
        visitor("name", name);
        visitor("value", value);
    }
};

// Named values that a renderer's drawing reads. Every renderer holds its own instance, so
// setting a value on one never changes another. Names the drawing understands:
//   "_FillAmount"  0..1: only that fraction of the sprite's width is drawn, from its left edge.
class Material {
public:
    static constexpr std::string_view kFillAmount = "_FillAmount";

    void SetFloat(std::string_view name, float value);
    // The value, or `fallback` when the name was never set.
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    std::optional<float> FindFloat(std::string_view name) const;
    bool HasFloat(std::string_view name) const { return FindFloat(name).has_value(); }

    void Fields(FieldVisitor& visitor) { visitor("floats", floats_); }

private:
    std::vector<MaterialFloat> floats_;
};

}  // namespace Engine
