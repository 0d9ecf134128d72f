#pragma once

#include <cstdint>
#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "game/Gameplay/Character/CleanerCharacter.h"
#include "game/Gameplay/Upgrades/EnergyStat.h"
#include "game/Gameplay/Upgrades/SpeedStat.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"

namespace Gameplay::Upgrades {

// Hires and trains one cleaner. The cleaner's working speed is the item level itself;
// _speedStat only feeds the upgrade panel. _cleaner must be set.
class CleanerUpgradableItem : public UpgradableItem {
public:
    // Speed, then energy.
    std::vector<const Stat*> GetStats() const override;
    const Stat* FirstEnergyStat() const override { return &_energyStat; }
    // The cleaner's object is active only above level 0 (an unhired cleaner is not in the
    // scene) and its WorkingSpeed becomes `level`; then the level is applied as by every item.
    void UpdateData(int32_t level) override;

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    SpeedStat _speedStat;
    EnergyStat _energyStat;
    Engine::Ref<Character::CleanerCharacter> _cleaner;
};

}  // namespace Gameplay::Upgrades
