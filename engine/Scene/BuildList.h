#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Scene/AssetError.h"

namespace Engine {

class AssetStore;

// The scenes the game can load by number: "build.json" at the top of the assets folder,
//   {"scenes": ["scenes/boot.json", "scenes/hotel.json"]}
// gives each scene its build index, 0 for the first. Every entry must be a scene file that
// exists, listed once.
class BuildList {
public:
    static constexpr std::string_view kFile = "build.json";

    // Reads the list from the store's folder. On errors (a missing or malformed file, a bad
    // entry) they are appended and the list keeps only the good entries, at their indices.
    bool Load(AssetStore& assets, std::vector<AssetError>& errors);

    int Count() const { return static_cast<int>(scenes_.size()); }
    // The scene path at `index`, or nullptr when there is none (or its entry was bad).
    const std::string* ScenePath(int index) const;
    // The build index of a scene path, or -1.
    int IndexOf(std::string_view path) const;
    const std::vector<std::string>& Scenes() const { return scenes_; }

private:
    std::vector<std::string> scenes_;  // empty for a bad entry, so indices stay in place
};

}  // namespace Engine
