/*
 * Turns a list of asset errors into an exception that carries both readable text and the list
 * itself.
 */
#include "engine/Scene/SceneLoadError.h"

#include <string>

namespace Engine {
namespace {

std::string Describe(const std::vector<AssetError>& errors) {
    std::string text = "the scene did not load:";
    for (const AssetError& error : errors) {
        text += "\n  " + error.ToString();
    }
    return text;
}

}  // namespace

// The base is initialised before the member, so Describe reads the errors before they are moved
// away.
SceneLoadError::SceneLoadError(std::vector<AssetError> errors)
    : std::runtime_error(Describe(errors)), errors_(std::move(errors)) {}

}  // namespace Engine
