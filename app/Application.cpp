#include "app/Application.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Bot/Bot.h"
#include "app/Demo/PopupDemo.h"
#include "app/Demo/TapRecolor.h"
#include "engine/Animation/AnimationComponents.h"
#include "engine/Audio/AudioComponents.h"
#include "engine/Audio/AudioDevice.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"
#include "engine/Input/InputScript.h"
#include "engine/Input/InputScriptPlayer.h"
#include "engine/Input/SdlInputSource.h"
#include "engine/Navigation/NavigationComponents.h"
#include "engine/Path/PathComponents.h"
#include "engine/Physics/PhysicsComponents.h"
#include "engine/Platform/PublisherSdk.h"
#include "engine/Render/Camera.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Render/Display.h"
#include "engine/Render/RenderComponents.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Scene/SceneCheck.h"
#include "engine/Scene/SceneLoader.h"
#include "engine/Services/Log.h"
#include "engine/Services/Paths.h"
#include "engine/Services/Random.h"
#include "engine/Services/StartupTimes.h"
#include "engine/Services/TextFile.h"
#include "engine/Skeleton/SkeletonComponents.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/UiComponents.h"
#include "game/GameTypes.h"
#include "game/Gameplay/StateDump.h"

#include <nlohmann/json.hpp>

#ifndef HOTEL_ASSETS_DIR
#define HOTEL_ASSETS_DIR "assets"
#endif

using namespace Engine;

namespace {

// A headless run with no limit of its own stops after this many simulated seconds.
constexpr double kDefaultHeadlessSeconds = 10.0;
constexpr double kDefaultHeadlessStep = 1.0 / 60.0;
// The game's subfolder of the user's data folder, and its window's title.
constexpr const char* kDataFolderName = "hotel";
constexpr const char* kWindowTitle = "Hotel";

// Numbered screenshots at a fixed interval of simulated time.
class ScreenshotSeries {
public:
    ScreenshotSeries(Display& display, std::filesystem::path folder, double interval)
        : display_(display), folder_(std::move(folder)), interval_(interval) {
        std::error_code error;
        std::filesystem::create_directories(folder_, error);
        if (error) {
            Log::Error("cannot create the screenshot folder " + folder_.string() + ": " +
                       error.message());
        }
    }

    // Whether the frame at this simulated time is one to save.
    bool Due(double time) const { return time + 1e-9 >= next_; }

    void AfterRender(double time) {
        if (!Due(time)) {
            return;
        }
        char name[32];
        std::snprintf(name, sizeof name, "frame-%04d.png", count_++);
        Take(display_, folder_ / name);
        next_ += interval_;
    }

    static void Take(Display& display, const std::filesystem::path& path) {
        if (display.IsHeadless()) {
            display.SaveScreenshot(path);
        } else {
            display.RequestScreenshot(path);
        }
    }

private:
    Display& display_;
    std::filesystem::path folder_;
    double interval_;
    double next_ = 0.0;
    int count_ = 0;
};

// With --startup-times: marks the first frame drawn, then the frame that first draws another
// scene made active (the game scene, after the start-up scene's wait) and the end of the frame
// after it, the first in which that scene's own components have run.
class StartupWatch {
public:
    explicit StartupWatch(Runtime& runtime) : runtime_(runtime), first_(runtime.ActiveScene()) {}

    void AfterRender() {
        ++frame_;
        const Scene* active = runtime_.ActiveScene();
        if (frame_ == 1) {
            StartupTimes::Mark("first frame drawn");
        }
        if (changedAt_ == 0 && active != first_ && active) {
            changedAt_ = frame_;
            StartupTimes::Mark("frame " + std::to_string(frame_) + ": scene '" + active->Name() +
                               "' active and drawn");
        } else if (changedAt_ != 0 && frame_ == changedAt_ + 1) {
            StartupTimes::Finish("frame " + std::to_string(frame_) + ": scene '" +
                                 (active ? active->Name() : std::string()) +
                                 "' ran its first frame");
        }
    }

private:
    Runtime& runtime_;
    const Scene* first_;
    std::uint64_t frame_ = 0;
    std::uint64_t changedAt_ = 0;
};

// With --frame-times: the drawing statistics of every frame drawn from a simulated second on,
// logged at the end of the run as one line (median, 90th percentile and maximum drawing time,
// the frames per second over that span, and per frame the draw calls, the overdraw of the
// quads and their blended and textured shares).
class FrameTimes {
public:
    FrameTimes(Runtime& runtime, Renderer& renderer, double from)
        : runtime_(runtime), renderer_(renderer), from_(from) {}

    void AfterRender(const Display& display) {
        if (renderer_.LastDrawnFrame() != runtime_.GetClock().FrameCount() ||
            runtime_.GetClock().Time() < from_) {
            return;
        }
        if (draws_.empty()) {
            first_ = std::chrono::steady_clock::now();
        }
        last_ = std::chrono::steady_clock::now();
        const Renderer::FrameStats& stats = renderer_.LastFrameStats();
        const double area = static_cast<double>(display.Width()) * display.Height();
        draws_.push_back(stats.drawMilliseconds);
        submits_.push_back(stats.submitMilliseconds);
        batches_ += stats.geometryBatches;
        covered_ += stats.coveredPixels / area;
        blended_ += stats.blendedPixels / area;
        textured_ += stats.texturedPixels / area;
    }

    void Report() {
        if (draws_.empty()) {
            Log::Info("frame times: no frame was drawn from " + std::to_string(from_) + " s on");
            return;
        }
        const std::size_t n = draws_.size();
        std::sort(draws_.begin(), draws_.end());
        std::sort(submits_.begin(), submits_.end());
        const double span = std::chrono::duration<double>(last_ - first_).count();
        char line[400];
        std::snprintf(line, sizeof line,
                      "frame times: %zu frames drawn from %.1f s on: drawing median %.2f ms, "
                      "p90 %.2f ms, max %.2f ms (up to presenting: median %.2f ms); %.1f frames "
                      "per second; per frame %.1f draw calls, quads over %.2f times the picture "
                      "(%.2f blended, %.2f textured)",
                      n, from_, draws_[n / 2], draws_[std::min(n - 1, n * 9 / 10)], draws_[n - 1],
                      submits_[n / 2], span > 0.0 ? static_cast<double>(n - 1) / span : 0.0,
                      static_cast<double>(batches_) / static_cast<double>(n),
                      covered_ / static_cast<double>(n), blended_ / static_cast<double>(n),
                      textured_ / static_cast<double>(n));
        Log::Info(line);
    }

private:
    Runtime& runtime_;
    Renderer& renderer_;
    double from_;
    std::vector<double> draws_;
    std::vector<double> submits_;  // of each drawing, the part before presenting
    long long batches_ = 0;
    double covered_ = 0.0;
    double blended_ = 0.0;
    double textured_ = 0.0;
    std::chrono::steady_clock::time_point first_;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace

Application::Application(CommandLine line) : line_(std::move(line)) {}

void Application::RegisterComponents() {
    RegisterRenderComponents();
    RegisterSkeletonComponents();
    RegisterUiComponents();
    RegisterAudioComponents();
    RegisterAnimationComponents();
    RegisterPathComponents();
    RegisterPhysicsComponents();
    RegisterNavigationComponents();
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
    if (line_.startupTimes) {
        StartupTimes::Enable();
        StartupTimes::Mark("main");
    }
    RegisterComponents();
    Paths::SetDataFolderName(kDataFolderName);
    if (line_.dataDir) {
        Paths::SetPersistentDataPath(*line_.dataDir);
    }
    if (line_.seed) {
        Random::Seed(*line_.seed);
    }
    PublisherSdk::SetFailOnInitialize(line_.sdkFail);

    std::optional<InputScript> script;
    if (line_.inputScript) {
        std::string error;
        script = InputScript::Load(*line_.inputScript, &error);
        if (!script) {
            std::fprintf(stderr, "hotel: %s\n", error.c_str());
            return 2;
        }
    }

    Runtime runtime;
    runtime.SetTargetFrameRate(120);
    DisplayOptions displayOptions;
    displayOptions.headless = line_.headless;
    displayOptions.title = kWindowTitle;
    displayOptions.width = line_.width;
    displayOptions.height = line_.height;
    displayOptions.dpi = static_cast<float>(line_.dpi);
    std::unique_ptr<Display> display;
    try {
        display = std::make_unique<Display>(displayOptions);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hotel: %s\n", e.what());
        return 1;
    }
    const auto root = AssetsRoot();
    AssetStore assets(root);
    AudioOptions audioOptions;
    audioOptions.silent = display->IsHeadless();  // a headless run never needs a sound card
    audioOptions.assetsRoot = root;
    AudioDevice audio(audioOptions);
    Input input(runtime);
    input.SetScreenSize(display->Width(), display->Height());
    input.SetUiHitTest([](Vector2 point) { return EventSystem::IsPointerOverUi(point); });
    // The UI takes the touches that Input has just made this frame's (FramePhase).
    runtime.AddSystem(FramePhase::UiEvents, [](float) { EventSystem::ProcessFrame(); });
    SdlInputSource sdlInput(input);
    std::unique_ptr<InputScriptPlayer> player;
    if (script || line_.bot) {
        player = std::make_unique<InputScriptPlayer>(
            input, script ? std::move(*script) : InputScript(),
            [&runtime](const std::string& name) {
                std::optional<Vector2> point;
                const GameObject* object = runtime.FindObject(name);
                const Camera* camera = Camera::Main();
                // A UI control is tapped in the middle of its rectangle on the picture.
                if (object && CanvasRect::CanvasOf(*object)) {
                    if (const std::optional<Rect> rect = CanvasRect::ScreenRectOf(*object)) {
                        point = rect->Center();
                    }
                } else if (object && camera) {
                    const Vector3 screen =
                        camera->WorldToScreenPoint(object->GetTransform().Position());
                    point = Vector2{screen.x, screen.y};
                }
                return point;
            });
    }
    Renderer renderer(runtime, *display, root);
    if (!display->IsHeadless()) {
        // Every image of the assets, rasterised on a worker while the start-up scene shows its
        // splash, so that the game scene's first frame finds them ready.
        std::vector<std::string> images = assets.ListFiles("", ".svg");
        const std::vector<std::string> pictures = assets.ListFiles("", ".png");
        images.insert(images.end(), pictures.begin(), pictures.end());
        renderer.PrepareImages(images);
    }

    // The bot taps through the same player as a script, after each frame has run.
    std::optional<Bot> bot;
    if (line_.bot) {
        bot.emplace(runtime, *player);
        runtime.AddSystem(FramePhase::AfterRender, [&](float) { bot->AfterFrame(); });
    }

    std::optional<FrameTimes> frameTimes;
    if (line_.frameTimesFrom) {
        frameTimes.emplace(runtime, renderer, *line_.frameTimesFrom);
        runtime.AddSystem(FramePhase::AfterRender,
                          [&](float) { frameTimes->AfterRender(*display); });
    }

    std::optional<ScreenshotSeries> series;
    if (line_.screenshotDir) {
        series.emplace(*display, *line_.screenshotDir, line_.screenshotEvery);
        runtime.AddSystem(FramePhase::AfterRender,
                          [&](float) { series->AfterRender(runtime.GetClock().Time()); });
    }

    // A scene the game cannot do without that fails to load, or an error that escapes a
    // frame, ends the run at once: no quitting save (the game may be half set up) and exit 1,
    // in a window after the player has seen the error.
    FrameLoop loop(runtime);
    std::optional<std::string> fatal;
    SceneLoader loader(runtime, assets);
    loader.LoadFailed.Add([&](const std::string& message) {
        fatal = fatal.value_or(message);
        loop.RequestStop();
    });
    auto fail = [&] {
        std::fprintf(stderr, "hotel: %s\n", fatal->c_str());
        display->ShowError(*fatal);
        return 1;
    };
    if (!loader.Load(line_.scene).scene) {
        return fail();
    }
    StartupTimes::Mark("first scene loaded");
    std::optional<StartupWatch> watch;
    if (StartupTimes::Enabled()) {
        watch.emplace(runtime);
        runtime.AddSystem(FramePhase::AfterRender, [&](float) { watch->AfterRender(); });
    }

    FrameLoopOptions options;
    options.maxFrames = line_.frames;
    options.maxSeconds = line_.seconds;
    if (display->IsHeadless()) {
        options.fixedStep = line_.fixedDt > 0.0 ? line_.fixedDt : kDefaultHeadlessStep;
        if (options.maxFrames == 0 && options.maxSeconds == 0.0) {
            options.maxSeconds = kDefaultHeadlessSeconds;
        }
    } else {
        options.fixedStep = line_.fixedDt;
    }
    if (display->IsHeadless()) {
        // Nobody sees a headless picture but its screenshots.
        renderer.DrawOnlyWhen([&] {
            return (series && series->Due(runtime.GetClock().Time())) ||
                   (line_.screenshot && loop.EndsAfterThisFrame());
        });
    }
    std::uint64_t frames = 0;
    try {
        frames = loop.Run(options, [&] {
            return display->PumpEvents([&](const auto& event) {
                if (const int change = Display::BackgroundChange(event)) {
                    runtime.ApplicationPaused.Invoke(change > 0);
                }
                sdlInput.HandleEvent(event);
            });
        });
    } catch (const std::exception& e) {
        fatal = fatal.value_or(std::string("the game cannot go on: ") + e.what());
    }
    if (fatal) {
        return fail();
    }
    if (frameTimes) {
        frameTimes->Report();
    }

    // A loop ended early (SDL_QUIT on an interrupt) has not drawn its last frame yet.
    if (display->IsHeadless() && line_.screenshot &&
        renderer.LastDrawnFrame() != runtime.GetClock().FrameCount()) {
        renderer.RenderFrame();
    }

    // Taken before the quitting handlers run, so it shows the game as the last frame left it.
    bool stateWritten = true;
    if (line_.stateOut) {
        std::string error;
        TextFile::RemoveStaleTemporaries(*line_.stateOut);  // left by a run killed mid-write
        stateWritten = TextFile::WriteAtomically(
            *line_.stateOut, Gameplay::StateDump::ToText(runtime, frames), &error);
        if (!stateWritten) {
            Log::Error("the state dump was not written: " + error);
        }
    }

    if (bot) {
        bot->Finish();
        std::fputs(bot->Report().Table().c_str(), stdout);
        if (line_.botReport) {
            std::string error;
            TextFile::RemoveStaleTemporaries(*line_.botReport);
            if (!TextFile::WriteAtomically(*line_.botReport, bot->Report().ToJson().dump(2) + "\n",
                                           &error)) {
                Log::Error("the bot's report was not written: " + error);
                stateWritten = false;
            }
        }
    }

    // Whatever the game has not saved yet is written now, while every scene still exists.
    runtime.ApplicationQuitting.Invoke();

    if (line_.screenshot) {
        if (display->IsHeadless()) {
            display->SaveScreenshot(*line_.screenshot);
        } else {
            display->RequestScreenshot(*line_.screenshot);
            renderer.RenderFrame();
        }
        Log::Info("screenshot written to " + *line_.screenshot);
    }
    Log::Info("ran " + std::to_string(frames) + " frames, " +
              std::to_string(runtime.GetClock().Time()) + " simulated seconds");
    return stateWritten ? 0 : 1;
}
