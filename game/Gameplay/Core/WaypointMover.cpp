/*
 * Turns elapsed time into a distance along the path and places the transform there. The length is
 * computed once per walk, while the current segment and the length of the segments already passed
 * carry over between updates, so an update resumes where the last one stopped. Changing the
 * caller's waypoints therefore requires a Reset.
 */
#include "game/Gameplay/Core/WaypointMover.h"

#include <algorithm>

#include "game/Utils/Extensions.h"

namespace Gameplay::Core {

WaypointMover::WaypointMover(Engine::Transform& target,
                             const std::vector<Engine::Vector3>& waypoints, float duration)
    : _waypoints(&waypoints), _duration(duration), _target(&target) {
    CalculateTotalPathLength();
}

void WaypointMover::Reset(const std::vector<Engine::Vector3>& waypoints, float duration) {
    _waypoints = &waypoints;
    _duration = duration;
    _currentWaypointIndex = 0;
    _distanceTraveled = 0.0f;
    _elapsedTime = 0.0f;
    CalculateTotalPathLength();
}

void WaypointMover::CalculateTotalPathLength() {
    _totalPathLength = Utils::Extensions::CalculateLength(*_waypoints);
}

float WaypointMover::ManualUpdate(float deltaTime) {
    const std::vector<Engine::Vector3>& points = *_waypoints;
    if (points.empty() || _duration <= 0.0f) {
        return 0.0f;
    }
    if (points.size() == 1) {
        return 1.0f;
    }
    _elapsedTime += deltaTime;
    const float progress = std::clamp(_elapsedTime / _duration, 0.0f, 1.0f);
    const int last = static_cast<int>(points.size()) - 1;
    // Rounding can carry the target distance past the last corner; from then on the transform
    // stays there and progress alone is reported.
    if (_currentWaypointIndex >= last) {
        return progress;
    }
    // With segments of 2 and 8 units and a duration of 4 s, 1 s gives 10 * 0.25 = 2.5: the first
    // segment is passed and the fraction on the second is 0.5 / 8 = 0.0625.
    const float targetDistance = _totalPathLength * progress;
    while (_currentWaypointIndex < last) {
        const Engine::Vector3& a = points[static_cast<std::size_t>(_currentWaypointIndex)];
        const Engine::Vector3& b = points[static_cast<std::size_t>(_currentWaypointIndex) + 1];
        const float length = Engine::Vector3::Distance(a, b);
        if (targetDistance <= _distanceTraveled + length) {
            // A zero-length segment the target lands on counts as passed, not 0 / 0.
            const float fraction =
                length > 0.0f
                    ? std::clamp((targetDistance - _distanceTraveled) / length, 0.0f, 1.0f)
                    : 1.0f;
            _target->SetPosition(a + (b - a) * fraction);
            if (length > 0.0f) {
                _target->LookAt(b);
            }
            break;
        }
        // The step goes beyond this segment, so the transform is put on its end and the loop tries
        // the next one.
        _target->SetPosition(b);
        _distanceTraveled += length;
        ++_currentWaypointIndex;
    }
    return progress;
}

}  // namespace Gameplay::Core
