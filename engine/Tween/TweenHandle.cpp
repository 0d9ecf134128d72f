/*
 * Forwards calls to the shared TweenCore and gives fixed answers for an empty handle. Setters
 * write to the tween at once and return a copy of the handle, so a chain keeps reaching the same
 * tween.
 */
#include "engine/Tween/TweenHandle.h"

#include "engine/Services/Log.h"
#include "engine/Tween/SequenceTween.h"
#include "engine/Tween/TweenCore.h"

namespace Engine {

TweenHandle TweenHandle::SetEase(Ease ease) {
    // Resets the parameter too: an overshoot of 3 set earlier does not carry over to the new ease.
    return SetEase(ease, Easing::DefaultParameter(ease));
}

TweenHandle TweenHandle::SetEase(Ease ease, float parameter) {
    // The cast yields null for an empty handle as well, which the next test then catches.
    if (dynamic_cast<SequenceTween*>(tween_.get())) {
        Log::Warning("a tween sequence plays its steps in their own eases; SetEase ignored");
    } else if (tween_) {
        tween_->SetEase(ease, parameter);
    }
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) {
    if (tween_) {
        // Place reads a tween's length once, so a delay set after that does not extend the
        // sequence.
        tween_->SetDelay(seconds);
    }
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) {
    if (tween_) {
        // One callback is held; a second call replaces the first.
        tween_->SetOnUpdate(std::move(callback));
    }
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) {
    if (tween_) {
        tween_->SetOnComplete(std::move(callback));
    }
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (tween_) {
        tween_->Kill(complete);
    }
}

void TweenHandle::Pause() {
    if (tween_) {
        tween_->SetPaused(true);
    }
}

void TweenHandle::Play() {
    if (tween_) {
        // Clears the pause only; an ended tween does not restart.
        tween_->SetPaused(false);
    }
}

TweenStatus TweenHandle::Status() const {
    return tween_ ? tween_->Status() : TweenStatus::Killed;
}

bool TweenHandle::IsActive() const {
    return tween_ && tween_->IsActive();
}

bool TweenHandle::IsPlaying() const {
    // IsActive goes first because it also rules out an empty handle.
    return IsActive() && !tween_->IsPaused();
}

float TweenHandle::Duration() const {
    return tween_ ? static_cast<float>(tween_->Duration()) : 0.0f;
}

float TweenHandle::Delay() const {
    return tween_ ? static_cast<float>(tween_->Delay()) : 0.0f;
}

float TweenHandle::Elapsed() const {
    // May exceed delay plus duration: a 1 s tween whose last step reached 1.01 reports 1.01.
    return tween_ ? static_cast<float>(tween_->Elapsed()) : 0.0f;
}

Task<TweenStatus> TweenHandle::AwaitCompletion() const {
    return tween_ ? tween_->AwaitCompletion() : Task<TweenStatus>::FromResult(TweenStatus::Killed);
}

}  // namespace Engine
