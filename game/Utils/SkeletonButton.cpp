/*
 * Drives a button's skeleton along two separate lines: Hold and Release change only the animation
 * on track 0, while SetButtonActive and SetButtonInactive change skin, caption colour and
 * clickability. Clicks go from _button through OnClick to the listeners of Clicked. The graphic,
 * button and label are tested one by one, so a missing one does not stop the others.
 */
#include "game/Utils/SkeletonButton.h"

#include "engine/Core/GameObject.h"
#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/Skeleton.h"

namespace Utils {

void SkeletonButton::Awake() {
    if (_button) {
        _button->Clicked.Add(this, &SkeletonButton::OnClick);
    }
    Release();
}

void SkeletonButton::Play(const Engine::AssetRef& animation, bool loop) {
    Engine::SkeletonGraphic* graphic = _graphic.Get();
    // A reference with an empty item leaves track 0 as it was.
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
    // Nothing here returns to the idle loop when _hold ends; that takes a call to Release.
    Play(_hold, false);
}

void SkeletonButton::SetLook(const char* skin, const Engine::Color& color, bool interactable) {
    if (Engine::SkeletonGraphic* graphic = _graphic.Get()) {
        if (Engine::Skeleton* skeleton = graphic->GetSkeleton()) {
            skeleton->SetSkin(skin);
            // Comes after SetSkin, so that the setup pose is applied with the new skin in place.
            skeleton->SetToSetupPose();
        }
    }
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
    // The skin is found by this exact string, so its spelling has to match the skeleton's data.
    SetLook("pasive", _inActiveColor, false);
}

void SkeletonButton::UpdateText(const std::string& text) {
    if (_label) {
        _label->SetText(text);
    }
}

void SkeletonButton::OnClick() {
    Clicked.Invoke();
}

void SkeletonButton::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("Clicked", Clicked);
    visitor("_graphic", _graphic);
    visitor("_button", _button);
    visitor("_idle", _idle);
    visitor("_hold", _hold);
    visitor("_activeColor", _activeColor);
    visitor("_inActiveColor", _inActiveColor);
    visitor("_label", _label);
}

// Hold and Release have to stay in this list, since the scene binds the button's press and release
// to them.
void SkeletonButton::VisitMethods(Engine::MethodVisitor& visitor) {
    Engine::Component::VisitMethods(visitor);
    visitor("Release", this, &SkeletonButton::Release);
    visitor("Hold", this, &SkeletonButton::Hold);
    visitor("SetButtonActive", this, &SkeletonButton::SetButtonActive);
    visitor("SetButtonInactive", this, &SkeletonButton::SetButtonInactive);
    visitor("OnClick", this, &SkeletonButton::OnClick);
}

}  // namespace Utils
