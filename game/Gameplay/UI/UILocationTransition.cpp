/*
 * Runs the cover as two coroutines: ShowAsync goes from the content through the animation to the
 * popup, and HideAsync fades the popup out and switches the content off. Each kills the fade
 * running on the popup before it starts its own, so the one cut short resumes with a status other
 * than Completed and leaves the touches and the content alone. Update works apart from both,
 * matching the controls' opacity to whether a tap would be taken.
 */
#include "game/Gameplay/UI/UILocationTransition.h"

#include <memory>

#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/TrackEntry.h"
#include "engine/Tasks/Waits.h"
#include "engine/Tween/TweenStatus.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/EventSystem.h"

namespace Gameplay::UI {

void UILocationTransition::Awake() {
    if (_content) {
        _content->SetActive(false);
    }
    if (_popup) {
        _popup->SetAlpha(0.0f);
    }
    // Opacity and touches are set separately, so the transparent popup has to be told to take
    // none.
    SetPopupTouches(false);
}

bool UILocationTransition::ControlsTakeTaps() const {
    return _popup && _popup->Interactable() && _popup->BlocksRaycasts() &&
           Engine::EventSystem::TakesAllInput();
}

void UILocationTransition::Update(float) {
    if (_controls) {
        _controls->SetAlpha(ControlsTakeTaps() ? 1.0f : kDimmedAlpha);
    }
}

void UILocationTransition::SetPopupTouches(bool takesTouches) {
    if (_popup) {
        _popup->SetInteractable(takesTouches);
        _popup->SetBlocksRaycasts(takesTouches);
    }
}

void UILocationTransition::Show() {
    ShowAsync();
}

void UILocationTransition::Hide() {
    HideAsync();
}

Engine::Task<void> UILocationTransition::ShowAsync() {
    if (_content) {
        _content->SetActive(true);
    }
    // Shared ownership keeps the entry readable across the waits below, even if the animation
    // state lets go of it. It stays null without a graphic or a state, and the loop is then
    // skipped.
    std::shared_ptr<Engine::TrackEntry> entry;
    if (_skeletonGraphic) {
        if (Engine::AnimationState* state = _skeletonGraphic->GetAnimationState()) {
            entry = state->SetAnimation(0, _animationReference.item, false);
        }
    }
    // An animation of 0.3 s is over before this wait is, so the popup starts at 1 s; one of 2 s
    // keeps the loop going and the popup starts at about 2.5 s.
    co_await Engine::Delay(kWaitMs);
    // A missing animation has nothing to wait for; one that is replaced never completes.
    while (entry && !entry->IsComplete()) {
        co_await Engine::NextFrame();
    }
    co_await Engine::Delay(kWaitMs);
    if (!_popup) {
        co_return;
    }
    Engine::Tweens::KillTweensOf(*_popup);
    const Engine::TweenStatus status =
        co_await Engine::Tweens::Fade(*_popup, 1.0f, kFadeDuration).AwaitCompletion();
    if (status == Engine::TweenStatus::Completed) {  // not cut short by Hide
        SetPopupTouches(true);
    }
}

Engine::Task<void> UILocationTransition::HideAsync() {
    if (_popup) {
        // Ends a fade-in still under way, whose ShowAsync then does not turn the touches on.
        Engine::Tweens::KillTweensOf(*_popup);
        const Engine::TweenStatus status =
            co_await Engine::Tweens::Fade(*_popup, 0.0f, kFadeDuration).AwaitCompletion();
        if (status != Engine::TweenStatus::Completed) {
            co_return;  // a new showing (or a second Hide) took the popup over
        }
    }
    // Reached after a whole fade-out, or straight away when there is no popup.
    SetPopupTouches(false);
    if (_content) {
        _content->SetActive(false);
    }
}

void UILocationTransition::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("_skeletonGraphic", _skeletonGraphic);
    visitor("_animationReference", _animationReference);
    visitor("_content", _content);
    visitor("_popup", _popup);
    visitor("_controls", _controls);
}

void UILocationTransition::VisitMethods(Engine::MethodVisitor& visitor) {
    Component::VisitMethods(visitor);
    visitor("Show", this, &UILocationTransition::Show);
    visitor("Hide", this, &UILocationTransition::Hide);
}

}  // namespace Gameplay::UI
