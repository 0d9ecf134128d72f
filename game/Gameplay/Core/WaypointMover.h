#pragma once

#include <vector>

#include "engine/Core/Transform.h"
#include "engine/Math/Vector3.h"

namespace Gameplay::Core {

// Moves a transform along a path of corners at the constant speed that covers the whole path
// in `duration`. Every update places the target where the elapsed time
// says, crossing as many segments as that takes, and turns it towards the end of the segment
// it ends on. The waypoints are the caller's: they must outlive the mover.
class WaypointMover {
public:
    WaypointMover(Engine::Transform& target, const std::vector<Engine::Vector3>& waypoints,
                  float duration);

    // The walk's progress after `deltaTime` more seconds: 0..1, 1 when finished. A walk
    // without waypoints or with a duration of 0 or less reports 0 for ever and does not move;
    // a single waypoint reports 1 at once without moving.
    float ManualUpdate(float deltaTime);
    // Starts over on a new walk, as a mover made with these arguments would.
    void Reset(const std::vector<Engine::Vector3>& waypoints, float duration);

    float TotalPathLength() const { return _totalPathLength; }
    float DistanceTraveled() const { return _distanceTraveled; }
    int CurrentWaypointIndex() const { return _currentWaypointIndex; }

private:
    void CalculateTotalPathLength();

    const std::vector<Engine::Vector3>* _waypoints;
    float _duration;
    int _currentWaypointIndex = 0;
    Engine::Transform* _target;
    float _totalPathLength = 0.0f;   // [Units: world]
    float _distanceTraveled = 0.0f;  // [Units: world] over the completed segments
    float _elapsedTime = 0.0f;       // [Units: s]
};

}  // namespace Gameplay::Core
