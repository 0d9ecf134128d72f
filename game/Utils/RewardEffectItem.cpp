/*
 * Runs one floating label: Play resets text, colours and position, then starts two tweens, a rise
 * of the root and a fade owned by the label. The end of the rise deactivates the item's object and
 * so frees it, whatever the fade has reached.
 */
#include "game/Utils/RewardEffectItem.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/Math/Color.h"
#include "engine/Math/Vector3.h"
#include "engine/Services/Log.h"
#include "engine/Tween/Tweens.h"

namespace Utils {

namespace {

// Counts the easings up to and including OutFlash; one placed after it in the enum would have no
// name in the table below.
constexpr int kEaseCount = static_cast<int>(Engine::Ease::OutFlash) + 1;

// The easing names scene files use, taken from the engine so they cannot drift apart.
std::span<const std::string_view> EaseNames() {
    // Built on the first call and kept as a static, so the span handed out stays valid.
    static const std::array<std::string_view, kEaseCount> names = [] {
        std::array<std::string_view, kEaseCount> list{};
        for (int i = 0; i < kEaseCount; ++i) {
            list[static_cast<std::size_t>(i)] = Engine::Easing::Name(static_cast<Engine::Ease>(i));
        }
        return list;
    }();
    return names;
}

}  // namespace

void RewardEffectItem::Play(int32_t count) {
    if (!_root || !_label) {
        Engine::Log::Error("RewardEffectItem '" + GetGameObject().Name() +
                           "': _root or _label is not set");
        GetGameObject().SetActive(false);
        return;
    }
    Engine::GameObject& root = *_root;
    Engine::WorldRichTextLabel& label = *_label;

    // A rise left over from an earlier Play would otherwise complete during this one and
    // deactivate the object too soon.
    Engine::Tweens::KillTweensOf(label);
    Engine::Tweens::KillTweensOf(root.GetTransform());

    label.SetText("<sprite=0>+" + std::to_string(count));
    label.SetColor(Engine::Color::White);
    Engine::SpriteRenderer* backdrop = _backdrop.Get();
    if (backdrop) {
        // Read once only: a later Play may find the plate already faded, and would take that for
        // its full opacity.
        if (!backdropAlpha_) {
            backdropAlpha_ = backdrop->GetColor().a;
        }
        Engine::Color color = backdrop->GetColor();
        color.a = *backdropAlpha_;
        backdrop->SetColor(color);
    }
    root.GetTransform().SetLocalPosition(Engine::Vector3::Zero);

    // The callback tests a handle, since the object may be destroyed before the rise completes.
    const Engine::Ref<Engine::GameObject> self(&GetGameObject());
    Engine::Tweens::MoveLocal(root, Engine::Vector3{_height, _height, _height}, _duration)
        .SetEase(_ease)
        .OnComplete([self] {
            if (self) {
                self->SetActive(false);
            }
        });

    Engine::WorldRichTextLabel* fading = &label;  // the tween's owner: never outlived
    // The plate is a sibling below the same root; a handle, since it may go first.
    const Engine::Ref<Engine::SpriteRenderer> plate(backdrop);
    const float plateAlpha = backdropAlpha_.value_or(0.0f);
    // With a _duration of 1 and a _fadeDuration of 0.5 the fade waits 0.5 s and ends together with
    // the rise. A _fadeDuration above _duration would make the delay negative, so it is held at 0.
    Engine::Tweens::Float(
        label, [fading] { return fading->GetColor().a; },
        [fading, plate, plateAlpha](float alpha) {
            fading->SetAlpha(alpha);
            if (plate) {
                Engine::Color color = plate->GetColor();
                // Scaled by the plate's own opacity: at a plateAlpha of 0.6, a label alpha of 0.5
                // gives 0.3.
                color.a = alpha * plateAlpha;
                plate->SetColor(color);
            }
        },
        0.0f, _fadeDuration)
        .SetEase(Engine::Ease::Linear)
        .SetDelay(std::max(0.0f, _duration - _fadeDuration));
}

void RewardEffectItem::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_root", _root);
    visitor("_label", _label);
    visitor("_backdrop", _backdrop);
    visitor("_height", _height);
    visitor("_duration", _duration);
    visitor("_fadeDuration", _fadeDuration);
    // The visitor works on an int and may change it, hence the copy out and back.
    int ease = static_cast<int>(_ease);
    visitor.VisitEnum("_ease", ease, EaseNames());
    _ease = static_cast<Engine::Ease>(ease);
}

}  // namespace Utils
