#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/Object/Object.h"
#include "engine/Tasks/Task.h"
#include "engine/Tasks/TaskCompletionSource.h"
#include "engine/Tween/Easing.h"
#include "engine/Tween/TweenStatus.h"

namespace Engine {

class SequenceTween;

// One tween: its clock, delay, ease, callbacks, owner and final status. Made through Tweens,
// stepped by the TweenManager or by the sequence it belongs to, and reached by game code
// through a TweenHandle. Main thread only.
//
// Clock: starts at 0 at the tween's first step, waits Delay(), then plays for Duration(); the
// progress (time - delay) / duration goes through the ease into Apply. The step that reaches
// the end applies progress 1 exactly, then runs OnUpdate, then OnComplete.
//
// Owner: every tween is bound to an Object. Each step first checks that the owner has not been
// destroyed (the runtime carries out Destroy at the end of the frame; until then the tween goes
// on); once it has, the tween ends with OwnerDestroyed, runs no callback and never touches its
// target again.
class TweenCore {
public:
    // A step that reaches within this much of the end counts as the end, so that sums of
    // frame times rounding just below the duration do not cost a frame [s].
    static constexpr double kTimeTolerance = 1e-6;

    // `owner` must not be null; `target` identifies what the tween moves, for KillTweensOf
    // and IsTweening. `duration` [s]: negative or NaN counts as 0.
    TweenCore(std::shared_ptr<LifeBlock> owner, const void* target, double duration);
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // --- Settings ---------------------------------------------------------------------------
    void SetEase(Ease ease, float parameter);
    Ease GetEase() const { return ease_; }
    float EaseParameter() const { return easeParameter_; }
    // [s]; negative or NaN counts as 0.
    void SetDelay(double seconds);
    double Delay() const { return delay_; }
    void SetOnUpdate(std::function<void()> callback) { onUpdate_ = std::move(callback); }
    void SetOnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); }
    // A paused tween's clock stands still. A tween inside a sequence follows the sequence's
    // clock and ignores its own pause.
    void SetPaused(bool paused) { paused_ = paused; }
    bool IsPaused() const { return paused_; }

    // --- State ------------------------------------------------------------------------------
    // Length after the delay [s].
    virtual double Duration() const { return duration_; }
    double TotalDuration() const { return delay_ + Duration(); }
    // The tween's clock, delay included [s].
    double Elapsed() const { return elapsed_; }
    TweenStatus Status() const { return status_; }
    // Running (playing or paused) with its owner alive.
    bool IsActive() const { return status_ == TweenStatus::Running && !OwnerGone(); }
    // Whether it has been stepped at least once.
    bool HasStarted() const { return started_; }
    bool OwnerGone() const { return owner_->destroyed; }
    const void* Target() const { return target_; }
    // `target` is this tween's target or its (living) owner.
    bool Concerns(const void* target) const;
    // Active, and it or one of its steps concerns `target`.
    virtual bool IsTweening(const void* target) const;
    SequenceTween* Parent() const { return parent_; }

    // Completes with the final status: at once when the tween has already ended. A tween that
    // is never stepped again (its runtime ended) completes with OwnerDestroyed or Killed.
    Task<TweenStatus> AwaitCompletion();

    // --- Driving ----------------------------------------------------------------------------
    // Moves the clock on by `deltaTime` [s] and plays to the new time; nothing when paused.
    void Advance(double deltaTime);
    // Plays to `time` on the tween's own clock [s, delay included], ignoring the pause.
    void PlayTo(double time);
    // complete = false: ends now (Killed, or OwnerDestroyed when the owner is gone) without a
    // callback. complete = true: with its owner alive, jumps to the end first, running
    // OnUpdate and OnComplete, and ends Completed. Nothing once it has ended.
    void Kill(bool complete);
    // Kills this tween if it concerns `target`, else the steps inside it that do. Returns how
    // many tweens it killed.
    virtual int KillTweensOf(const void* target, bool complete);
    // Ends without touching the target or running callbacks; `status` is Killed or
    // OwnerDestroyed. Nothing once it has ended.
    void Stop(TweenStatus status);

protected:
    // Once, at the first step past the delay, before the first Apply: reads start values.
    virtual void Begin() {}
    // Puts the target where it is `time` after the delay [s, 0..Duration()], with `eased`
    // the eased progress.
    virtual void Apply(double time, float eased) = 0;
    // After the tween has ended early (Stop).
    virtual void OnStopped(TweenStatus /*status*/) {}

private:
    friend class SequenceTween;

    void Finish(TweenStatus status);

    std::shared_ptr<LifeBlock> owner_;
    const void* target_;
    double duration_;
    double delay_ = 0.0;
    double elapsed_ = 0.0;
    Ease ease_ = Ease::OutQuad;
    float easeParameter_ = 0.0f;
    std::function<void()> onUpdate_;
    std::function<void()> onComplete_;
    TweenStatus status_ = TweenStatus::Running;
    bool paused_ = false;
    bool started_ = false;
    bool begun_ = false;
    SequenceTween* parent_ = nullptr;  // the sequence that owns this tween, if any
    std::optional<TaskCompletionSource<TweenStatus>> completion_;
};

}  // namespace Engine
