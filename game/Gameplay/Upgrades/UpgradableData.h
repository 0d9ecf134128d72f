#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Gameplay::Upgrades {

// The saved record of one area: its name and the level of each of its items, in the area's
// item order. Parts is empty (nullopt) while the area is locked.
struct UpgradableData {
    std::string ID;
    std::optional<std::vector<int32_t>> Parts;

    bool operator==(const UpgradableData&) const = default;
};

}  // namespace Gameplay::Upgrades
