/*
 * Adds up what one service pays across the area's bought items.
 */
#include "game/Gameplay/Upgrades/RewardableArea.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/Gameplay/Upgrades/RewardStat.h"
#include "game/Gameplay/Upgrades/Stat.h"

namespace Gameplay::Upgrades {

int32_t RewardableArea::CalculateReward() const {
    // Summed in 64 bits so that several large rewards cannot overflow before the final clamp.
    int64_t reward = 0;
    for (const Engine::Ref<UpgradableItem>& item : UpgradableItems()) {
        if (item->Level() == 0) {
            continue;
        }
        for (const Stat* stat : item->GetStats()) {
            if (dynamic_cast<const RewardStat*>(stat) != nullptr) {
                reward += stat->CalculateCoefficient(item->Level());
                // Stops at the first reward stat: one item with rewards 10 and 4 adds 10, not 14.
                break;
            }
        }
    }
    return static_cast<int32_t>(std::clamp<int64_t>(reward, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace Gameplay::Upgrades
