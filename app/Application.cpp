#include "app/Application.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Demo/PopupDemo.h"
#include "app/Demo/TapRecolor.h"
#include "app/RunPart.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/InputScriptPlayer.h"
#include "engine/Platform/Vibration.h"
#include "engine/Render/Display.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneCheck.h"
#include "engine/Services/Log.h"
#include "engine/Services/Paths.h"
#include "engine/Services/StartupTimes.h"
#include "engine/World/World.h"
#include "game/GameTypes.h"

#ifndef HOTEL_ASSETS_DIR
#define HOTEL_ASSETS_DIR "assets"
#endif

using namespace Engine;

namespace {

// A headless run with no limit of its own stops after this many simulated seconds.
constexpr double kDefaultHeadlessSeconds = 10.0;
constexpr double kDefaultHeadlessStep = 1.0 / 60.0;
// The game's subfolder of the user's data folder, its window's title and its frame-rate cap.
constexpr const char* kDataFolderName = "hotel";
constexpr const char* kWindowTitle = "Hotel";
constexpr int kFrameRate = 120;

WorldOptions WorldOptionsOf(const CommandLine& line, const std::filesystem::path& assets) {
    WorldOptions options;
    options.assets = assets;
    DisplayOptions& display = options.display.emplace();
    display.headless = line.headless;
    display.title = kWindowTitle;
    display.width = line.width;
    display.height = line.height;
    display.dpi = static_cast<float>(line.dpi);
    options.silent = line.headless;  // a headless run never needs a sound card
    options.targetFrameRate = kFrameRate;
    return options;
}

// The driver: a headless run takes a fixed step and ends by itself; a window runs in real time
// until it is closed, unless the options give a step or an end.
FrameLoopOptions DriverOptionsOf(const CommandLine& line, bool headless) {
    FrameLoopOptions options;
    options.maxFrames = line.frames;
    options.maxSeconds = line.seconds;
    options.fixedStep = line.fixedDt;
    if (headless) {
        options.fixedStep = line.fixedDt > 0.0 ? line.fixedDt : kDefaultHeadlessStep;
        if (options.maxFrames == 0 && options.maxSeconds == 0.0) {
            options.maxSeconds = kDefaultHeadlessSeconds;
        }
    }
    return options;
}

// A scene the game cannot do without that fails to load, or an error that escapes a frame,
// ends the run at once: no quitting save (the game may be half set up) and exit 1, in a window
// after the player has seen the error.
int Failed(World& world) {
    std::fprintf(stderr, "hotel: %s\n", world.Failure()->c_str());
    world.GetDisplay()->ShowError(*world.Failure());
    return 1;
}

}  // namespace

Application::Application(CommandLine line) : line_(std::move(line)) {}

void Application::RegisterComponents() {
    World::RegisterEngineComponents();
    RegisterGameTypes();
    TypeRegistry::Register<TapRecolor>();
    TypeRegistry::Register<PopupDemo>();
}

std::filesystem::path Application::AssetsRoot() const {
    return line_.assetsDir ? std::filesystem::path(*line_.assetsDir)
                           : std::filesystem::path(HOTEL_ASSETS_DIR);
}

int Application::Check() {
    RegisterComponents();
    const auto root = AssetsRoot();
    const auto errors = SceneCheck::CheckAll(root);
    for (const auto& error : errors) {
        std::fprintf(stderr, "%s\n", error.ToString().c_str());
    }
    if (!errors.empty()) {
        std::fprintf(stderr, "%zu error(s) in %s\n", errors.size(), root.string().c_str());
        return 1;
    }
    std::printf("%s: every scene, template, data asset and skeleton loads\n",
                root.string().c_str());
    return 0;
}

int Application::Run() {
    Paths::SetDataFolderName(kDataFolderName);
    line_.Apply();
    RegisterComponents();
    std::unique_ptr<World> world;
    try {
        world = std::make_unique<World>(WorldOptionsOf(line_, AssetsRoot()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hotel: %s\n", e.what());
        return 1;
    }
    FrameLoop loop(world->GetRuntime(), [&](double elapsed) { return world->Frame(elapsed); });
    ProgramRun run{line_, *world, loop, 0, nullptr, {}};
    std::vector<std::unique_ptr<RunPart>> parts;
    try {
        parts = line_.MakeParts(run);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "hotel: %s\n", e.what());
        return 2;
    }
    const bool headless = world->GetDisplay()->IsHeadless();
    // A window looks for a device that vibrates and lets go of it when the run ends; a
    // headless run has nothing to shake.
    struct WindowVibration {
        explicit WindowVibration(bool probe) {
            if (probe) {
                Vibration::Probe();
            }
        }
        ~WindowVibration() { Vibration::Close(); }
        WindowVibration(const WindowVibration&) = delete;
        WindowVibration& operator=(const WindowVibration&) = delete;
    } vibration(!headless);
    if (headless) {  // nobody sees a headless picture but its screenshots
        world->GetRenderer()->DrawOnlyWhen([&] {
            return std::any_of(parts.begin(), parts.end(),
                               [](auto& p) { return p->NeedsDrawing(); });
        });
    }
    if (!world->Start(line_.scene)) {
        return Failed(*world);
    }
    StartupTimes::Mark("first scene loaded");
    for (auto& part : parts) {
        part->Started();
    }

    FrameLoopOptions driver = DriverOptionsOf(line_, headless);
    driver.stepOf = run.frameSteps;
    run.frames = loop.Run(driver, [&] { return world->PumpEvents(); });
    if (world->Failure()) {
        return Failed(*world);
    }
    bool written = true;
    for (auto& part : parts) {
        written = part->Finish() && written;
    }
    // Whatever the game has not saved yet is written now, while every scene still exists.
    world->Stop();
    for (auto& part : parts) {
        part->AfterQuit();
    }
    Log::Info("ran " + std::to_string(run.frames) + " frames, " +
              std::to_string(world->GetRuntime().GetClock().Time()) + " simulated seconds");
    return written ? 0 : 1;
}
