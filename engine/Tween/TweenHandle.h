#pragma once

#include <functional>
#include <memory>

#include "engine/Tasks/Task.h"
#include "engine/Tween/Easing.h"
#include "engine/Tween/TweenStatus.h"

namespace Engine {

class TweenCore;

// Game code's reference to a tween, as returned by Tweens. Copies refer to the same tween;
// the tween runs whether or not a handle is kept. Settings chain and return a copy:
//   Tweens::Fade(group, 0.0f, 0.4f).SetEase(Ease::InQuad).SetDelay(0.2f).OnComplete(done);
// Settings take effect from the tween's next step; set them in the frame the tween is made
// (a delay or ease changed midway applies from then on). On an empty handle every setting and
// Kill, Pause and Play do nothing, and the queries report an ended tween (Killed).
// Main thread only.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenCore> tween) : tween_(std::move(tween)) {}

    bool IsValid() const { return tween_ != nullptr; }

    // The default is OutQuad. `parameter`: the back family's overshoot (default
    // Easing::kDefaultOvershoot) or the flash family's count (default 1); others ignore it.
    // A sequence has no ease: setting one logs a warning and changes nothing.
    TweenHandle SetEase(Ease ease);
    TweenHandle SetEase(Ease ease, float parameter);
    // Waits this long [s] before the tween begins; it reads its start value after the wait.
    TweenHandle SetDelay(float seconds);
    // After every step that moved the target (the last one included), before OnComplete.
    TweenHandle OnUpdate(std::function<void()> callback);
    // Once, when the tween reaches its end, also through Kill(true); never when it is killed
    // or its owner is destroyed.
    TweenHandle OnComplete(std::function<void()> callback);

    // See TweenCore::Kill: without `complete` the tween stops where it is (Killed, no
    // OnComplete); with it, the tween jumps to its end and completes first.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    TweenStatus Status() const;
    // Running or paused, with its owner alive.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // [s]: the length after the delay, the delay, and the tween's clock (delay included).
    float Duration() const;
    float Delay() const;
    float Elapsed() const;

    // Completes with Completed, Killed or OwnerDestroyed once the tween ends (at once when it
    // has); awaiters resume in the task step of a later frame. Never canceled.
    Task<TweenStatus> AwaitCompletion() const;

    TweenCore* Get() const { return tween_.get(); }
    const std::shared_ptr<TweenCore>& Shared() const { return tween_; }

private:
    std::shared_ptr<TweenCore> tween_;
};

}  // namespace Engine
