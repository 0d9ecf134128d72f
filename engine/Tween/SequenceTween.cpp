/*
 * Builds a timeline of steps and plays it on one clock. Tweens and callbacks end in AddStep, which
 * keeps the list sorted by start, while an interval only moves end_ and lastStart_. The base's
 * PlayTo then calls Apply, which hands each reached tween its own local time. An early end arrives
 * through OnStopped and is passed down to the steps.
 */
#include "engine/Tween/SequenceTween.h"

#include <algorithm>
#include <utility>

#include "engine/Services/Log.h"

namespace Engine {

SequenceTween::SequenceTween(std::shared_ptr<LifeBlock> owner, const void* target)
    : TweenCore(std::move(owner), target, 0.0) {
    SetEase(Ease::Linear, 0.0f);
}

bool SequenceTween::Append(std::shared_ptr<TweenCore> tween) {
    return Place(end_, std::move(tween));
}

bool SequenceTween::Join(std::shared_ptr<TweenCore> tween) {
    // After a 2 s Append and AppendInterval(1), lastStart_ is 2, so the joined tween starts with
    // the interval.
    return Place(lastStart_, std::move(tween));
}

bool SequenceTween::Insert(double at, std::shared_ptr<TweenCore> tween) {
    return Place(std::max(at, 0.0), std::move(tween));
}

bool SequenceTween::AppendInterval(double seconds) {
    if (!CanChange()) {
        return false;
    }
    lastStart_ = end_;
    end_ += std::max(seconds, 0.0);
    return true;
}

bool SequenceTween::AppendCallback(std::function<void()> callback) {
    return InsertCallback(end_, std::move(callback));
}

bool SequenceTween::InsertCallback(double at, std::function<void()> callback) {
    if (!CanChange()) {
        return false;
    }
    at = std::max(at, 0.0);
    Step step;
    step.start = at;
    step.callback = std::move(callback);
    // A callback has no length, yet one placed at 5 in a 2 s sequence extends it to 5.
    AddStep(std::move(step), at);
    return true;
}

bool SequenceTween::IsTweening(const void* target) const {
    if (!IsActive()) {
        return false;
    }
    if (Concerns(target)) {
        return true;
    }
    return std::any_of(steps_.begin(), steps_.end(), [&](const Step& step) {
        return step.tween && step.tween->IsTweening(target);
    });
}

int SequenceTween::KillTweensOf(const void* target, bool complete) {
    if (Status() != TweenStatus::Running) {
        return 0;
    }
    if (Concerns(target)) {
        Kill(complete);
        return 1;
    }
    int killed = 0;
    // A killed step stays in the list and end_ does not shrink; later PlayTo calls on it return at
    // once.
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        if (steps_[i].tween) {
            killed += steps_[i].tween->KillTweensOf(target, complete);
        }
    }
    return killed;
}

void SequenceTween::Apply(double time, float /*eased*/) {
    // Additions are refused once started, so the list stays as it is while it is walked.
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        Step& step = steps_[i];
        if (time + kTimeTolerance < step.start) {
            break;
        }
        if (step.tween) {
            step.tween->PlayTo(time - step.start);
        } else if (!step.fired) {
            // Set before the call, so a callback that calls Kill(true) on this sequence does not
            // run itself again.
            step.fired = true;
            step.callback();
        }
        if (Status() != TweenStatus::Running) {
            return;  // a step's callback ended the sequence
        }
    }
}

void SequenceTween::OnStopped(TweenStatus status) {
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        if (steps_[i].tween) {
            steps_[i].tween->Stop(status);
        }
    }
}

bool SequenceTween::CanChange() const {
    // HasStarted is true from the first step, even while the delay still runs.
    if (Status() != TweenStatus::Running || HasStarted()) {
        Log::Error("a tween sequence cannot change once it has started or ended");
        return false;
    }
    return true;
}

bool SequenceTween::Place(double at, std::shared_ptr<TweenCore> tween) {
    if (!CanChange()) {
        return false;
    }
    if (!tween || tween.get() == this) {
        Log::Error("a tween sequence cannot take an empty tween or itself");
        return false;
    }
    if (tween->Parent() || tween->HasStarted() || tween->Status() != TweenStatus::Running) {
        Log::Error(
            "a tween sequence takes only a new tween: this one is in a sequence, has started or "
            "has ended");
        return false;
    }
    // A sequence placed inside its own descendant would form a cycle of shared pointers and never
    // be freed.
    for (const SequenceTween* up = Parent(); up; up = up->Parent()) {
        if (up == tween.get()) {
            Log::Error("a tween sequence cannot take a sequence it belongs to");
            return false;
        }
    }
    // With a parent set, TweenManager drops the tween from its own list, so only this sequence
    // steps it.
    tween->parent_ = this;
    // Includes the delay: placed at 2 with a 0.5 s delay and a 1 s length, the tween ends at 3.5.
    const double end = at + tween->TotalDuration();
    Step step;
    step.start = at;
    step.tween = std::move(tween);
    AddStep(std::move(step), end);
    return true;
}

void SequenceTween::AddStep(Step step, double end) {
    lastStart_ = step.start;
    end_ = std::max(end_, end);
    // upper_bound lands after equal starts, which keeps steps that start together in the order
    // they were added.
    auto position = std::upper_bound(steps_.begin(), steps_.end(), step.start,
                                     [](double start, const Step& s) { return start < s.start; });
    steps_.insert(position, std::move(step));
}

}  // namespace Engine
