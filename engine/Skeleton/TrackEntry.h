#pragma once

#include <string>

#include "engine/Events/Event.h"
#include "engine/Tasks/Task.h"
#include "engine/Tasks/TaskCompletionSource.h"

namespace Engine {

class Animation;
class AnimationState;

// One animation playing on one track of an AnimationState, handed out as a shared handle
// (std::shared_ptr<TrackEntry>) that stays valid after the entry stops playing.
//
// Completion: `Complete` is raised from AnimationState::Update each time the track time
// reaches the animation's end: once for a once-only entry (it then holds its last pose and
// stays current until replaced), and at every loop end for a looping one, once per end
// crossed. AwaitComplete() completes (RanToCompletion) with the once-only end; it never
// completes for a loop while the loop plays. An entry that stops before its awaiter completed
// (replaced by SetAnimation or SetEmptyAnimation, its track cleared, or its AnimationState
// destroyed) completes it as Canceled: awaiting it throws TaskCanceledError, and Interrupted()
// turns true. `Complete` is never raised for an interrupted entry.
class TrackEntry {
public:
    // The animation "<empty>" that SetEmptyAnimation plays.
    static constexpr const char* kEmptyName = "<empty>";

    TrackEntry(const Animation* animation, int track, bool loop);
    ~TrackEntry();
    TrackEntry(const TrackEntry&) = delete;
    TrackEntry& operator=(const TrackEntry&) = delete;

    // nullptr for the empty animation.
    const Animation* GetAnimation() const { return animation_; }
    const std::string& AnimationName() const;
    // The animation's length [s]; 0 for the empty animation.
    float AnimationEnd() const;
    int TrackIndex() const { return track_; }
    bool Loop() const { return loop_; }

    // Time since the entry started, scaled by the state's time scale [s]; it keeps counting
    // past the end (a loop's pose wraps, a once-only pose holds the last frame).
    float TrackTime() const { return trackTime_; }
    // Moving time to or past the end completes at the next Update.
    void SetTrackTime(float seconds) { trackTime_ = seconds < 0.0f ? 0.0f : seconds; }
    // The time the animation is posed at [s, 0..AnimationEnd()].
    float AnimationTime() const;

    Event<> Complete;
    Task<void> AwaitComplete() const { return completion_.Task(); }
    // The once-only end was reached.
    bool IsComplete() const { return completed_; }
    // Stopped before the once-only end (see above).
    bool Interrupted() const { return interrupted_; }

private:
    friend class AnimationState;
    // Advances and raises `Complete` as the ends pass.
    void Advance(float seconds);
    void Interrupt();

    const Animation* animation_;
    float end_;  // the animation's length, kept at hand for every update
    int track_;
    bool loop_;
    float trackTime_ = 0.0f;
    bool completed_ = false;
    bool interrupted_ = false;
    bool updated_ = false;  // had its first Advance
    TaskCompletionSource<void> completion_;
};

}  // namespace Engine
