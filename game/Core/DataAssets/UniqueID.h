#pragma once

#include <string>

#include "engine/Core/FieldVisitor.h"
#include "engine/Scene/DataAsset.h"

namespace Core::DataAssets {

// A data asset that carries a generated identifier. The identifier is made by tooling
// (tools/generate-guid.sh), never by the running game.
class UniqueID : public Engine::DataAsset {
public:
    const std::string& ID() const { return _guid; }

    // A new random identifier in the written form: 32 lower-case hexadecimal digits.
    void GenerateGUID();

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    std::string _guid;
};

}  // namespace Core::DataAssets
