#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/Math/Vector3.h"
#include "engine/Tween/TweenCore.h"

namespace Engine {

// Moves one value (float or Vector3) from where it is when the tween begins (after its delay)
// to `to`, through a getter and a setter. The getter and setter are called only while the
// owner lives. Between the ends the value is start * (1 - e) + to * e for the eased progress e,
// unclamped, so overshooting eases overshoot; at the ends it is the start and `to` exactly.
template <class T>
class PropertyTween final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    PropertyTween(std::shared_ptr<LifeBlock> owner, const void* target, Getter getter,
                  Setter setter, T to, double duration)
        : TweenCore(std::move(owner), target, duration),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          to_(to) {}

    const T& To() const { return to_; }

protected:
    void Begin() override { from_ = getter_(); }
    void Apply(double /*time*/, float eased) override { setter_(Mix(from_, to_, eased)); }

private:
    static float Mix(float from, float to, float e) { return from * (1.0f - e) + to * e; }
    static Vector3 Mix(const Vector3& from, const Vector3& to, float e) {
        return {Mix(from.x, to.x, e), Mix(from.y, to.y, e), Mix(from.z, to.z, e)};
    }

    Getter getter_;
    Setter setter_;
    T from_{};
    T to_;
};

extern template class PropertyTween<float>;
extern template class PropertyTween<Vector3>;

}  // namespace Engine
