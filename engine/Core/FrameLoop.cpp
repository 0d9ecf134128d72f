/*
 * Runs frames one after another until a limit, a callback or a stop request ends the run. Each
 * pass checks the limits, calls beforeFrame, settles the frame's length and runs the frame. The
 * count and options are kept as members so that code inside a frame can ask whether it is the
 * last.
 */
#include "engine/Core/FrameLoop.h"

#include <chrono>
#include <thread>

#include "engine/Core/Runtime.h"

namespace Engine {

std::uint64_t FrameLoop::Run(const FrameLoopOptions& options,
                             const std::function<bool()>& beforeFrame) {
    using WallClock = std::chrono::steady_clock;
    // A stop requested before Run is dropped here.
    stop_ = false;
    options_ = options;
    frames_ = 0;
    WallClock::time_point last = WallClock::now();
    while (!stop_) {
        if (LimitReached(frames_)) {
            break;
        }
        if (beforeFrame && !beforeFrame()) {
            break;
        }
        double elapsed = options.stepOf ? options.stepOf(frames_) : options.fixedStep;
        if (!options.stepOf && options.fixedStep <= 0.0) {
            const int cap = runtime_.TargetFrameRate();
            // The first frame starts at once: nothing came before it to keep apart from.
            if (cap > 0 && frames_ > 0) {
                const auto budget = std::chrono::duration<double>(1.0 / cap);
                const auto due = last + std::chrono::duration_cast<WallClock::duration>(budget);
                std::this_thread::sleep_until(due);
            }
            // Read after the sleep, so the wait counts as part of this frame's time.
            const WallClock::time_point now = WallClock::now();
            elapsed = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        if (frame_) {
            // The frame runs first, so a RequestStop made inside it survives a true result.
            stop_ = !frame_(elapsed) || stop_;
        } else {
            runtime_.RunFrame(elapsed);
        }
        ++frames_;
    }
    return frames_;
}

bool FrameLoop::EndsAfterThisFrame() const {
    // frames_ grows only after the frame: with maxFrames 3, the third sees 2 + 1.
    return LimitReached(frames_ + 1);
}

bool FrameLoop::LimitReached(std::uint64_t framesRun) const {
    if (options_.maxFrames != 0 && framesRun >= options_.maxFrames) {
        return true;
    }
    // Small tolerance so that 0.5 s at a 1/60 step does not run one frame too many.
    return options_.maxSeconds > 0.0 && runtime_.GetClock().Time() >= options_.maxSeconds - 1e-9;
}

}  // namespace Engine
