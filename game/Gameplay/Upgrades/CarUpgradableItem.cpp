#include "game/Gameplay/Upgrades/CarUpgradableItem.h"

namespace Gameplay::Upgrades {

std::vector<const Stat*> CarUpgradableItem::GetStats() const {
    return {&_rewardStat, &_energyStat};
}

void CarUpgradableItem::UpdateData(int32_t level) {
    _lock->SetActive(level == 0);
    UpgradableItem::UpdateData(level);
}

void CarUpgradableItem::VisitFields(Engine::FieldVisitor& visitor) {
    UpgradableItem::VisitFields(visitor);
    visitor("_rewardStat", _rewardStat);
    visitor("_energyStat", _energyStat);
    visitor("_lock", _lock);
}

}  // namespace Gameplay::Upgrades
