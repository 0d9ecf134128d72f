#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/Core/WorldParts.h"
#include "engine/Render/Display.h"

namespace Engine {

class AssetStore;
class AudioDevice;
class Input;
class Renderer;
class Runtime;
class SceneLoader;
class SdlInputSource;
class TweenManager;

struct WorldOptions {
    // The assets folder: scenes, templates, data, images, sounds.
    std::filesystem::path assets;
    // The window or the headless picture; nullopt: neither display nor renderer, nothing is
    // drawn (tests, benchmarks of the simulation).
    std::optional<DisplayOptions> display;
    // No sound card: nothing is played (headless runs, tests).
    bool silent = false;
    // The frame-rate cap a real-time driver keeps to (0: none).
    int targetFrameRate = 0;
    // A scene asked for by build index that fails to load stops the world with that failure
    // (a game that cannot go on without it); off, the failure is only the loader's.
    bool loadFailureStops = true;
};

// A running game's parts in one object: the runtime, input, asset store, scene loader, tweens,
// audio, the UI's event step and its hit test, and with a display its renderer. It registers
// the engine's component families, and while it lives its parts are the ones the engine's
// static accessors answer with (WorldParts); the record it found comes back when it ends.
//
// It is driven one frame at a time by a driver outside it (the desktop's real-time loop, the
// headless fixed step, a browser's animation frames): Start loads the first scene, each Frame
// runs one frame and returns, Stop runs the quitting handlers. Nothing inside waits or loops
// over frames. One world at a time; main thread only.
class World {
public:
    // Throws std::runtime_error when the display cannot be made.
    explicit World(const WorldOptions& options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that lives now, or nullptr.
    static World* Current();

    // Every component family of the engine, registered once however often it is called.
    static void RegisterEngineComponents();

    // --- Driving ---------------------------------------------------------------------------
    // Loads the scene with this build index; false when it does not load, with Failure().
    bool Start(int buildIndex);
    // Hands the window's pending events to the input (and the display), once before a frame.
    // Returns false once the window asks to quit. Without a display: true, nothing to read.
    bool PumpEvents();
    // Runs one frame that took `elapsedSeconds`, unless the world has failed or was asked to
    // stop. An error that escapes the frame is its failure. Returns whether it goes on.
    bool Frame(double elapsedSeconds);
    // The quitting handlers run (the game writes what it has not saved), once; the scenes
    // still exist afterwards.
    void Stop();

    // Asks the driver to end after this frame; callable from inside a frame.
    void RequestStop() { stopRequested_ = true; }
    bool StopRequested() const { return stopRequested_; }
    // Records the failure that ends the run (the first one is kept) and asks to stop.
    void Fail(std::string message);
    const std::optional<std::string>& Failure() const { return failure_; }
    bool Running() const { return !stopRequested_ && !failure_; }

    // --- Parts -----------------------------------------------------------------------------
    Runtime& GetRuntime() const { return *runtime_; }
    Input& GetInput() const { return *input_; }
    AssetStore& Assets() const { return *assets_; }
    SceneLoader& Loader() const { return *loader_; }
    TweenManager& Tweens() const { return *tweens_; }
    AudioDevice& Audio() const { return *audio_; }
    Display* GetDisplay() const { return display_.get(); }
    Renderer* GetRenderer() const { return renderer_.get(); }

private:
    WorldParts previous_;  // the record found when the world was made
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<AssetStore> assets_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<SdlInputSource> sdlInput_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SceneLoader> loader_;
    TweenManager* tweens_ = nullptr;  // the runtime's Tweens step owns it
    std::optional<std::string> failure_;
    bool stopRequested_ = false;
    bool stopped_ = false;
};

}  // namespace Engine
