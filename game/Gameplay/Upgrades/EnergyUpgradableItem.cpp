/*
 * Exposes the generator's single stat by address and adds it to the fields the base class visits.
 */
#include "game/Gameplay/Upgrades/EnergyUpgradableItem.h"

namespace Gameplay::Upgrades {

std::vector<const Stat*> EnergyUpgradableItem::GetStats() const {
    return {&_energyStat};
}

void EnergyUpgradableItem::VisitFields(Engine::FieldVisitor& visitor) {
    UpgradableItem::VisitFields(visitor);
    visitor("_energyStat", _energyStat);
}

}  // namespace Gameplay::Upgrades
