#include "game/Core/DataAssets/Attribute/GUIDAttribute.h"

#include <optional>

#include "engine/Services/Guid.h"

namespace Core::DataAssets::Attribute {

bool GUIDAttribute::Accepts(std::string_view text) {
    // The parser also takes hyphens and capitals; only the written-back form is ours.
    const std::optional<Engine::Guid> guid = Engine::Guid::TryParse(text);
    return guid && guid->ToString("N") == text;
}

}  // namespace Core::DataAssets::Attribute
