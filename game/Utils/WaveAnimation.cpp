/*
 * Bobs around a height read once in Start, so the offsets do not add up, but a later outside
 * change of local y is overwritten.
 */
#include "game/Utils/WaveAnimation.h"

#include <cmath>

#include "engine/Core/Transform.h"
#include "engine/Math/Vector3.h"

namespace Utils {

void WaveAnimation::Start() {
    _startY = GetTransform().LocalPosition().y;
}

void WaveAnimation::Update(float deltaTime) {
    _time += deltaTime * _speed;
    Engine::Transform& transform = GetTransform();
    const Engine::Vector3& local = transform.LocalPosition();
    // With _startY 2 and _amplitude 0.5, y stays between 1.5 and 2.5.
    transform.SetLocalPosition({local.x, _startY + std::sin(_time) * _amplitude, local.z});
}

void WaveAnimation::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_amplitude", _amplitude);
    visitor("_speed", _speed);
}

}  // namespace Utils
