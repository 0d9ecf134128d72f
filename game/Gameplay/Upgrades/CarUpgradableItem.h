#pragma once

#include <cstdint>
#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Object.h"
#include "game/Gameplay/Upgrades/EnergyStat.h"
#include "game/Gameplay/Upgrades/RewardStat.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"

namespace Gameplay::Upgrades {

// A parking place. Its reward stat is the tip each guest of its cars leaves, by level.
// _lock must be set.
class CarUpgradableItem : public UpgradableItem {
public:
    // Reward, then energy.
    std::vector<const Stat*> GetStats() const override;
    const Stat* FirstEnergyStat() const override { return &_energyStat; }
    // Shows _lock only at level 0 (the place is not bought), then applies the level as every
    // item does.
    void UpdateData(int32_t level) override;

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    RewardStat _rewardStat;
    EnergyStat _energyStat;
    Engine::Ref<Engine::GameObject> _lock;
};

}  // namespace Gameplay::Upgrades
