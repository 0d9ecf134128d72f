#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Tasks/Tasks.h"

namespace {

using Engine::Task;
using Engine::TaskScheduler;

Task<int> Child(int value) {
    co_return value + 1;
}

Task<void> AwaitChildren(benchmark::State& state) {
    int value = 0;
    for (auto _ : state) {
        value = co_await Child(value);
        benchmark::DoNotOptimize(value);
    }
}

// One synchronously completing child flow, created and awaited: the whole cost of calling a
// coroutine that never waits. Items = awaits.
void BM_SynchronousChildAwait(benchmark::State& state) {
    TaskScheduler scheduler;
    TaskScheduler::Scope scope(scheduler);
    Task<void> flow = AwaitChildren(state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SynchronousChildAwait);

Task<void> Tick(const bool& stop) {
    while (!stop) {
        co_await Engine::Delay(16);
    }
}

// N flows each waiting on a 16 ms delay, one frame of 16 ms per iteration: every flow is
// resumed once per frame and starts its next delay. Items = resumptions.
void BM_DelayResumption(benchmark::State& state) {
    TaskScheduler scheduler;
    TaskScheduler::Scope scope(scheduler);
    const auto count = static_cast<int>(state.range(0));
    bool stop = false;
    std::vector<Task<void>> flows;
    for (int i = 0; i < count; ++i) {
        flows.push_back(Tick(stop));
    }
    double now = 0.0;
    scheduler.RunFrame(now);
    for (auto _ : state) {
        now += 0.016;
        scheduler.RunFrame(now);
    }
    state.SetItemsProcessed(state.iterations() * count);
    stop = true;
    scheduler.RunFrame(now + 1.0);
}
BENCHMARK(BM_DelayResumption)->Arg(1)->Arg(1000);

}  // namespace
