/*
 * Writes the identifier in the same "N" format that GUIDAttribute::Accepts compares with, so a
 * generated value passes the field's rule.
 */
#include "game/Core/DataAssets/UniqueID.h"

#include "engine/Services/Guid.h"
#include "game/Core/DataAssets/Attribute/GUIDAttribute.h"

namespace Core::DataAssets {

void UniqueID::GenerateGUID() {
    _guid = Engine::Guid::NewGuid().ToString("N");
}

void UniqueID::VisitFields(Engine::FieldVisitor& visitor) {
    visitor("_guid", _guid, Attribute::GUIDAttribute::Rule());
}

}  // namespace Core::DataAssets
