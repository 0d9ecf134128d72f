#pragma once

#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "game/Gameplay/Upgrades/EnergyStat.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"

namespace Gameplay::Upgrades {

// A generator of the energy room: its energy stat is energy produced, not consumed.
class EnergyUpgradableItem : public UpgradableItem {
public:
    // Energy only.
    std::vector<const Stat*> GetStats() const override;
    const Stat* FirstEnergyStat() const override { return &_energyStat; }

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    EnergyStat _energyStat;
};

}  // namespace Gameplay::Upgrades
