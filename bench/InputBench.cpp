#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"

namespace {

// N taps of N fingers queued at once (a script's taps all at one time), played to the end:
// the downs in one frame, the ups in the next. The time per tap must not grow with N.
void BM_QueuedTaps(benchmark::State& state) {
    const auto taps = static_cast<std::int64_t>(state.range(0));
    for (auto _ : state) {
        Engine::Runtime runtime;
        Engine::Input input(runtime);
        for (std::int64_t finger = 0; finger < taps; ++finger) {
            const Engine::Vector2 at{static_cast<float>(finger % 500), 100.0f};
            input.FingerDown(finger, at);
            input.FingerUp(finger, at);
        }
        for (int frame = 0; frame < 3; ++frame) {
            runtime.RunFrame(0.016);
        }
        benchmark::DoNotOptimize(Engine::Input::TouchCount());
    }
    state.SetItemsProcessed(state.iterations() * taps);
    state.SetComplexityN(taps);
}
BENCHMARK(BM_QueuedTaps)->RangeMultiplier(4)->Range(2000, 32000)->Complexity();

}  // namespace
