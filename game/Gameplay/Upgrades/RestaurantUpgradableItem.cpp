/*
 * Works out a table's reward from its current level and hands out its two stat records in display
 * order.
 */
#include "game/Gameplay/Upgrades/RestaurantUpgradableItem.h"

namespace Gameplay::Upgrades {

int32_t RestaurantUpgradableItem::GetReward() const {
    return _rewardStat.CalculateCoefficient(Level());
}

std::vector<const Stat*> RestaurantUpgradableItem::GetStats() const {
    // These point into the item itself, so they must not outlive it.
    return {&_rewardStat, &_energyStat};
}

void RestaurantUpgradableItem::VisitFields(Engine::FieldVisitor& visitor) {
    UpgradableItem::VisitFields(visitor);
    visitor("_rewardStat", _rewardStat);
    visitor("_energyStat", _energyStat);
}

}  // namespace Gameplay::Upgrades
