/*
 * Runs the start-up sequence as one coroutine, started by Start and resumed after each wait. The
 * player record comes first because the image preparation picks the hotel by its level. The images
 * are requested before the fixed delay, so that the rasterising can use that time. An exception
 * from any step skips all the steps after it.
 */
#include "game/Core/Startup.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Platform/PublisherSdk.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Scene/SceneImages.h"
#include "engine/Scene/SceneLoader.h"
#include "engine/Services/StartupTimes.h"
#include "engine/Tasks/Waits.h"
#include "engine/Tween/Tweens.h"

namespace Core {
namespace {

constexpr int kDelayBeforeGameSceneMs = 1000;
constexpr float kSplashFadeSeconds = 0.4f;
// The game scene's component whose level list names one hotel object per level.
constexpr std::string_view kGameType = "Gameplay::Game";
constexpr std::string_view kLevelsField = "_levels";

}  // namespace

void Startup::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("_gamePlayState", _gamePlayState);
    visitor("_mainLevelIndex", _mainLevelIndex);
    visitor("_splashScreen", _splashScreen);
}

void Startup::Start() {
    RunAsync();
}

Engine::Task<void> Startup::RunAsync() {
    co_await _gamePlayState->InitializeAsync();
    Engine::StartupTimes::Mark("player record loaded");
    InitSDK();
    PrepareGameImages();
    Engine::StartupTimes::Mark("SDK started; the designed wait begins");
    co_await Engine::Delay(kDelayBeforeGameSceneMs);
    Engine::StartupTimes::Mark("the designed wait is over; the game scene loads");

    Engine::Task<Engine::Scene*> load =
        Engine::SceneLoader::Current().LoadSceneAsync(_mainLevelIndex);
    // Named locals, not temporaries inside co_await: g++ 12 mishandles those.
    std::function<bool()> loaded = [load] { return load.IsCompleted(); };
    // The lambda holds its own copy of the task, so `load` can still be moved into the second
    // co_await. This first wait only watches for completion; the second rethrows a failure.
    Engine::Task<void> waitForLoad = Engine::WaitUntil(std::move(loaded));
    co_await std::move(waitForLoad);
    co_await std::move(load);  // a scene that failed to load ends the sequence here

    Engine::Runtime& runtime = Engine::Runtime::Current();
    // This 1 is a place among the runtime's scenes, after the start-up scene, whereas
    // _mainLevelIndex is looked up in the build list.
    runtime.SetActiveScene(runtime.SceneAt(1));
    Engine::Tweens::Fade(*_splashScreen, 0.0f, kSplashFadeSeconds);
    // Input is released at once, not when the fade ends, so the splash does not hold back the game
    // for those 0.4 seconds.
    _splashScreen->SetInteractable(false);
    _splashScreen->SetBlocksRaycasts(false);
}

void Startup::PrepareGameImages() const {
    Engine::Renderer* renderer = Engine::Renderer::Current();
    if (!renderer || renderer->WaitsForImages() || !Engine::AssetStore::HasCurrent()) {
        return;  // a picture that waits for its images takes them when it is drawn
    }
    const std::string* scene =
        Engine::SceneLoader::Current().GetBuildList().ScenePath(_mainLevelIndex);
    if (!scene) {
        return;  // loading it reports why
    }
    Engine::AssetStore& assets = Engine::AssetStore::Current();
    const std::vector<std::string> hotels =
        Engine::SceneImages::Refs(assets, *scene, kGameType, kLevelsField);
    // Collects the hotels to leave out. With hotels A, B, C and Level 5, the level is clamped to
    // 2, C is erased and A and B remain. Because this is a set, a hotel listed for several levels
    // is kept out of it entirely when the player's level uses it.
    std::set<std::string> others(hotels.begin(), hotels.end());
    // An empty list would make `last` -1, and std::clamp needs its upper bound no lower than 0.
    // `others` then stays empty and no image is left out.
    if (!hotels.empty()) {
        const int32_t last = static_cast<int32_t>(hotels.size()) - 1;
        const int32_t level = std::clamp(_gamePlayState->UserState().Level, 0, last);
        others.erase(hotels[static_cast<std::size_t>(level)]);
    }
    renderer->PrepareImages(Engine::SceneImages::Of(assets, *scene, others));
}

void Startup::InitSDK() {
    try {
        // Subscribed before Initialize, so a ready event raised during that call is not missed.
        Engine::PublisherSdk::GetInstance().OnReady.Add(this, &Startup::OnCorvaltReady);
        Engine::PublisherSdk::GetInstance().Initialize();
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
        // Rethrown after printing, which ends RunAsync before the game scene is loaded.
        throw;
    }
}

void Startup::OnCorvaltReady() {}

}  // namespace Core
