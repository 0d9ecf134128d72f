/*
 * Works out the hotel's energy balance from item levels: the room's own items produce, the items
 * of the areas given to Setup consume. Both figures use the same 64-bit production sum and are
 * narrowed to 32 bits only at the end. With no consumer areas set, all production is reported as
 * free.
 */
#include "game/Gameplay/Upgrades/EnergyRoom.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/Core/Transform.h"
#include "game/Gameplay/Upgrades/EnergyStat.h"
#include "game/Gameplay/Upgrades/Stat.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"

namespace Gameplay::Upgrades {

namespace {

const Stat* FindEnergyStat(const UpgradableItem& item) {
    return item.FirstEnergyStat();
}

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int64_t Generated(const EnergyRoom& room) {
    int64_t generated = 0;
    for (const Engine::Ref<UpgradableItem>& item : room.UpgradableItems()) {
        if (item->Level() < 1) {
            continue;
        }
        const Stat* energy = FindEnergyStat(*item);
        // GetFreeEnergy passes through here as well, so it throws for the same generator, whereas
        // a consumer without an energy stat simply adds nothing.
        if (energy == nullptr) {
            throw std::logic_error("generator '" + item->GetGameObject().Name() + "' of '" +
                                   room.AreaName() + "' has no energy stat");
        }
        generated += energy->CalculateCoefficient(item->Level());
    }
    return generated;
}

}  // namespace

void EnergyRoom::Setup(std::vector<Engine::Ref<UpgradableArea>> upgradableAreas) {
    _upgradableAreas = std::move(upgradableAreas);
}

int32_t EnergyRoom::GetGeneratedEnergy() const {
    return ClampToInt32(Generated(*this));
}

int32_t EnergyRoom::GetFreeEnergy() const {
    int64_t consumed = 0;
    for (const Engine::Ref<UpgradableArea>& area : _upgradableAreas) {
        if (area->Locked()) {
            continue;
        }
        for (const Engine::Ref<UpgradableItem>& item : area->UpgradableItems()) {
            if (item->Level() == 0) {
                continue;
            }
            if (const Stat* energy = FindEnergyStat(*item)) {
                consumed += energy->CalculateCoefficient(item->Level());
            }
        }
    }
    // Subtracts from the unclamped production, because clamping first would distort the result:
    // 3,000,000,000 generated minus 1,000,000,000 consumed gives 2,000,000,000, not 1,147,483,647.
    return ClampToInt32(Generated(*this) - consumed);
}

Engine::Vector3 EnergyRoom::Point() const {
    return point_->GetTransform().Position();
}

void EnergyRoom::VisitFields(Engine::FieldVisitor& visitor) {
    UpgradableArea::VisitFields(visitor);
    visitor("Point", point_);
}

}  // namespace Gameplay::Upgrades
