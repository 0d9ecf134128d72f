#pragma once

#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "engine/Core/GameObject.h"
#include "engine/Math/Vector3.h"
#include "engine/Object/Object.h"
#include "game/Gameplay/Upgrades/RewardableArea.h"

namespace Gameplay::Upgrades {

// The restaurant: guests walk to one of its eating places and pay its reward after the meal.
// _points must hold at least one place, and every entry must be set.
class RestaurantUpgradable : public RewardableArea {
public:
    // The world position of one of _points, drawn uniformly from Engine::Random on every call,
    // so two guests may get the same place. Throws std::logic_error when there are no points.
    Engine::Vector3 Point() const;
    const std::vector<Engine::Ref<Engine::GameObject>>& Points() const { return _points; }

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    // Eating places; objects, so that they move with the restaurant.
    std::vector<Engine::Ref<Engine::GameObject>> _points;
};

}  // namespace Gameplay::Upgrades
