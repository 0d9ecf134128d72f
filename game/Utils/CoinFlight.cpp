/*
 * Flies pooled coin images along a curve to a target on the canvas. Fly projects a world point to
 * the screen and passes it to FlyFromScreen, which takes inactive coins and starts a tween on the
 * progress of each one's flights_ entry. Place moves the coin on every update; Land hides it,
 * which frees it for the next flight, and bumps the target. A coin's active flag is what marks it
 * as in flight.
 */
#include "game/Utils/CoinFlight.h"

#include <algorithm>
#include <optional>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Rect.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Screen.h"
#include "engine/Tween/Easing.h"
#include "engine/Tween/Tweens.h"

namespace Utils {
namespace {

constexpr float kBump = 1.2f;          // the target's scale when a coin lands
constexpr float kBumpSeconds = 0.12f;  // [s] back to its own scale
constexpr float kSpread = 18.0f;       // [reference px] between the coins of one flight

// The quadratic curve through `control` from `a` to `b`.
Engine::Vector3 Curve(const Engine::Vector3& a, const Engine::Vector3& control,
                      const Engine::Vector3& b, float t) {
    // The weights add up to 1, and the curve only leans towards the control point: halfway it is
    // a/4 + control/2 + b/4. With both ends at height 0 and the control at 200, the top is 100.
    const float u = 1.0f - t;
    return a * (u * u) + control * (2.0f * u * t) + b * (t * t);
}

}  // namespace

void CoinFlight::Awake() {
    // Entry i belongs to coin i. The tweens keep pointers into this vector, so it must not be
    // resized while coins are flying.
    flights_.assign(_coins.size(), Flight{});
    for (const Engine::Ref<Engine::CanvasRect>& coin : _coins) {
        if (coin) {
            coin->GetGameObject().SetActive(false);
        }
    }
}

void CoinFlight::Fly(const Engine::Vector3& worldPosition) {
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) {
        return;
    }
    const Engine::Vector3 screen = camera->WorldToScreenPoint(worldPosition);
    const auto width = static_cast<float>(Engine::Screen::Width());
    const auto height = static_cast<float>(Engine::Screen::Height());
    // A negative z lies behind the camera, where x and y could still fall inside the screen.
    if (screen.z < 0.0f || screen.x < 0.0f || screen.y < 0.0f || screen.x > width ||
        screen.y > height) {
        return;
    }
    FlyFromScreen(screen);
}

void CoinFlight::FlyFromScreen(const Engine::Vector3& screenPosition) {
    // Differing sizes mean that no flight entry matches each coin, and indexing flights_ below
    // could run past its end.
    if (!_target || flights_.size() != _coins.size()) {
        return;
    }
    int sent = 0;
    // Coins still in flight are skipped and the pool does not grow, so a busy pool sends fewer
    // than _perFlight, or none.
    for (std::size_t i = 0; i < _coins.size() && sent < _perFlight; ++i) {
        const Engine::Ref<Engine::CanvasRect>& coin = _coins[i];
        if (!coin || coin->GetGameObject().ActiveSelf()) {
            continue;
        }
        // Side by side, so that the coins of one payment read as several.
        const float across = (static_cast<float>(sent) - 1.0f) * kSpread * PixelsPerUnit();
        // Progress goes back to 0 from the last flight. With one pixel per unit, the first three
        // coins start 18 left of the point, on it and 18 right of it.
        flights_[i] = Flight{screenPosition + Engine::Vector3{across, 0.0f, 0.0f}, 0.0f};
        coin->GetGameObject().SetActive(true);
        coin->SetScale({1.0f, 1.0f, 1.0f});
        // Puts the coin at its start at once; a delayed coin could otherwise show where its
        // previous flight ended.
        Place(i);
        Engine::Tweens::KillTweensOf(&flights_[i].progress);
        Engine::Tweens::Float(*this, &flights_[i].progress, 1.0f, _duration)
            .SetDelay(_spacing * static_cast<float>(sent))
            .SetEase(Engine::Ease::InOutQuad)
            .OnUpdate([this, i] { Place(i); })
            .OnComplete([this, i] { Land(i); });
        ++sent;
    }
}

void CoinFlight::Place(std::size_t index) {
    const Engine::Ref<Engine::CanvasRect>& coin = _coins[index];
    if (!coin || !_target) {
        return;
    }
    // Read anew on every update, so the coin follows a target that moves. Without a rectangle it
    // stays where it is.
    const std::optional<Engine::Rect> target = _target->ScreenRect();
    if (!target) {
        return;
    }
    const Flight& flight = flights_[index];
    const Engine::Vector3 to{target->Center().x, target->Center().y, 0.0f};
    // The curve's control point twice the rise up: the coin tops out at about _rise.
    const Engine::Vector3 control =
        flight.from + Engine::Vector3{0.0f, 2.0f * _rise * PixelsPerUnit(), 0.0f};
    coin->SetWorldPosition(Curve(flight.from, control, to, flight.progress));
    // Goes evenly from 1 to _landScale: for 0.5 the coin is at 0.75 when progress is 0.5.
    const float scale = 1.0f + (_landScale - 1.0f) * flight.progress;
    coin->SetScale({scale, scale, 1.0f});
}

void CoinFlight::Land(std::size_t index) {
    if (const Engine::Ref<Engine::CanvasRect>& coin = _coins[index]) {
        coin->GetGameObject().SetActive(false);
    }
    if (_target) {
        Engine::GameObject& target = _target->GetGameObject();
        // Coins can land closer together than one bump lasts; the running tween is stopped so that
        // it does not work against the new one.
        Engine::Tweens::KillTweensOf(target.GetTransform());
        target.GetTransform().SetLocalScale({kBump, kBump, 1.0f});
        Engine::Tweens::Scale(target, 1.0f, kBumpSeconds);
    }
}

// Turns reference pixels into screen pixels, by the vertical scale for both directions: at scale 2
// the spread of 18 becomes 36. Without a canvas mapping the factor is 1.
float CoinFlight::PixelsPerUnit() const {
    const std::optional<Engine::CanvasRect::Mapping> mapping =
        Engine::CanvasRect::MappingOf(GetGameObject());
    return mapping ? mapping->scale.y : 1.0f;
}

int CoinFlight::Flying() const {
    return static_cast<int>(std::count_if(_coins.begin(), _coins.end(), [](const auto& coin) {
        return coin && coin->GetGameObject().ActiveSelf();
    }));
}

void CoinFlight::VisitFields(Engine::FieldVisitor& visitor) {
    Singleton::VisitFields(visitor);
    visitor("_coins", _coins);
    visitor("_target", _target);
    visitor("_perFlight", _perFlight);
    visitor("_duration", _duration);
    visitor("_spacing", _spacing);
    visitor("_rise", _rise);
    visitor("_landScale", _landScale);
}

}  // namespace Utils
