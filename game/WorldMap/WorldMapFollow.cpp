/*
 * Eases the controller's travel position toward a target object each frame, and does nothing while
 * either is absent.
 */
#include "game/WorldMap/WorldMapFollow.h"

#include <algorithm>

#include "engine/Core/Transform.h"
#include "engine/Math/Vector3.h"

namespace WorldMap {

WorldMapCameraController* WorldMapFollow::Controller() {
    if (!_controller) {
        _controller = GetGameObject().GetComponent<WorldMapCameraController>();
    }
    return _controller.Get();
}

void WorldMapFollow::Update(float deltaTime) {
    WorldMapCameraController* controller = Controller();
    Engine::GameObject* target = _target.Get();
    if (!controller || !target) {
        return;
    }
    Engine::Vector3 targetPosition = target->GetTransform().Position();
    // The travel position is local to the camera's parent, so the target must be converted before
    // the two are subtracted.
    if (const Engine::Transform* parent = GetTransform().Parent()) {
        targetPosition = parent->InverseTransformPoint(targetPosition);
    }
    // At 0.02 s and speed 5, t is 0.1: 10 units away covers 1, then 0.9. The cap prevents
    // overshooting on long frames.
    const float t = std::clamp(deltaTime * _followSpeed, 0.0f, 1.0f);
    const Engine::Vector3 travel = controller->TravelCameraPosition();
    controller->SetTravelCameraPosition(travel + (targetPosition - travel) * t);
}

void WorldMapFollow::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_followSpeed", _followSpeed);
    visitor("_target", _target);
}

}  // namespace WorldMap
