#pragma once

#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "game/Gameplay/Upgrades/EnergyStat.h"
#include "game/Gameplay/Upgrades/RewardStat.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"

namespace Gameplay::Upgrades {

// An item that earns money per guest service (a bed, a desk) and consumes energy.
class RewardUpgradableItem : public UpgradableItem {
public:
    const Upgrades::RewardStat& RewardStat() const { return _rewardStat; }
    const Upgrades::EnergyStat& EnergyStat() const { return _energyStat; }

    // Reward, then energy.
    std::vector<const Stat*> GetStats() const override;
    const Stat* FirstEnergyStat() const override { return &_energyStat; }

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Upgrades::RewardStat _rewardStat;
    Upgrades::EnergyStat _energyStat;
};

}  // namespace Gameplay::Upgrades
