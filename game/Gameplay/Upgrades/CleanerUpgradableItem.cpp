/*
 * Applies an item's level to its cleaner's presence and speed before the base class applies it to
 * the item. The stats are returned by address, so those pointers last only as long as the item.
 */
#include "game/Gameplay/Upgrades/CleanerUpgradableItem.h"

#include "engine/Core/GameObject.h"

namespace Gameplay::Upgrades {

std::vector<const Stat*> CleanerUpgradableItem::GetStats() const {
    return {&_speedStat, &_energyStat};
}

void CleanerUpgradableItem::UpdateData(int32_t level) {
    _cleaner->GetGameObject().SetActive(level != 0);
    _cleaner->SetWorkingSpeed(static_cast<float>(level));
    UpgradableItem::UpdateData(level);
}

void CleanerUpgradableItem::VisitFields(Engine::FieldVisitor& visitor) {
    UpgradableItem::VisitFields(visitor);
    visitor("_speedStat", _speedStat);
    visitor("_energyStat", _energyStat);
    visitor("_cleaner", _cleaner);
}

}  // namespace Gameplay::Upgrades
