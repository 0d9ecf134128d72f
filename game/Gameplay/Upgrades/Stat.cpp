/*
 * Feeds a record's own Value and Coefficient into the level formula shared with UpgradableItem,
 * and exposes both to field visitors.
 */
#include "game/Gameplay/Upgrades/Stat.h"

#include "game/Gameplay/Upgrades/UpgradableItem.h"

namespace Gameplay::Upgrades {

int32_t Stat::CalculateCoefficient(int32_t level) const {
    return UpgradableItem::CalculateCoefficient(Value, Coefficient, level);
}

void Stat::Fields(Engine::FieldVisitor& visitor) {
    visitor("Value", Value);
    visitor("Coefficient", Coefficient);
}

}  // namespace Gameplay::Upgrades
