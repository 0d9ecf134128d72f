/*
 * Measures how a frame's cost grows with the number of objects that have an Update.
 */
#include <benchmark/benchmark.h>

#include "engine/Core/Runtime.h"

namespace {

class Spinner : public Engine::Component {
public:
    float angle = 0.0f;

protected:
    void Update(float deltaTime) override { angle += deltaTime; }
};

// Per-frame cost of N objects with one Update each; items processed = callbacks.
void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    Engine::Runtime runtime;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        runtime.CreateObject("spinner").AddComponent<Spinner>();
    }
    // One frame runs untimed, so work done only in the first frame stays out of the figures.
    runtime.RunFrame(0.016);
    for (auto _ : state) {
        runtime.RunFrame(0.016);
    }
    // Ten timed frames of 1000 objects count as 10,000 items.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(1000)->Arg(10000);

}  // namespace
