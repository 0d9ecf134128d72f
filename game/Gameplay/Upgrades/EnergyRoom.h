#pragma once

#include <cstdint>
#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "engine/Core/GameObject.h"
#include "engine/Math/Vector3.h"
#include "engine/Object/Object.h"
#include "game/Gameplay/Upgrades/UpgradableArea.h"

namespace Gameplay::Upgrades {

// The area whose items (the generators) produce the hotel's energy, and the one place that
// answers energy questions. Energy is never stored: both figures are recomputed from the
// current levels and lock states on every call. Every generator must carry an EnergyStat.
class EnergyRoom : public UpgradableArea {
public:
    // The consumer areas: every other area of the hotel, in the hotel's order. Replaces the
    // previous list; must come before GetFreeEnergy.
    void Setup(std::vector<Engine::Ref<UpgradableArea>> upgradableAreas);
    using UpgradableArea::Setup;

    // Sum over the generators at level 1 or more of their first EnergyStat at that level,
    // whether or not the room itself is locked. Throws std::logic_error for such a generator
    // without an energy stat.
    int32_t GetGeneratedEnergy() const;
    // Generated minus what the items above level 0 of the unlocked consumer areas take (their
    // first EnergyStat at their level). Negative when consumption exceeds production; clamped
    // to the 32-bit range.
    int32_t GetFreeEnergy() const;

    // World position the tutorial focuses on when it presents the room; Point must be set.
    Engine::Vector3 Point() const;
    bool HasPoint() const { return static_cast<bool>(point_); }

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Ref<Engine::GameObject> point_;
    std::vector<Engine::Ref<UpgradableArea>> _upgradableAreas;
};

}  // namespace Gameplay::Upgrades
