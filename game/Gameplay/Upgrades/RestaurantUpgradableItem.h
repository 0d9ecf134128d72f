#pragma once

#include <cstdint>
#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "game/Gameplay/Upgrades/EnergyStat.h"
#include "game/Gameplay/Upgrades/RewardStat.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"

namespace Gameplay::Upgrades {

// A restaurant table: earns money per meal served and consumes energy.
class RestaurantUpgradableItem : public UpgradableItem {
public:
    // The reward stat at the current level.
    int32_t GetReward() const;

    // Reward, then energy.
    std::vector<const Stat*> GetStats() const override;
    const Stat* FirstEnergyStat() const override { return &_energyStat; }

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    RewardStat _rewardStat;
    EnergyStat _energyStat;
};

}  // namespace Gameplay::Upgrades
