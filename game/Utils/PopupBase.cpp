/*
 * Runs a panel's showing as coroutines around one canvas group and one cancellation source.
 * ShowAsync makes a fresh source and fades in; Release cancels it, which ends HandleReleaseAsync
 * but hides nothing by itself. The opener then calls CloseAsync, which fades out and deactivates
 * the object, and that ends HandleClose. Opening and closing both kill the fades of the group
 * first, so the latest call owns it.
 */
#include "game/Utils/PopupBase.h"

#include "engine/Core/GameObject.h"
#include "engine/Services/Log.h"
#include "engine/Tasks/Waits.h"
#include "engine/Tween/Tweens.h"

namespace Utils {

void PopupBase::Awake() {
    SetGroup(0.0f, false);
    // A panel placed inactive first wakes inside ShowAsync's activation: it stays shown.
    if (!_cancellationToken) {
        GetGameObject().SetActive(false);
    }
}

bool PopupBase::IsOpen() const {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    const Engine::CanvasGroup* group = _canvasGroup.Get();
    // CloseAsync turns this off before its fade, so a panel fading out no longer counts as open.
    // Without a group the active state alone decides.
    return !group || group->Interactable();
}

void PopupBase::SetGroup(float alpha, bool takesInput) {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(alpha);
        group->SetInteractable(takesInput);
        group->SetBlocksRaycasts(takesInput);
    }
}

Engine::Task<void> PopupBase::ShowAsync() {
    // Must come before the activation: that can run Awake, which deactivates the panel again when
    // it finds no source. It also replaces the cancelled source of an earlier showing.
    _cancellationToken.emplace();
    GetGameObject().SetActive(true);
    if (!_canvasGroup) {
        Engine::Log::Error("PopupBase '" + GetGameObject().Name() + "': _canvasGroup is not set");
        OnOpened();
        co_return;
    }
    // A fade-out killed here ends with a status other than Completed, so the CloseAsync waiting on
    // it leaves the panel active.
    Engine::Tweens::KillTweensOf(*_canvasGroup);
    SetGroup(0.0f, true);
    co_await Engine::Tweens::Fade(*_canvasGroup, 1.0f, _duration).AwaitCompletion();
    OnOpened();
}

void PopupBase::Show() {
    ShowAsync();
}

Engine::Task<void> PopupBase::CloseAsync() {
    if (!_canvasGroup) {
        GetGameObject().SetActive(false);
        OnClosed();
        co_return;
    }
    Engine::Tweens::KillTweensOf(*_canvasGroup);
    SetGroup(1.0f, false);
    const Engine::TweenStatus status =
        co_await Engine::Tweens::Fade(*_canvasGroup, 0.0f, _duration).AwaitCompletion();
    if (status != Engine::TweenStatus::Completed) {
        co_return;  // stopped: a new showing took the panel over
    }
    GetGameObject().SetActive(false);
    OnClosed();
}

void PopupBase::Close() {
    CloseAsync();
}

Engine::Task<void> PopupBase::HandleReleaseAsync() {
    if (!_cancellationToken) {
        if (!misuseLogged_) {
            misuseLogged_ = true;
            Engine::Log::Error("PopupBase '" + GetGameObject().Name() +
                               "': HandleReleaseAsync without a showing; it completes at once");
        }
        co_return;
    }
    // The member is read again after each frame, so when ShowAsync replaces a cancelled source
    // before this test runs, the wait goes on with the new showing.
    while (!_cancellationToken->IsCancellationRequested()) {
        co_await Engine::NextFrame();
    }
}

void PopupBase::Release() {
    if (_canvasGroup && Engine::Tweens::IsTweening(*_canvasGroup)) {
        return;
    }
    if (_cancellationToken) {
        _cancellationToken->Cancel();
    }
}

Engine::Task<void> PopupBase::HandleClose() {
    while (GetGameObject().ActiveSelf()) {
        co_await Engine::NextFrame();
    }
}

void PopupBase::ForceClose() {
    Release();
    // Release drops the request during a fade; the opener's wait ends all the same.
    if (_cancellationToken) {
        _cancellationToken->Cancel();
    }
    SetGroup(0.0f, false);
    GetGameObject().SetActive(false);
}

void PopupBase::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_canvasGroup", _canvasGroup);
    visitor("_duration", _duration);
}

void PopupBase::VisitMethods(Engine::MethodVisitor& visitor) {
    Engine::Component::VisitMethods(visitor);
    visitor("Show", this, &PopupBase::Show);
    visitor("Close", this, &PopupBase::Close);
    visitor("Release", this, &PopupBase::Release);
    visitor("ForceClose", this, &PopupBase::ForceClose);
}

}  // namespace Utils
