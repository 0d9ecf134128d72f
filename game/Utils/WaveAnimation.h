#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"

namespace Utils {

// A vertical sine bob for floating markers: local y = start y + sin(phase) x _amplitude, with
// the phase growing by _speed radians per second. Local x and z are left as they are each
// frame, so other code may move the object sideways while it bobs.
class WaveAnimation : public Engine::Component {
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update(float deltaTime) override;

private:
    float _amplitude = 0.0f;
    float _speed = 0.0f;
    float _time = 0.0f;
    float _startY = 0.0f;
};

}  // namespace Utils
