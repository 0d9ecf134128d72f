#pragma once

#include <vector>

#include "engine/Core/Component.h"
#include "engine/Math/Color.h"

// Demo behaviour: a tap on this object's sprite switches it to the next colour of its list,
// so a window or a scripted run shows that touches reach the scene.
class TapRecolor : public Engine::Component {
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;
    int Taps() const { return taps_; }

protected:
    void Update(float deltaTime) override;

private:
    bool ContainsScreenPoint(Engine::Vector2 point) const;

    std::vector<Engine::Color> colors_;
    int taps_ = 0;
};
