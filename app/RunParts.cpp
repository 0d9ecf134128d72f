#include "app/RunParts.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Bot/Bot.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/InputScript.h"
#include "engine/Input/InputScriptPlayer.h"
#include "engine/Render/Display.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/ScreenPoint.h"
#include "engine/Services/Log.h"
#include "engine/Services/StartupTimes.h"
#include "engine/Services/TextFile.h"
#include "engine/World/World.h"
#include "game/Gameplay/StateDump.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace {

// Numbered screenshots at a fixed interval of simulated time.
class ScreenshotSeries : public RunPart {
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
    bool NeedsDrawing() const override { return Due(Runtime::Current().GetClock().Time()); }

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
class StartupWatch : public RunPart {
public:
    explicit StartupWatch(Runtime& runtime) : runtime_(runtime) {}

    void Started() override { first_ = runtime_.ActiveScene(); }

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
    const Scene* first_ = nullptr;
    std::uint64_t frame_ = 0;
    std::uint64_t changedAt_ = 0;
};

// With --frame-times: the drawing statistics of every frame drawn from a simulated second on,
// logged at the end of the run as one line (median, 90th percentile and maximum drawing time,
// the frames per second over that span, and per frame the draw calls, the overdraw of the
// quads and their blended and textured shares).
class FrameTimes : public RunPart {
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

    bool Finish() override {
        Report();
        return true;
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

// The player of scripted touches, made by the first part that asks for it: an input script's
// touches and the bot's go through the same one.
InputScriptPlayer& PlayerFor(ProgramRun& run, InputScript script) {
    if (!run.player) {
        run.player = std::make_unique<InputScriptPlayer>(
            run.world.GetInput(), std::move(script),
            [&runtime = run.world.GetRuntime()](const std::string& name) {
                const GameObject* object = runtime.FindObject(name);
                return object ? ScreenPoint::Of(*object) : std::nullopt;
            });
    }
    return *run.player;
}

// --screenshot: the last frame, drawn for it in a headless run, saved after the game's last
// save.
class Screenshot : public RunPart {
public:
    explicit Screenshot(ProgramRun& run) : run_(run) {}

    bool NeedsDrawing() const override { return run_.loop.EndsAfterThisFrame(); }

    bool Finish() override {
        // A loop ended early (SDL_QUIT on an interrupt) has not drawn its last frame yet.
        Renderer& renderer = *run_.world.GetRenderer();
        if (run_.world.GetDisplay()->IsHeadless() &&
            renderer.LastDrawnFrame() != run_.world.GetRuntime().GetClock().FrameCount()) {
            renderer.RenderFrame();
        }
        return true;
    }

    void AfterQuit() override {
        Display& display = *run_.world.GetDisplay();
        const std::string& path = *run_.line.screenshot;
        if (display.IsHeadless()) {
            display.SaveScreenshot(path);
        } else {
            display.RequestScreenshot(path);
            run_.world.GetRenderer()->RenderFrame();
        }
        Log::Info("screenshot written to " + path);
    }

private:
    ProgramRun& run_;
};

// --state-out: the game's state, taken before the quitting handlers run, so that it shows the
// game as the last frame left it.
class StateDumpPart : public RunPart {
public:
    explicit StateDumpPart(ProgramRun& run) : run_(run) {}

    bool Finish() override {
        std::string error;
        TextFile::RemoveStaleTemporaries(*run_.line.stateOut);  // left by a run killed mid-write
        if (!TextFile::WriteAtomically(
                *run_.line.stateOut,
                Gameplay::StateDump::ToText(run_.world.GetRuntime(), run_.frames), &error)) {
            Log::Error("the state dump was not written: " + error);
            return false;
        }
        return true;
    }

private:
    ProgramRun& run_;
};

// --bot: taps through the same player as a script, after each frame has run; its figures are
// printed (and with --bot-report written) when the run ends.
class BotPart : public RunPart {
public:
    explicit BotPart(ProgramRun& run)
        : run_(run), bot_(run.world.GetRuntime(), PlayerFor(run, InputScript())) {
        run.world.GetRuntime().AddSystem(FramePhase::AfterRender,
                                         [this](float) { bot_.AfterFrame(); });
    }

    bool Finish() override {
        bot_.Finish();
        std::fputs(bot_.Report().Table().c_str(), stdout);
        if (!run_.line.botReport) {
            return true;
        }
        std::string error;
        TextFile::RemoveStaleTemporaries(*run_.line.botReport);
        if (!TextFile::WriteAtomically(*run_.line.botReport, bot_.Report().ToJson().dump(2) + "\n",
                                       &error)) {
            Log::Error("the bot's report was not written: " + error);
            return false;
        }
        return true;
    }

private:
    ProgramRun& run_;
    ::Bot bot_;
};

}  // namespace

namespace RunParts {

std::unique_ptr<RunPart> Screenshot(ProgramRun& run) {
    return run.line.screenshot ? std::make_unique<::Screenshot>(run) : nullptr;
}

std::unique_ptr<RunPart> ScreenshotSeries(ProgramRun& run) {
    if (!run.line.screenshotDir) {
        return nullptr;
    }
    auto series = std::make_unique<::ScreenshotSeries>(
        *run.world.GetDisplay(), *run.line.screenshotDir, run.line.screenshotEvery);
    run.world.GetRuntime().AddSystem(FramePhase::AfterRender, [part = series.get()](float) {
        part->AfterRender(Runtime::Current().GetClock().Time());
    });
    return series;
}

std::unique_ptr<RunPart> InputScript(ProgramRun& run) {
    if (!run.line.inputScript) {
        return nullptr;
    }
    std::string error;
    std::optional<Engine::InputScript> script =
        Engine::InputScript::Load(*run.line.inputScript, &error);
    if (!script) {
        throw std::runtime_error(error);
    }
    // The player plays the script from the first frame on; nothing is left to do at the end.
    PlayerFor(run, std::move(*script));
    return nullptr;
}

std::unique_ptr<RunPart> StateDump(ProgramRun& run) {
    return run.line.stateOut ? std::make_unique<StateDumpPart>(run) : nullptr;
}

std::unique_ptr<RunPart> Bot(ProgramRun& run) {
    return run.line.bot ? std::make_unique<BotPart>(run) : nullptr;
}

std::unique_ptr<RunPart> StartupWatch(ProgramRun& run) {
    if (!StartupTimes::Enabled()) {
        return nullptr;
    }
    auto watch = std::make_unique<::StartupWatch>(run.world.GetRuntime());
    run.world.GetRuntime().AddSystem(FramePhase::AfterRender,
                                     [part = watch.get()](float) { part->AfterRender(); });
    return watch;
}

std::unique_ptr<RunPart> FrameTimes(ProgramRun& run) {
    if (!run.line.frameTimesFrom) {
        return nullptr;
    }
    auto times = std::make_unique<::FrameTimes>(run.world.GetRuntime(), *run.world.GetRenderer(),
                                                *run.line.frameTimesFrom);
    run.world.GetRuntime().AddSystem(
        FramePhase::AfterRender, [part = times.get(), &display = *run.world.GetDisplay()](float) {
            part->AfterRender(display);
        });
    return times;
}

}  // namespace RunParts
