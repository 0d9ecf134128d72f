#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Tween/TweenCore.h"

namespace Engine {

// Tweens, intervals and callbacks on one timeline. Each step plays on the sequence's clock:
// a tween placed at time s is at (sequence time - s) on its own clock, so the time a frame
// carries past the end of one step is already inside the next one and nothing drifts.
// Within one frame the steps are played in the order of their start times (steps that start
// together: in the order added), each tween reading its start values when it begins, so a
// tween appended after another on the same property starts where that one ended.
//
// A sequence is built before its first step; later additions are refused with an error in the
// log. A step whose owner is destroyed ends on its own and the sequence goes on; when the
// sequence itself is killed or its owner destroyed, its unfinished steps end with the same
// status. A sequence's progress is linear: it has no ease of its own.
class SequenceTween final : public TweenCore {
public:
    SequenceTween(std::shared_ptr<LifeBlock> owner, const void* target);

    // Each returns false, logging why, when the sequence has started or ended, or when `tween`
    // is empty, this sequence, already in a sequence, started or ended. The tween's length is
    // read when it is placed: set its delay first.
    bool Append(std::shared_ptr<TweenCore> tween);             // after everything so far
    bool Join(std::shared_ptr<TweenCore> tween);               // with the last one placed
    bool Insert(double at, std::shared_ptr<TweenCore> tween);  // at `at` [s]
    bool AppendInterval(double seconds);                       // an empty stretch [s]
    bool AppendCallback(std::function<void()> callback);       // runs once when reached
    bool InsertCallback(double at, std::function<void()> callback);

    double Duration() const override { return end_; }
    bool IsTweening(const void* target) const override;
    int KillTweensOf(const void* target, bool complete) override;

protected:
    void Apply(double time, float eased) override;
    void OnStopped(TweenStatus status) override;

private:
    struct Step {
        double start = 0.0;  // [s] on the sequence's clock
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;  // set when `tween` is not
        bool fired = false;
    };

    bool CanChange() const;
    bool Place(double at, std::shared_ptr<TweenCore> tween);
    void AddStep(Step step, double end);

    std::vector<Step> steps_;  // by start time, stable
    double end_ = 0.0;         // [s]
    double lastStart_ = 0.0;   // [s] of the last thing placed, for Join
};

}  // namespace Engine
