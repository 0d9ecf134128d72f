#pragma once

#include <stdexcept>
#include <vector>

#include "engine/Scene/AssetError.h"

namespace Engine {

// The fault of a scene load that found errors; what() lists them one per line.
class SceneLoadError : public std::runtime_error {
public:
    explicit SceneLoadError(std::vector<AssetError> errors);
    const std::vector<AssetError>& Errors() const { return errors_; }

private:
    std::vector<AssetError> errors_;
};

}  // namespace Engine
