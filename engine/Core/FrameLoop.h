#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace Engine {

class Runtime;

struct FrameLoopOptions {
    // Seconds per frame for a repeatable run that never sleeps; 0 runs in real time, kept
    // under the runtime's target frame rate.
    double fixedStep = 0.0;
    // Stop after this many frames (0: no limit).
    std::uint64_t maxFrames = 0;
    // Stop once the engine clock reaches this many seconds (0: no limit).
    double maxSeconds = 0.0;
    // When set, the time of each frame [s] by its number in the run (from 0), in place of
    // fixedStep: a replay's recorded frame times. Never sleeps.
    std::function<double(std::uint64_t frame)> stepOf;
};

// Drives a runtime frame after frame: the desktop's real-time loop, or the headless fixed
// step. It is a driver outside what it drives, which runs one frame per call and never loops:
// `frame` runs one frame of the given length and returns whether the game goes on (a World's
// Frame); without one the loop runs the runtime's frames itself.
class FrameLoop {
public:
    explicit FrameLoop(Runtime& runtime, std::function<bool(double)> frame = {})
        : runtime_(runtime), frame_(std::move(frame)) {}

    // `beforeFrame` runs first in every frame (a window pumps its events there) and ends the
    // loop by returning false. Returns the number of frames run.
    std::uint64_t Run(const FrameLoopOptions& options,
                      const std::function<bool()>& beforeFrame = {});

    // Ends the loop after the current frame; callable from inside a frame.
    void RequestStop() { stop_ = true; }

    // Inside a frame of Run (after the clock has advanced): whether the options' frame or time
    // limit ends the loop after this frame. A stop that beforeFrame or RequestStop asks for
    // later is not foreseen.
    bool EndsAfterThisFrame() const;

private:
    // Whether `framesRun` frames, with the clock where it is now, reach a limit.
    bool LimitReached(std::uint64_t framesRun) const;

    Runtime& runtime_;
    std::function<bool(double)> frame_;
    FrameLoopOptions options_;
    std::uint64_t frames_ = 0;  // frames finished in the current Run
    bool stop_ = false;
};

}  // namespace Engine
