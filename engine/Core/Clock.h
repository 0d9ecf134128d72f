#pragma once

#include <cstdint>

namespace Engine {

// The engine clock that every wait counts (delays, tweens, timers), never the wall clock.
class Clock {
public:
    // A stall or a return from the background never hands game code more than this [s].
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

    // Elapsed time of the current frame, clamped to kMaxDeltaTime [s].
    float DeltaTime() const { return deltaTime_; }
    // The clamped time of the current frame as added to Time() [s]: handed to Advance again
    // (a replay), it adds the same.
    double Step() const { return step_; }
    // Sum of the clamped frame times since start [s].
    double Time() const { return time_; }
    // Frames started so far; 1 during the first frame.
    std::uint64_t FrameCount() const { return frameCount_; }

    // Starts a frame that took `elapsedSeconds` (negative counts as 0).
    void Advance(double elapsedSeconds) {
        double clamped = elapsedSeconds < 0.0 ? 0.0 : elapsedSeconds;
        if (clamped > kMaxDeltaTime) {
            clamped = kMaxDeltaTime;
        }
        deltaTime_ = static_cast<float>(clamped);
        step_ = clamped;
        time_ += clamped;
        ++frameCount_;
    }

private:
    float deltaTime_ = 0.0f;
    double step_ = 0.0;
    double time_ = 0.0;
    std::uint64_t frameCount_ = 0;
};

}  // namespace Engine
