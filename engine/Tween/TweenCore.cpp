/*
 * Carries a tween from its first step to its final status. Advance and Kill(true) both lead to
 * PlayTo, which checks the owner, waits out the delay, applies the eased progress and runs the
 * callbacks. Completion and Stop both go through Finish, which sets status_ and then the task's
 * result. Callbacks can end the tween from inside, so PlayTo reads status_ again after running
 * them.
 */
#include "engine/Tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {
namespace {

double NonNegative(double seconds) {
    return seconds > 0.0 ? seconds : 0.0;  // also NaN
}

}  // namespace

TweenCore::TweenCore(std::shared_ptr<LifeBlock> owner, const void* target, double duration)
    : owner_(std::move(owner)),
      target_(target),
      duration_(NonNegative(duration)),
      easeParameter_(Easing::DefaultParameter(Ease::OutQuad)) {}

TweenCore::~TweenCore() {
    // A tween released while still running owes its awaiters a result, or they would wait forever.
    if (completion_ && status_ == TweenStatus::Running) {
        completion_->TrySetResult(OwnerGone() ? TweenStatus::OwnerDestroyed : TweenStatus::Killed);
    }
}

void TweenCore::SetEase(Ease ease, float parameter) {
    ease_ = ease;
    easeParameter_ = parameter;
}

void TweenCore::SetDelay(double seconds) {
    delay_ = NonNegative(seconds);
}

bool TweenCore::Concerns(const void* target) const {
    return target && (target == target_ || target == static_cast<const void*>(owner_->target));
}

bool TweenCore::IsTweening(const void* target) const {
    return IsActive() && Concerns(target);
}

Task<TweenStatus> TweenCore::AwaitCompletion() {
    if (status_ != TweenStatus::Running) {
        return Task<TweenStatus>::FromResult(status_);
    }
    // Made on the first wait only; later callers share the same source.
    if (!completion_) {
        completion_.emplace();
    }
    return completion_->Task();
}

void TweenCore::Advance(double deltaTime) {
    if (status_ == TweenStatus::Running && !paused_) {
        PlayTo(elapsed_ + NonNegative(deltaTime));
    }
}

void TweenCore::PlayTo(double time) {
    if (status_ != TweenStatus::Running) {
        return;
    }
    if (OwnerGone()) {
        Stop(TweenStatus::OwnerDestroyed);
        return;
    }
    started_ = true;
    elapsed_ = time;
    const double local = elapsed_ - delay_;
    if (local + kTimeTolerance < 0.0) {
        return;
    }
    if (!begun_) {
        begun_ = true;
        Begin();
    }
    const double duration = Duration();
    // With delay 0.5 and duration 2, time 1.5 gives local 1 and progress 0.5. A zero duration is
    // always done here, so the division below never sees 0.
    const bool done = local >= duration - kTimeTolerance;
    const double at = done ? duration : std::max(local, 0.0);
    const float progress = done ? 1.0f : static_cast<float>(at / duration);
    Apply(at, Easing::Evaluate(ease_, progress, easeParameter_));
    // A callback inside Apply (a sequence's step) or OnUpdate may have ended this tween.
    if (status_ != TweenStatus::Running) {
        return;
    }
    if (onUpdate_) {
        onUpdate_();
    }
    if (status_ == TweenStatus::Running && done) {
        // Finish comes before the callback, so OnComplete sees Completed and a Kill from inside it
        // does nothing.
        Finish(TweenStatus::Completed);
        // Moved to a local so that its captures, perhaps a handle to this tween, are released
        // right after the call.
        if (auto callback = std::move(onComplete_)) {
            callback();
        }
    }
}

void TweenCore::Kill(bool complete) {
    if (status_ != TweenStatus::Running) {
        return;
    }
    if (complete && !OwnerGone()) {
        PlayTo(std::max(elapsed_, TotalDuration()));
    }
    // Has no effect after a jump that completed, since Stop ignores an ended tween.
    Stop(OwnerGone() ? TweenStatus::OwnerDestroyed : TweenStatus::Killed);
}

int TweenCore::KillTweensOf(const void* target, bool complete) {
    if (status_ != TweenStatus::Running || !Concerns(target)) {
        return 0;
    }
    Kill(complete);
    return 1;
}

void TweenCore::Stop(TweenStatus status) {
    if (status_ != TweenStatus::Running) {
        return;
    }
    Finish(status);
    OnStopped(status);
}

// Does not check status_ itself: callers must have seen Running first, or a final status would be
// overwritten.
void TweenCore::Finish(TweenStatus status) {
    status_ = status;
    if (completion_) {
        completion_->TrySetResult(status);
    }
}

}  // namespace Engine
