#pragma once

#include <string>
#include <vector>

namespace Engine {

// One problem found in a file under the assets folder, with as much of its place as is known.
struct AssetError {
    std::string file;       // relative to the assets folder ("scenes/lobby.json")
    std::string object;     // name path of the object in that file ("Lobby/Bed"), or empty
    std::string component;  // registered type name ("Game::Bed"), or empty
    std::string field;      // field path ("stops[1].wait"), or empty
    std::string message;
    int line = 0;  // 1-based, 0 when unknown (only malformed JSON has one)
    int column = 0;

    // "scenes/lobby.json:3:7: object 'Lobby/Bed', component Game::Bed, field 'price': <message>"
    std::string ToString() const;
    bool operator==(const AssetError&) const = default;
};

// Drops repeated errors (a broken template instanced ten times), keeping the first order.
void RemoveDuplicateErrors(std::vector<AssetError>& errors);

}  // namespace Engine
