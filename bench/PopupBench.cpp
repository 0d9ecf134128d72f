#include <benchmark/benchmark.h>

#include <stdexcept>

#include "app/Demo/PopupDemo.h"
#include "engine/Core/Runtime.h"
#include "engine/Render/Renderer.h"
#include "engine/World/World.h"
#include "game/GameTypes.h"
#include "game/Utils/PopupBase.h"

namespace {

constexpr int kPopupDemoScene = 3;  // scenes/popup-demo.json in assets/build.json

// A whole headless frame of the popup demo (event system, skeleton button, canvas drawn by the
// software renderer at 540 x 960): popup hidden (0) or open (1). The difference is what the
// canvas adds with a popup open.
void BM_FrameWithPopup(benchmark::State& state) {
    RegisterGameTypes();
    Engine::TypeRegistry::Register<PopupDemo>();
    Engine::WorldOptions options;
    options.assets = HOTEL_SOURCE_DIR "/assets";
    options.display.emplace().headless = true;
    Engine::World world(options);
    if (!world.Start(kPopupDemoScene)) {
        state.SkipWithError("the popup demo scene does not load");
        return;
    }
    Engine::Runtime& runtime = world.GetRuntime();
    Engine::Renderer& renderer = *world.GetRenderer();
    auto* popup = runtime.FindFirstObjectOfType<Utils::PopupBase>();
    if (!popup) {
        state.SkipWithError("no popup in the demo scene");
        return;
    }
    constexpr double kStep = 1.0 / 60.0;
    if (state.range(0) == 1) {
        popup->Show();
    }
    for (int i = 0; i < 60; ++i) {  // past the fade, and every image loaded
        world.Frame(kStep);
    }
    for (auto _ : state) {
        world.Frame(kStep);
    }
    state.counters["canvasGraphics"] =
        static_cast<double>(renderer.LastFrameStats().canvasGraphics);
    state.counters["batches"] = static_cast<double>(renderer.LastFrameStats().geometryBatches);
}
BENCHMARK(BM_FrameWithPopup)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
