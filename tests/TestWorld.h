#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/TypeRegistry.h"
#include "engine/Input/Input.h"
#include "engine/Math/Vector2.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Scene/SceneLoader.h"
#include "engine/Services/Log.h"
#include "engine/World/World.h"
#include "tests/TempFolder.h"

namespace HotelTests {

// The game's own assets folder, as the program ships it.
inline const std::filesystem::path kShippedAssets = HOTEL_SOURCE_DIR "/assets";
// The tests' assets folder: the scene, template and skeleton files that tests load.
inline const std::filesystem::path kTestAssets = HOTEL_SOURCE_DIR "/tests/fixtures/world";

// A headless game world for tests and benchmarks: the program's World (runtime, scene loader,
// input wired to the UI's event system, tweens, a silent audio device) without a display, every
// component type of the engine and the game registered, and folders of its own. Nothing is
// drawn.
//
// Assets: the world reads its files from an assets folder of its own (a temporary folder) into
// which the folders of Options::assets are copied at construction, so that a test may add files
// (WriteFile, LoadSceneText) without touching the source tree. Paths are relative to it
// ("scenes/reception-desk.json").
//
// Frames: Step runs frames of the fixed step; StepUntil runs them until a condition holds and
// throws when its bound is hit first, which fails the test with the text given.
//
// Process-wide state that a world sets (the persistent-data folder, the random seed, the screen
// size, the publisher's SDK stand-in) is set at construction and put back at destruction. One
// world at a time. Main thread only.
class TestWorld {
public:
    // Set field by field or through the chained setters:
    // TestWorld world(TestWorld::Options().Step(0.125).Screen(200, 100));
    // (g++ 12 warns on designated initialisers that leave fields at their defaults.)
    struct Options {
        // Copied into the world's assets folder in order; a later file replaces an earlier one.
        std::vector<std::filesystem::path> assets{kTestAssets};
        // Frame time of Step [Units: s] [Limit: > 0].
        double step = 1.0 / 60.0;
        // The persistent-data folder (saves); empty: a fresh temporary folder.
        std::filesystem::path data;
        // Seed of the game's random numbers.
        std::uint64_t seed = 1;
        // Screen size [Units: pixels]; nullopt keeps the size set before.
        std::optional<std::pair<int, int>> screen;
        // Also print captured log lines to standard error.
        bool logToConsole = false;
        // Open the sound card (SDL's audio driver decides which); off, the world is silent.
        bool sound = false;

        Options& Assets(std::vector<std::filesystem::path> folders) {
            assets = std::move(folders);
            return *this;
        }
        Options& Step(double seconds) {
            step = seconds;
            return *this;
        }
        Options& Data(std::filesystem::path folder) {
            data = std::move(folder);
            return *this;
        }
        Options& Seed(std::uint64_t value) {
            seed = value;
            return *this;
        }
        Options& Screen(int width, int height) {
            screen.emplace(width, height);
            return *this;
        }
        Options& Sound(bool on) {
            sound = on;
            return *this;
        }
    };

    TestWorld();
    explicit TestWorld(Options options);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // --- Scenes: loaded additively, activated before these return ---------------------------
    // A scene file of the assets folder. Throws std::runtime_error with every load error.
    Engine::Scene& LoadScene(std::string_view path);
    // A scene written out as text first (as scenes/text-N.json), then loaded as a file.
    Engine::Scene& LoadSceneText(std::string_view text);
    // The scene of the assets folder's build list (build.json) with this index.
    Engine::Scene& LoadBuildIndex(int buildIndex);
    // The loader's own result, for tests of load errors; logs nothing beyond the loader.
    Engine::SceneLoader::Result TryLoadScene(std::string_view path);
    // Writes a file (a template, a skeleton, a scene) into the assets folder, making folders.
    void WriteFile(std::string_view path, std::string_view text);

    // --- Frames ------------------------------------------------------------------------------
    void Step(int frames = 1);
    // One frame of another length [Units: s].
    void StepFrame(double seconds);
    // Whole frames of the fixed step covering `seconds` (rounded to the nearest frame).
    void StepSeconds(double seconds);
    int FramesIn(double seconds) const;
    // Checks `condition` before each frame and steps until it holds, at most `maxFrames`
    // frames; returns the frames stepped. Throws std::runtime_error naming `what` when the
    // bound is hit with the condition still false.
    template <class Condition>
    int StepUntil(std::string_view what, int maxFrames, Condition condition) {
        if (std::optional<int> frames = TryStepUntil(maxFrames, condition)) {
            return *frames;
        }
        throw std::runtime_error("'" + std::string(what) + "' did not happen within " +
                                 std::to_string(maxFrames) + " frames (" +
                                 std::to_string(maxFrames * step_) + " s)");
    }
    // The same without failing: nullopt when the bound is hit.
    template <class Condition>
    std::optional<int> TryStepUntil(int maxFrames, Condition condition) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (condition()) {
                return frame;
            }
            Step();
        }
        return condition() ? std::optional<int>(maxFrames) : std::nullopt;
    }

    // --- Touches ------------------------------------------------------------------------------
    // A one-finger tap: down before the next frame, up before the frame after; steps both.
    // [Units: screen pixels, bottom-left origin]
    void Tap(Engine::Vector2 screenPoint);
    // A tap where the main camera shows the named object's position.
    void TapObject(std::string_view name);

    // --- Lookup: throws std::runtime_error naming what is missing ----------------------------
    Engine::GameObject& Object(std::string_view name) const;
    template <class T>
    T& Get(std::string_view name) const {
        T* component = Object(name).GetComponent<T>();
        if (!component) {
            throw std::runtime_error("object '" + std::string(name) + "' has no " +
                                     Engine::TypeName<T>());
        }
        return *component;
    }
    // The first object of type T in the loaded scenes.
    template <class T>
    T& First() const {
        T* component = world_->GetRuntime().FindFirstObjectOfType<T>();
        if (!component) {
            throw std::runtime_error("no " + Engine::TypeName<T>() + " in the loaded scenes");
        }
        return *component;
    }

    // --- Parts --------------------------------------------------------------------------------
    Engine::World& World() const { return *world_; }
    Engine::Runtime& Runtime() const { return world_->GetRuntime(); }
    // The queue for injected touches; its screen size is the screen's at construction.
    Engine::Input& Input() const { return world_->GetInput(); }
    Engine::AssetStore& Assets() const { return world_->Assets(); }
    Engine::SceneLoader& Loader() const { return world_->Loader(); }
    // Every line logged while the world lives.
    Engine::LogCapture& Log() const { return *log_; }
    const std::filesystem::path& AssetsFolder() const { return assetsFolder_.Path(); }
    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    double StepTime() const { return step_; }
    std::int64_t Frames() const { return frames_; }

private:
    Engine::Scene& Expect(Engine::SceneLoader::Result result, std::string_view what);

    double step_;
    std::int64_t frames_ = 0;
    int texts_ = 0;
    std::optional<std::pair<int, int>> oldScreen_;
    std::unique_ptr<Engine::LogCapture> log_;
    TempFolder assetsFolder_{"hotel-world"};
    std::optional<TempFolder> ownDataFolder_;
    std::filesystem::path dataFolder_;
    std::unique_ptr<Engine::World> world_;
};

}  // namespace HotelTests
