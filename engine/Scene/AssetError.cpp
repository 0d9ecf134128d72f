/*
 * Formats a problem as one line of text and uses that text to find repeats, so errors that print
 * the same count as the same.
 */
#include "engine/Scene/AssetError.h"

#include <set>

namespace Engine {

std::string AssetError::ToString() const {
    std::string text = file.empty() ? std::string("(no file)") : file;
    if (line > 0) {
        text += ":" + std::to_string(line) + ":" + std::to_string(column);
    }
    text += ": ";
    std::string place;
    // Puts a comma only between parts, so each may be absent: object and field alone give "object
    // 'Lobby/Bed', field 'price'".
    auto add = [&place](const std::string& part) { place += place.empty() ? part : ", " + part; };
    if (!object.empty()) {
        add("object '" + object + "'");
    }
    if (!component.empty()) {
        add("component " + component);
    }
    if (!field.empty()) {
        add("field '" + field + "'");
    }
    if (!place.empty()) {
        text += place + ": ";
    }
    return text + message;
}

void RemoveDuplicateErrors(std::vector<AssetError>& errors) {
    std::set<std::string> seen;
    std::vector<AssetError> kept;
    for (AssetError& error : errors) {
        // insert reports false for a text already seen, so the first of each stays, in order.
        if (seen.insert(error.ToString()).second) {
            kept.push_back(std::move(error));
        }
    }
    errors = std::move(kept);
}

}  // namespace Engine
