#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <vector>

namespace HotelBench {

// The wall time of each timed frame, for the figures a player feels: the mean, the 99th
// percentile and the worst frame, reported as benchmark counters in milliseconds.
class FrameTimes {
public:
    // Times one call of `frame`.
    template <class Frame>
    void Time(Frame&& frame) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        milliseconds_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }

    void Report(benchmark::State& state) const {
        if (milliseconds_.empty()) {
            return;
        }
        std::vector<double> sorted = milliseconds_;
        std::sort(sorted.begin(), sorted.end());
        // The nearest-rank percentile: the frame that 99 % of the frames are no slower than.
        const std::size_t rank =
            static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
        state.counters["frames"] = static_cast<double>(sorted.size());
        state.counters["meanFrameMs"] =
            std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
        state.counters["p99FrameMs"] = sorted[std::max<std::size_t>(rank, 1) - 1];
        state.counters["maxFrameMs"] = sorted.back();
    }

private:
    std::vector<double> milliseconds_;
};

}  // namespace HotelBench
