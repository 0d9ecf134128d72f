/*
 * Builds a game world over throwaway folders, drives it frame by frame and turns failures into
 * exceptions that fail the test. The constructor fills the assets folder and sets the process-wide
 * state before it creates the world, and the destructor ends the world before it resets that
 * state. The throwing scene loads pass through Expect, and stepping and taps come down to
 * StepFrame, so a failure the world reports surfaces in the frame where it happens.
 */
#include "tests/TestWorld.h"

#include <cmath>
#include <fstream>
#include <utility>

#include "engine/Platform/PublisherSdk.h"
#include "engine/Render/Screen.h"
#include "engine/Render/ScreenPoint.h"
#include "engine/Services/Paths.h"
#include "engine/Services/Random.h"
#include "game/GameTypes.h"

namespace HotelTests {

namespace fs = std::filesystem;

TestWorld::TestWorld() : TestWorld(Options{}) {}

TestWorld::TestWorld(Options options)
    : step_(options.step), log_(std::make_unique<Engine::LogCapture>(options.logToConsole)) {
    // Written as a negation so that NaN is rejected too; FramesIn later divides by this value.
    if (!(step_ > 0.0)) {
        throw std::invalid_argument("TestWorld: the step must be above 0");
    }
    // Without overwrite_existing, a file present in two of the folders would make the copy throw.
    for (const fs::path& folder : options.assets) {
        fs::copy(folder, assetsFolder_.Path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    if (options.data.empty()) {
        ownDataFolder_.emplace("hotel-world-data");
        dataFolder_ = ownDataFolder_->Path();
    } else {
        dataFolder_ = options.data;
    }
    if (options.screen) {
        // The old size is saved only when a new one is asked for, and its presence tells the
        // destructor to restore it.
        oldScreen_.emplace(Engine::Screen::Width(), Engine::Screen::Height());
        Engine::Screen::SetSize(options.screen->first, options.screen->second);
    }
    RegisterGameTypes();
    Engine::Paths::SetPersistentDataPath(dataFolder_);
    Engine::Random::Seed(options.seed);
    Engine::PublisherSdk::GetInstance().Reset();

    Engine::WorldOptions world;
    world.assets = assetsFolder_.Path();
    world.silent = !options.sound;
    // A test of a scene that does not load asks the loader what went wrong.
    world.loadFailureStops = false;
    world_ = std::make_unique<Engine::World>(world);
}

TestWorld::~TestWorld() {
    // Ending the world also finishes the writes still on their way to the data folder.
    world_.reset();
    // The path is cleared, not restored: unlike the screen size, its earlier value is not kept.
    Engine::Paths::SetPersistentDataPath({});
    Engine::PublisherSdk::SetFailOnInitialize(false);
    Engine::PublisherSdk::GetInstance().Reset();
    if (oldScreen_) {
        Engine::Screen::SetSize(oldScreen_->first, oldScreen_->second);
    }
}

Engine::Scene& TestWorld::LoadScene(std::string_view path) {
    return Expect(world_->Loader().LoadFile(path), path);
}

Engine::Scene& TestWorld::LoadSceneText(std::string_view text) {
    // The counter rises before the load, so a text that fails to load still uses up its number and
    // the next one gets a fresh file.
    const std::string path = "scenes/text-" + std::to_string(++texts_) + ".json";
    WriteFile(path, text);
    return LoadScene(path);
}

Engine::Scene& TestWorld::LoadBuildIndex(int buildIndex) {
    return Expect(world_->Loader().Load(buildIndex), "build index " + std::to_string(buildIndex));
}

Engine::SceneLoader::Result TestWorld::TryLoadScene(std::string_view path) {
    return world_->Loader().LoadFile(path);
}

void TestWorld::WriteFile(std::string_view path, std::string_view text) {
    const fs::path full = assetsFolder_.Path() / fs::path(path);
    fs::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out << text;
    // A failed open also leaves the stream in a failed state, so this one check covers it.
    if (!out) {
        throw std::runtime_error("TestWorld: cannot write " + full.string());
    }
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        StepFrame(step_);
    }
}

void TestWorld::StepFrame(double seconds) {
    world_->Frame(seconds);
    // Counted before the failure check, so Frames() includes the frame that failed.
    ++frames_;
    if (world_->Failure()) {
        throw std::runtime_error(*world_->Failure());
    }
}

void TestWorld::StepSeconds(double seconds) {
    Step(FramesIn(seconds));
}

int TestWorld::FramesIn(double seconds) const {
    // With a step of 0.25 s, 1.1 s is 4.4 steps and gives 4 frames; 0.1 s gives 0, so nothing
    // runs.
    return static_cast<int>(std::lround(seconds / step_));
}

void TestWorld::Tap(Engine::Vector2 screenPoint) {
    constexpr std::int64_t kFinger = 1;
    Input().FingerDown(kFinger, screenPoint);
    Step();
    Input().FingerUp(kFinger, screenPoint);
    Step();
}

void TestWorld::TapObject(std::string_view name) {
    // Looked up once, before the press, so the release lands on the same point even if the object
    // moves in between.
    const std::optional<Engine::Vector2> point = Engine::ScreenPoint::Of(Object(name));
    if (!point) {
        throw std::runtime_error("'" + std::string(name) +
                                 "' is not on the screen: no camera, or its canvas is not drawn");
    }
    Tap(*point);
}

Engine::GameObject& TestWorld::Object(std::string_view name) const {
    Engine::GameObject* object = Runtime().FindObject(name);
    if (!object) {
        throw std::runtime_error("no object '" + std::string(name) + "' in the loaded scenes");
    }
    return *object;
}

Engine::Scene& TestWorld::Expect(Engine::SceneLoader::Result result, std::string_view what) {
    if (result.scene) {
        return *result.scene;
    }
    std::string message = "the scene " + std::string(what) + " does not load:";
    for (const Engine::AssetError& error : result.errors) {
        message += "\n  " + error.ToString();
    }
    throw std::runtime_error(message);
}

}  // namespace HotelTests
