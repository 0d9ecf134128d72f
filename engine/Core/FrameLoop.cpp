#include "engine/Core/FrameLoop.h"

#include <chrono>
#include <thread>

#include "engine/Core/Runtime.h"

namespace Engine {

std::uint64_t FrameLoop::Run(const FrameLoopOptions& options,
                             const std::function<bool()>& beforeFrame) {
    using WallClock = std::chrono::steady_clock;
    stop_ = false;
    std::uint64_t frames = 0;
    WallClock::time_point last = WallClock::now();
    while (!stop_) {
        if (options.maxFrames != 0 && frames >= options.maxFrames) {
            break;
        }
        // Small tolerance so that 0.5 s at a 1/60 step does not run one frame too many.
        if (options.maxSeconds > 0.0 && runtime_.GetClock().Time() >= options.maxSeconds - 1e-9) {
            break;
        }
        if (beforeFrame && !beforeFrame()) {
            break;
        }
        double elapsed = options.fixedStep;
        if (options.fixedStep <= 0.0) {
            const int cap = runtime_.TargetFrameRate();
            if (cap > 0) {
                const auto budget = std::chrono::duration<double>(1.0 / cap);
                const auto due = last + std::chrono::duration_cast<WallClock::duration>(budget);
                std::this_thread::sleep_until(due);
            }
            const WallClock::time_point now = WallClock::now();
            elapsed = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        runtime_.RunFrame(elapsed);
        ++frames;
    }
    return frames;
}

}  // namespace Engine
