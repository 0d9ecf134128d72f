/*
 * Exposes the item's own reward and energy records, as pointers valid while the item lives, and as
 * visited fields.
 */
#include "game/Gameplay/Upgrades/RewardUpgradableItem.h"

namespace Gameplay::Upgrades {

std::vector<const Stat*> RewardUpgradableItem::GetStats() const {
    return {&_rewardStat, &_energyStat};
}

void RewardUpgradableItem::VisitFields(Engine::FieldVisitor& visitor) {
    UpgradableItem::VisitFields(visitor);
    visitor("_rewardStat", _rewardStat);
    visitor("_energyStat", _energyStat);
}

}  // namespace Gameplay::Upgrades
