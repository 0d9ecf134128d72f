#pragma once

#include <string_view>

#include "engine/Core/FieldVisitor.h"

namespace Core::DataAssets::Attribute {

// Marks a text field as holding a generated identifier: 32 lower-case hexadecimal digits, no
// hyphens or braces, held by no other data asset. Declared with the field, it makes the asset
// check refuse any other text, and a second asset with the same identifier:
//   visitor("_guid", _guid, GUIDAttribute::Rule());
class GUIDAttribute {
public:
    static bool Accepts(std::string_view text);
    static Engine::TextRule Rule() { return {&Accepts, "32 lower-case hexadecimal digits", true}; }
};

}  // namespace Core::DataAssets::Attribute
