/*
 * Fills in the popup's two labels before it is shown, and animates coins from the collect button
 * to the money counter. ShowAsync keeps the amount for Amount() and then awaits the base popup's
 * own showing. FlyCoins runs apart from that: it starts one tween for each coin that is set and
 * returns, leaving the tweens to move and hide the coins.
 */
#include "game/Gameplay/UI/UIWelcomeBack.h"

#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Tween/Easing.h"
#include "engine/Tween/Tweens.h"

namespace Gameplay::UI {
namespace {

constexpr float kCoinFlight = 0.6f;    // [s] one coin's flight
constexpr float kCoinSpacing = 0.08f;  // [s] between two coins' starts

}  // namespace

Engine::Task<void> UIWelcomeBack::ShowAsync(int32_t amount, double awaySeconds) {
    amount_ = amount;
    if (_amountLabel) {
        _amountLabel->SetText("+" + std::to_string(amount));
    }
    if (_awayLabel) {
        _awayLabel->SetText("While you were away for " + AwayText(awaySeconds) +
                            ",\nyour hotel earned");
    }
    co_await PopupBase::ShowAsync();
}

std::string UIWelcomeBack::AwayText(double seconds) {
    // Anything up to 60 s, negative values included, counts as one minute. 12000 s makes 200
    // minutes, so "3 h 20 min"; 3600 s makes 60, so "1 h".
    const long minutes = seconds > 60.0 ? static_cast<long>(std::floor(seconds / 60.0)) : 1;
    const long hours = minutes / 60;
    const long rest = minutes % 60;
    if (hours == 0) {
        return std::to_string(rest) + " min";
    }
    return rest == 0 ? std::to_string(hours) + " h"
                     : std::to_string(hours) + " h " + std::to_string(rest) + " min";
}

void UIWelcomeBack::FlyCoins() {
    if (!_collectButton || !_coinsTarget) {
        return;
    }
    const Engine::Vector3 from = _collectButton->WorldPosition();
    const std::optional<Engine::Rect> target = _coinsTarget->ScreenRect();
    // Checked before a coin is switched on, so none is left lying on the button with nowhere to
    // fly.
    if (!target) {
        return;
    }
    // The money counter's coin sits at the left end of its label.
    const Engine::Vector3 to{target->x, target->y + target->height * 0.5f, 0.0f};
    float delay = 0.0f;
    for (const Engine::Ref<Engine::CanvasRect>& coin : _coins) {
        if (!coin) {
            continue;
        }
        Engine::GameObject& object = coin->GetGameObject();
        object.SetActive(true);
        // The last flight left the coin at the counter, so it has to be put back on the button.
        // Coins waiting for their delay lie there on top of each other.
        coin->SetWorldPosition(from);
        // The tween runs on after this call, so its callbacks hold their own copy of the reference
        // and test it at each use.
        const Engine::Ref<Engine::CanvasRect> flying = coin;
        Engine::Tweens::Vector(
            object, [flying] { return flying ? flying->WorldPosition() : Engine::Vector3{}; },
            [flying](Engine::Vector3 p) {
                if (flying) {
                    flying->SetWorldPosition(p);
                }
            },
            to, kCoinFlight)
            .SetDelay(delay)
            .SetEase(Engine::Ease::InQuad)
            .OnComplete([flying] {
                if (flying) {
                    flying->GetGameObject().SetActive(false);
                }
            });
        // Skipped entries add no delay, so they leave no gap: three coins start at 0, 0.08 and
        // 0.16 s, and the last arrives at 0.76 s.
        delay += kCoinSpacing;
    }
}

void UIWelcomeBack::VisitFields(Engine::FieldVisitor& visitor) {
    PopupBase::VisitFields(visitor);
    visitor("_amountLabel", _amountLabel);
    visitor("_awayLabel", _awayLabel);
    visitor("_collectButton", _collectButton);
    visitor("_coinsTarget", _coinsTarget);
    visitor("_coins", _coins);
}

}  // namespace Gameplay::UI
