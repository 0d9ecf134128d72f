/*
 * Fills one InputRecording while the game runs and writes it out as text at the end. The
 * constructor takes down the starting conditions and hooks into the input, the calendar clock, the
 * pause event and the end of each frame; from then on the data arrives through those callbacks.
 * Finish writes the file when the run gets that far, otherwise the destructor does.
 */
#include "app/Replay/SessionRecorder.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Replay/RecordFile.h"
#include "app/Replay/StateChecksums.h"
#include "engine/Core/FramePhase.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"
#include "engine/Input/InputRecording.h"
#include "engine/Render/Display.h"
#include "engine/Render/Screen.h"
#include "engine/Services/Log.h"
#include "engine/Services/Random.h"
#include "engine/Services/TextFile.h"
#include "engine/Services/WallClock.h"
#include "engine/World/World.h"

namespace {

using namespace Engine;

class SessionRecorder : public RunPart {
public:
    explicit SessionRecorder(ProgramRun& run)
        : run_(run), runtime_(run.world.GetRuntime()), input_(run.world.GetInput()) {
        recording_.seed = Random::CurrentSeed();
        if (const Display* display = run.world.GetDisplay()) {
            recording_.width = display->Width();
            recording_.height = display->Height();
        }
        recording_.scene = run.line.scene;
        // This can throw, and it runs before the hooks are set: they capture this, and no
        // destructor would remove them if the constructor failed.
        recording_.record = RecordFile::Read(run.world);
        recording_.sections = StateChecksums::Sections();
        input_.SetRecorder([this](const Input::RawEvent& event, std::uint64_t update) {
            recording_.entries.push_back({update, false, false, event});
        });
        WallClock::SetListener([this](const WallClock::Reading& reading) {
            recording_.AddClockReading(
                reading ? std::optional<std::string>(reading->ToRoundTripString()) : std::nullopt);
        });
        pausedListener_ = runtime_.ApplicationPaused.Add([this](bool paused) {
            // Trips and inputs share one list and one update counter, which keeps their order
            // among each other for the replay.
            recording_.entries.push_back({input_.UpdatesStarted(), true, paused, {}});
        });
        system_ = runtime_.AddSystem(FramePhase::AfterRender, [this](float) { AfterFrame(); });
    }

    ~SessionRecorder() override {
        // The callbacks capture this, so they must be gone before the object is.
        input_.SetRecorder({});
        WallClock::SetListener({});
        runtime_.ApplicationPaused.Remove(pausedListener_);
        runtime_.RemoveSystem(system_);
        if (!written_) {
            Write();  // a run that failed is worth a bug report too
        }
    }

    void Started() override { recording_.dpi = Screen::Dpi(); }

    bool Finish() override {
        const std::uint64_t frame = runtime_.GetClock().FrameCount();
        // Adds the last frame unless the check of its second already covered it. A run of no
        // frames gets no check.
        if (frame > 0 && (recording_.checks.empty() || recording_.checks.back().frame != frame)) {
            Check(frame);
        }
        return Write();
    }

private:
    void AfterFrame() {
        const Clock& clock = runtime_.GetClock();
        recording_.AddStep(clock.Step());
        // From 0.99 s to 1.01 s the floor goes from 0 to 1, and that frame is checked. lastSecond_
        // starts at -1 so that second 0 counts too, and a frame that jumps several seconds gives
        // one check.
        const double second = std::floor(clock.Time());
        if (second > lastSecond_) {
            lastSecond_ = second;
            Check(clock.FrameCount());
        }
    }

    void Check(std::uint64_t frame) {
        recording_.checks.push_back(
            {frame, runtime_.GetClock().Time(), StateChecksums::Of(runtime_, frame)});
    }

    bool Write() {
        // Set before the attempt, so after a failed write in Finish the destructor does not try
        // again.
        written_ = true;
        std::string error;
        if (!TextFile::WriteAtomically(run_.line.recordFile.value(), recording_.ToText(), &error)) {
            Log::Error("the recording was not written: " + error);
            return false;
        }
        Log::Info("recorded " + std::to_string(recording_.FrameCount()) + " frames and " +
                  std::to_string(recording_.entries.size()) + " inputs to " +
                  *run_.line.recordFile);
        return true;
    }

    ProgramRun& run_;
    Runtime& runtime_;
    Input& input_;
    InputRecording recording_;
    Event<bool>::Id pausedListener_{};
    Runtime::SystemId system_ = 0;
    double lastSecond_ = -1.0;
    bool written_ = false;
};

}  // namespace

std::unique_ptr<RunPart> MakeSessionRecorder(ProgramRun& run) {
    return run.line.recordFile ? std::make_unique<SessionRecorder>(run) : nullptr;
}
