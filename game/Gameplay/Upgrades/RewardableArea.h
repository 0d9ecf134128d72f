#pragma once

#include <cstdint>

#include "game/Gameplay/Upgrades/UpgradableArea.h"

namespace Gameplay::Upgrades {

// An area that guests pay for (a room, the restaurant).
class RewardableArea : public UpgradableArea {
public:
    // What one guest service pays: the sum, over the items above level 0 that have a reward
    // stat, of their first reward stat at the item's level. A total beyond the 32-bit
    // range is clamped to it. The lock state is not consulted.
    int32_t CalculateReward() const;
};

}  // namespace Gameplay::Upgrades
