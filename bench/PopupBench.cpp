#include <benchmark/benchmark.h>

#include <stdexcept>

#include "app/Demo/PopupDemo.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"
#include "engine/Render/Display.h"
#include "engine/Render/RenderComponents.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Scene/SceneLoader.h"
#include "engine/Skeleton/SkeletonComponents.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/UiComponents.h"
#include "game/GameTypes.h"
#include "game/Utils/PopupBase.h"

namespace {

constexpr int kPopupDemoScene = 3;  // scenes/popup-demo.json in assets/build.json

// A whole headless frame of the popup demo (event system, skeleton button, canvas drawn by the
// software renderer at 540 x 960): popup hidden (0) or open (1). The difference is what the
// canvas adds with a popup open.
void BM_FrameWithPopup(benchmark::State& state) {
    RegisterGameTypes();
    Engine::RegisterRenderComponents();
    Engine::RegisterSkeletonComponents();
    Engine::RegisterUiComponents();
    Engine::TypeRegistry::Register<PopupDemo>();
    Engine::Runtime runtime;
    Engine::DisplayOptions options;
    options.headless = true;
    Engine::Display display(options);
    Engine::AssetStore assets(HOTEL_SOURCE_DIR "/assets");
    Engine::Input input(runtime);
    runtime.AddSystem(Engine::FramePhase::UiEvents,
                      [](float) { Engine::EventSystem::ProcessFrame(); });
    Engine::Renderer renderer(runtime, display, assets.Root());
    Engine::SceneLoader loader(runtime, assets);
    if (!loader.Load(kPopupDemoScene).scene) {
        state.SkipWithError("the popup demo scene does not load");
        return;
    }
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
        runtime.RunFrame(kStep);
    }
    for (auto _ : state) {
        runtime.RunFrame(kStep);
    }
    state.counters["canvasGraphics"] =
        static_cast<double>(renderer.LastFrameStats().canvasGraphics);
    state.counters["batches"] = static_cast<double>(renderer.LastFrameStats().geometryBatches);
}
BENCHMARK(BM_FrameWithPopup)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
