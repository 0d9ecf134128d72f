/*
 * Draws a random eating place for each caller from the designer's list of points.
 */
#include "game/Gameplay/Upgrades/RestaurantUpgradable.h"

#include <stdexcept>

#include "engine/Core/Transform.h"
#include "engine/Services/Random.h"

namespace Gameplay::Upgrades {

Engine::Vector3 RestaurantUpgradable::Point() const {
    if (_points.empty()) {
        throw std::logic_error("restaurant '" + AreaName() + "' has no eating places");
    }
    // The empty check has to come first, as no index is valid then; with three points the index is
    // 0, 1 or 2.
    const int index = Engine::Random::Range(0, static_cast<int>(_points.size()));
    return _points[index]->GetTransform().Position();
}

void RestaurantUpgradable::VisitFields(Engine::FieldVisitor& visitor) {
    RewardableArea::VisitFields(visitor);
    visitor("_points", _points);
}

}  // namespace Gameplay::Upgrades
