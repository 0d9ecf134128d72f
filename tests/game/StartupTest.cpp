#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Core/Runtime.h"
#include "engine/Platform/PublisherSdk.h"
#include "engine/Render/Camera.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Services/Log.h"
#include "game/Core/State/GamePlayState.h"
#include "tests/TestWorld.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// The shipped start-up scene, run frame by frame under a fixed step with a fresh data folder.
class StartupTest : public ::testing::Test {
protected:
    // Loads the start-up scene (build index 0) and returns its splash screen.
    Engine::CanvasGroup& LoadStartup() {
        world_.LoadBuildIndex(0);
        return world_.Get<Engine::CanvasGroup>("Splash");
    }

    Engine::Scene* GameScene() const { return runtime_.FindScene(1); }

    // Runs frames until `done` or `limit` frames; returns the frames run.
    template <class Done>
    int RunUntil(Done done, int limit = 600) {
        return world_.TryStepUntil(limit, done).value_or(limit);
    }

    HotelTests::TestWorld world_{
        HotelTests::TestWorld::Options().Assets({HotelTests::kShippedAssets}).Step(kStep)};
    Engine::Runtime& runtime_ = world_.Runtime();
};

}  // namespace

TEST_F(StartupTest, LoadsTheRecordThenTheGameSceneThenFadesTheSplash) {
    Engine::CanvasGroup& splash = LoadStartup();
    Engine::Scene& startup = *runtime_.ActiveScene();
    auto* state = runtime_.FindFirstObjectOfType<Core::State::GamePlayState>();
    ASSERT_NE(state, nullptr);

    // The game scene becomes active only once its load has finished, never while loading.
    bool activeWhileLoading = false;
    RunUntil([&] {
        Engine::Scene* game = GameScene();
        if (game && !game->IsLoaded() && runtime_.ActiveScene() == game) {
            activeWhileLoading = true;
        }
        return runtime_.ActiveScene() != &startup;
    });
    ASSERT_NE(GameScene(), nullptr);
    EXPECT_FALSE(activeWhileLoading);
    EXPECT_EQ(runtime_.ActiveScene(), GameScene());
    EXPECT_TRUE(GameScene()->IsLoaded());
    EXPECT_EQ(runtime_.TargetFrameRate(), 120);
    // A fresh record was loaded before the game scene ran (no save file existed).
    EXPECT_EQ(state->UserState().Money, 60);
    EXPECT_GE(runtime_.GetClock().Time(), 1.0);  // the one-second wait

    // At once: the splash passes touches through while it still fades.
    EXPECT_FALSE(splash.Interactable());
    EXPECT_FALSE(splash.BlocksRaycasts());
    EXPECT_GT(splash.Alpha(), 0.9f);
    const double fadeStart = runtime_.GetClock().Time();
    RunUntil([&] { return runtime_.GetClock().Time() - fadeStart >= 0.2 - 1e-6; });
    EXPECT_GT(splash.Alpha(), 0.0f);
    EXPECT_LT(splash.Alpha(), 0.5f);  // out-quadratic: three quarters gone at half time
    RunUntil([&] { return runtime_.GetClock().Time() - fadeStart >= 0.4 - 1e-6; });
    EXPECT_FLOAT_EQ(splash.Alpha(), 0.0f);
    EXPECT_TRUE(splash.GetGameObject().ActiveInHierarchy());  // faded, never hidden
}

// Both scenes carry a camera marked as the main one; the game scene's outranks the splash's.
TEST_F(StartupTest, TheGameSceneCameraTakesOverFromTheSplashCamera) {
    LoadStartup();
    Engine::Camera* splashCamera =
        runtime_.FindObject("Splash Camera")->GetComponent<Engine::Camera>();
    ASSERT_NE(splashCamera, nullptr);
    EXPECT_EQ(Engine::Camera::Main(), splashCamera);
    Engine::Scene& startup = *runtime_.ActiveScene();
    RunUntil([&] { return runtime_.ActiveScene() != &startup; });
    ASSERT_NE(GameScene(), nullptr);
    EXPECT_FALSE(static_cast<Engine::Component*>(splashCamera)->Enabled());
    Engine::Camera* main = Engine::Camera::Main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetGameObject().GetScene(), GameScene());
}

TEST_F(StartupTest, AnSdkFailureStopsTheSequenceWithTheSplashShown) {
    Engine::PublisherSdk::SetFailOnInitialize(true);
    Engine::LogCapture log;
    testing::internal::CaptureStdout();
    Engine::CanvasGroup& splash = LoadStartup();
    RunUntil([] { return false; }, 180);  // three seconds
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(GameScene(), nullptr);
    EXPECT_FLOAT_EQ(splash.Alpha(), 1.0f);
    EXPECT_TRUE(splash.BlocksRaycasts());
    EXPECT_NE(printed.find("publisher SDK: initialisation failed"), std::string::npos);
    // The failed flow reaches the log, naming the failure.
    bool logged = false;
    for (const auto& text : log.Texts(Engine::LogLevel::Error)) {
        logged = logged || text.find("publisher SDK: initialisation failed") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST_F(StartupTest, TheSdkReportsReadyOnALaterFrame) {
    LoadStartup();
    Engine::PublisherSdk& sdk = Engine::PublisherSdk::GetInstance();
    RunUntil([&] { return sdk.IsInitializing() || sdk.IsReady(); });
    ASSERT_TRUE(sdk.IsInitializing());
    world_.Step();
    EXPECT_TRUE(sdk.IsReady());
}
