/*
 * Animates a skeleton-faced button and gives it its look and feedback. Press and release choose
 * the animation on track 0 through Play, and both looks go through SetLook, which remembers the
 * skin so that Start can put it on again. Clicks and refusals of _button are passed on as this
 * component's own events, so owners need not know the inner button. Shake and Refuse each tween a
 * progress float from 0 to 1 and hold on to a home position meanwhile, so that a restart does not
 * drift.
 */
#include "game/Utils/SkeletonButton.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Core/GameObject.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/Skeleton.h"
#include "engine/Tween/Easing.h"
#include "engine/Tween/Tweens.h"
#include "game/Utils/SFXGamePlayer.h"

namespace Utils {

void SkeletonButton::Awake() {
    if (_button) {
        _button->Clicked.Add(this, &SkeletonButton::OnClick);
        _button->Refused.Add(this, &SkeletonButton::OnRefused);
    }
    Release();
}

// An unset animation leaves track 0 as it is, so a button without a _hold animation simply goes on
// playing its idle loop while pressed.
void SkeletonButton::Play(const Engine::AssetRef& animation, bool loop) {
    Engine::SkeletonGraphic* graphic = _graphic.Get();
    if (!graphic || animation.item.empty()) {
        return;
    }
    if (Engine::AnimationState* state = graphic->GetAnimationState()) {
        state->SetAnimation(0, animation.item, loop);
    }
}

void SkeletonButton::Release() {
    Play(_idle, true);
}

void SkeletonButton::Hold() {
    Play(_hold, false);
}

void SkeletonButton::Start() {
    // A null skin_ means that neither look has been asked for, and the skeleton then keeps the
    // skin it came with.
    if (skin_) {
        PutOnSkin();
    }
}

void SkeletonButton::PutOnSkin() {
    if (Engine::SkeletonGraphic* graphic = _graphic.Get()) {
        if (Engine::Skeleton* skeleton = graphic->GetSkeleton()) {
            // The skin goes on before the pose is reset, so that the setup pose is taken with the
            // new skin and not the old one.
            skeleton->SetSkin(skin_);
            skeleton->SetToSetupPose();
        }
    }
}

void SkeletonButton::SetLook(const char* skin, const Engine::Color& color, bool interactable) {
    // Only the pointer is stored, for Start to use later, so `skin` must outlive the button; the
    // string literals passed by the two callers do.
    skin_ = skin;
    PutOnSkin();
    if (_label) {
        _label->SetColor(color);
    }
    if (_button) {
        _button->SetInteractable(interactable);
    }
}

void SkeletonButton::SetButtonActive() {
    SetLook("active", _activeColor, true);
}

void SkeletonButton::SetButtonInactive() {
    // The spelling "pasive" is the skin's own name in the skeleton, so it has to stay as it is.
    SetLook("pasive", _inActiveColor, false);
}

void SkeletonButton::UpdateText(const std::string& text) {
    if (_label) {
        _label->SetText(text);
    }
}

void SkeletonButton::SetCaptionColor(const Engine::Color& color) {
    if (_label) {
        _label->SetColor(color);
    }
}

void SkeletonButton::Shake() {
    auto* rect = GetGameObject().GetComponent<Engine::CanvasRect>();
    if (!rect) {
        return;
    }
    // During a running shake the current position is already displaced, so the home taken by the
    // first shake is kept. Reading it again would shift the button a little with every restart.
    if (!shakeHome_) {
        shakeHome_ = rect->AnchoredPosition();
    }
    // The old tween has to go before shake_ is set back, or two tweens would write the same float.
    Engine::Tweens::KillTweensOf(&shake_);
    shake_ = 0.0f;
    const Engine::Ref<Engine::CanvasRect> moved(rect);
    const Engine::Vector2 home = *shakeHome_;
    Engine::Tweens::Float(*this, &shake_, 1.0f, kShakeSeconds)
        .SetEase(Engine::Ease::Linear)
        .OnUpdate([this, moved, home] {
            // The progress times 6 pi makes three full sine periods, and 1 - shake_ shrinks them.
            // At shake_ = 0.25 the sine is -1, which puts the button 18 x 0.75 = 13.5 units left
            // of home.
            if (moved) {
                // Three swings, each smaller than the one before.
                const float swing = std::sin(shake_ * 6.0f * std::numbers::pi_v<float>);
                moved->SetAnchoredPosition(
                    {home.x + kShakeDistance * (1.0f - shake_) * swing, home.y});
            }
        })
        .OnComplete([this, moved, home] {
            if (moved) {
                moved->SetAnchoredPosition(home);
            }
            // Forgetting the home lets the next shake start from wherever the button has been
            // placed by then.
            shakeHome_.reset();
        });
}

void SkeletonButton::Refuse(const std::string& why) {
    Shake();
    if (auto* sounds = SFXGamePlayer::Instance()) {
        sounds->PlayRefused();
    }
    Engine::RichTextLabel* label = _refusalLabel.Get();
    auto* rect = label ? label->GetGameObject().GetComponent<Engine::CanvasRect>() : nullptr;
    // The words need both a label and its rectangle; without them the refusal is still felt and
    // heard, as the shake and the sound come first.
    if (!label || !rect) {
        return;
    }
    if (!refusalHome_) {
        refusalHome_ = rect->AnchoredPosition();
    }
    Engine::Tweens::KillTweensOf(&refusal_);
    refusal_ = 0.0f;
    label->SetText(why);
    label->GetGameObject().SetActive(true);
    const Engine::Ref<Engine::RichTextLabel> shown(label);
    const Engine::Vector2 home = *refusalHome_;
    // Shared by the first placement and the tween's updates. It reads refusal_ at each call, while
    // the label and home are fixed when the refusal starts.
    const auto place = [this, shown, home] {
        if (!shown) {
            return;
        }
        if (auto* at = shown->GetGameObject().GetComponent<Engine::CanvasRect>()) {
            at->SetAnchoredPosition({home.x, home.y + kRefusalRise * refusal_});
        }
        Engine::Color color = shown->GetColor();
        // The factor 3 keeps the words opaque until two thirds of the time have passed: at
        // refusal_ = 0.5 the 1.5 is cut to 1, at 0.9 the alpha is 0.3.
        color.a = std::clamp((1.0f - refusal_) * 3.0f, 0.0f, 1.0f);
        shown->SetColor(color);
    };
    // An earlier refusal may have left the label raised and faded out, so it is put at home and
    // made opaque before the tween's first update.
    place();
    Engine::Tweens::Float(*this, &refusal_, 1.0f, kRefusalSeconds)
        .SetEase(Engine::Ease::Linear)
        .OnUpdate(place)
        .OnComplete([this, shown, home] {
            if (shown) {
                if (auto* at = shown->GetGameObject().GetComponent<Engine::CanvasRect>()) {
                    at->SetAnchoredPosition(home);
                }
                shown->GetGameObject().SetActive(false);
            }
            refusalHome_.reset();
        });
}

void SkeletonButton::OnClick() {
    Clicked.Invoke();
}

void SkeletonButton::OnRefused() {
    Refused.Invoke();
}

void SkeletonButton::VisitFields(Engine::FieldVisitor& visitor) {
    // The base class adds its own fields first. The skin and the progress of running tweens are
    // not visited, being state of the moment.
    Engine::Component::VisitFields(visitor);
    visitor("Clicked", Clicked);
    visitor("Refused", Refused);
    visitor("_graphic", _graphic);
    visitor("_button", _button);
    visitor("_idle", _idle);
    visitor("_hold", _hold);
    visitor("_activeColor", _activeColor);
    visitor("_inActiveColor", _inActiveColor);
    visitor("_label", _label);
    visitor("_refusalLabel", _refusalLabel);
}

void SkeletonButton::VisitMethods(Engine::MethodVisitor& visitor) {
    Engine::Component::VisitMethods(visitor);
    visitor("Release", this, &SkeletonButton::Release);
    visitor("Hold", this, &SkeletonButton::Hold);
    visitor("SetButtonActive", this, &SkeletonButton::SetButtonActive);
    visitor("SetButtonInactive", this, &SkeletonButton::SetButtonInactive);
    visitor("OnClick", this, &SkeletonButton::OnClick);
    visitor("Shake", this, &SkeletonButton::Shake);
}

}  // namespace Utils
