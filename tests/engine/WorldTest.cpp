#include "engine/World/World.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/Audio/AudioDevice.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Scene/SceneLoader.h"
#include "engine/Services/Log.h"
#include "engine/Tween/TweenManager.h"
#include "tests/TempFolder.h"

namespace {

using Engine::World;
using Engine::WorldOptions;

WorldOptions Silent(const std::filesystem::path& assets) {
    WorldOptions options;
    options.assets = assets;
    options.silent = true;
    return options;
}

// What game code reaches through the static accessors is the world's, over what was current
// before it, and what was current comes back when it ends.
TEST(World, ItsPartsAreTheCurrentOnesWhileItLives) {
    Engine::LogCapture quiet;
    TempFolder assets;
    Engine::Runtime older;
    Engine::Input olderInput(older);
    {
        World world(Silent(assets.Path()));
        EXPECT_EQ(World::Current(), &world);
        EXPECT_EQ(&Engine::Runtime::Current(), &world.GetRuntime());
        EXPECT_EQ(Engine::Input::Current(), &world.GetInput());
        EXPECT_EQ(&Engine::AssetStore::Current(), &world.Assets());
        EXPECT_EQ(&Engine::SceneLoader::Current(), &world.Loader());
        EXPECT_EQ(Engine::AudioDevice::Current(), &world.Audio());
        EXPECT_EQ(&Engine::TweenManager::Current(), &world.Tweens());
        EXPECT_EQ(Engine::Display::Current(), nullptr);
        EXPECT_EQ(world.GetRenderer(), nullptr);
    }
    EXPECT_EQ(World::Current(), nullptr);
    EXPECT_EQ(&Engine::Runtime::Current(), &older);
    EXPECT_EQ(Engine::Input::Current(), &olderInput);
    EXPECT_FALSE(Engine::AssetStore::HasCurrent());
    EXPECT_THROW(Engine::TweenManager::Current(), std::logic_error);
}

// An error that escapes a frame is the world's failure: the driver stops after that frame and
// no frame runs after it.
TEST(World, AFrameThatThrowsStopsTheDriverWithItsError) {
    Engine::LogCapture quiet;
    TempFolder assets;
    World world(Silent(assets.Path()));
    Engine::Runtime& runtime = world.GetRuntime();
    runtime.AddSystem(Engine::FramePhase::AfterRender, [&](float) {
        if (runtime.GetClock().FrameCount() == 3) {
            throw std::runtime_error("the boiler burst");
        }
    });
    Engine::FrameLoop loop(runtime, [&](double elapsed) { return world.Frame(elapsed); });
    Engine::FrameLoopOptions options;
    options.fixedStep = 0.1;
    options.maxFrames = 10;
    EXPECT_EQ(loop.Run(options), 3u);
    ASSERT_TRUE(world.Failure());
    EXPECT_EQ(*world.Failure(), "the game cannot go on: the boiler burst");
    EXPECT_FALSE(world.Frame(0.1));
    EXPECT_EQ(runtime.GetClock().FrameCount(), 3u);
}

// A first scene that does not load fails the start with the loader's reason; a world that is
// told a failed load is not its end keeps going on its other frames.
TEST(World, AFirstSceneThatDoesNotLoadIsItsFailure) {
    Engine::LogCapture quiet;
    TempFolder assets;
    for (const bool stops : {true, false}) {
        SCOPED_TRACE(stops ? "load failures stop it" : "load failures do not stop it");
        WorldOptions options = Silent(assets.Path());
        options.loadFailureStops = stops;
        World world(options);
        EXPECT_FALSE(world.Start(0));
        ASSERT_TRUE(world.Failure());
        EXPECT_NE(world.Failure()->find("build index 0"), std::string::npos) << *world.Failure();
        EXPECT_FALSE(world.Frame(0.1));
    }
}

TEST(World, StopRunsTheQuittingHandlersOnce) {
    Engine::LogCapture quiet;
    TempFolder assets;
    World world(Silent(assets.Path()));
    int quits = 0;
    world.GetRuntime().ApplicationQuitting.Add([&] { ++quits; });
    world.Stop();
    world.Stop();
    EXPECT_EQ(quits, 1);
}

}  // namespace
