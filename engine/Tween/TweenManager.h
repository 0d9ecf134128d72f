#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

class Runtime;
class TweenCore;

// Steps every tween of one runtime, once per frame, in the frame's Tweens step (FramePhase),
// by the frame's clamped delta time (Clock::DeltaTime). A World makes its runtime's manager
// with the runtime (Of), which puts it into the Tweens step as the other systems join theirs;
// it lives as long as the runtime. Main thread only.
//
// Start: a tween counts time from the first Tweens step that begins after it is added. One
// made in an Update or an async flow is first advanced in that same frame, by the whole
// frame's delta; one made later in the frame (LateUpdate, drawing, or a callback of another
// tween during the Tweens step) is first advanced in the next frame.
//
// Order: tweens are stepped in the order they were added. A tween that ends is dropped at the
// end of the step. When the runtime ends, tweens still running end without touching their
// targets (OwnerDestroyed, or Killed for an owner outside the runtime's scenes).
class TweenManager {
public:
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of `runtime`, made and put into its frame's Tweens step by the first call
    // (the current runtime's becomes the current world's, see WorldParts).
    static TweenManager& Of(Runtime& runtime);
    // The current world's manager, which game code's tweens join; throws std::logic_error when
    // there is none.
    static TweenManager& Current();

    void Add(std::shared_ptr<TweenCore> tween);

    // Kills every tween whose target or owner is `target`, also steps inside sequences (the
    // sequence goes on without them); see TweenCore::Kill for `complete`. Returns how many.
    int KillTweensOf(const void* target, bool complete);
    // Whether a running or paused tween (or a sequence step) has `target` as target or owner.
    bool IsTweening(const void* target) const;
    // Tweens (sequences counting as one) not yet ended.
    std::size_t ActiveCount() const;

    // One frame's step [s]. Called in the frame's Tweens step; not re-entrant. An
    // exception from a tween's callback is logged as an error and kills that tween.
    void Step(float deltaTime);

private:
    TweenManager() = default;

    std::vector<std::shared_ptr<TweenCore>> tweens_;
    std::vector<std::shared_ptr<TweenCore>> added_;  // wait for the next step
    bool stepping_ = false;
};

}  // namespace Engine
