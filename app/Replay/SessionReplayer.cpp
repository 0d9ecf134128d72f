/*
 * Runs a recorded session again and compares it with the recording as it goes. The constructor
 * puts back the recorded start: player record, seed and clock readings. After that the run pulls
 * from this part: StepOf gives the length of a frame, Feed the inputs of an update, and AfterFrame
 * compares checksums. Each has its own cursor into the recording, and the cursors only move
 * forward. ReadReplaySettings parses the same file earlier, for the settings that must stand
 * before there is a world.
 */
#include "app/Replay/SessionReplayer.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/Replay/RecordFile.h"
#include "app/Replay/StateChecksums.h"
#include "engine/Core/FramePhase.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"
#include "engine/Input/InputRecording.h"
#include "engine/Services/Log.h"
#include "engine/Services/Paths.h"
#include "engine/Services/Random.h"
#include "engine/Services/TextFile.h"
#include "engine/Services/WallClock.h"
#include "engine/World/World.h"

namespace {

using namespace Engine;
namespace fs = std::filesystem;

InputRecording Load(const std::string& path) {
    std::string error;
    const std::optional<std::string> text = TextFile::Read(path, &error);
    if (!text) {
        throw std::runtime_error(error);
    }
    std::optional<InputRecording> recording = InputRecording::Parse(*text, error);
    if (!recording) {
        throw std::runtime_error(path + ": not a recording: " + error);
    }
    return std::move(*recording);
}

class SessionReplayer : public RunPart {
public:
    explicit SessionReplayer(ProgramRun& run)
        : run_(run),
          runtime_(run.world.GetRuntime()),
          input_(run.world.GetInput()),
          recording_(Load(*run.line.replayFile)) {
        if (run.line.inputScript || run.line.bot || run.line.monkeySeed) {
            throw std::runtime_error(
                "--replay plays its recording alone: no --input, --bot or "
                "--monkey");
        }
        if (run.line.dataDir) {
            // The record would be overwritten further down, so a folder that holds one is refused
            // and its file stays as it is.
            if (RecordFile::Read(run.world)) {
                throw std::runtime_error("--replay writes the recorded player record into " +
                                         *run.line.dataDir + ", which holds one already");
            }
        } else {
            // The process id keeps replays that run side by side apart, and a folder left under
            // the same id is cleared first, so no old record is picked up. The data path has to be
            // set before RecordFile::Path is asked below, for the record to land in this folder.
            temporary_ = fs::temp_directory_path() / ("hotel-replay-" + std::to_string(getpid()));
            fs::remove_all(temporary_);
            fs::create_directories(temporary_);
            Paths::SetPersistentDataPath(temporary_.string());
        }
        // Without a recorded record nothing is written, and the game starts as on a first run.
        if (recording_.record) {
            const fs::path path = RecordFile::Path(run.world);
            fs::create_directories(path.parent_path());
            std::string error;
            if (!TextFile::WriteAtomically(path, *recording_.record, &error)) {
                throw std::runtime_error(error);
            }
        }
        Random::Seed(recording_.seed);
        std::vector<std::pair<WallClock::Reading, std::uint64_t>> readings;
        for (const auto& [text, count] : recording_.clock) {
            // An entry without a reading is passed on as such, with its count, so the readings
            // after it keep their places.
            readings.emplace_back(text ? DateTime::TryParseRoundTrip(*text) : std::nullopt, count);
        }
        WallClock::UseReadings(std::move(readings));
        run.frameSteps = [this](std::uint64_t frame) { return StepOf(frame); };
        input_.SetFeeder([this](double) { Feed(); });
        system_ = runtime_.AddSystem(FramePhase::AfterRender, [this](float) { AfterFrame(); });
    }

    ~SessionReplayer() override {
        // The feeder and the frame system capture this and must not outlive it.
        input_.SetFeeder({});
        runtime_.RemoveSystem(system_);
        // The path is empty when --data-dir was given, so that folder is kept. Errors are dropped,
        // since a destructor must not throw.
        if (!temporary_.empty()) {
            std::error_code ignored;
            fs::remove_all(temporary_, ignored);
        }
    }

    bool Finish() override {
        // Tested first because AfterFrame has already counted the check that differed: had it been
        // the last one, the count below would look complete.
        if (difference_) {
            return false;
        }
        const std::uint64_t frames = runtime_.GetClock().FrameCount();
        if (checked_ < recording_.checks.size()) {
            std::fprintf(stdout,
                         "replay: the run ended after %llu frames, before the recording's "
                         "check at frame %llu\n",
                         static_cast<unsigned long long>(frames),
                         static_cast<unsigned long long>(recording_.checks[checked_].frame));
            return false;
        }
        std::fprintf(stdout, "replay: every checksum matched (%zu checks over %llu frames)\n",
                     checked_, static_cast<unsigned long long>(frames));
        return true;
    }

private:
    // The recorded time of frame `frame` (from 0), asked in order; past the end, the last.
    double StepOf(std::uint64_t frame) {
        // The steps are pairs of a time and the number of frames in a row that had it. With
        // (0.016, 3) and (0.020, 2), frames 0 to 2 get 0.016; frame 3 reaches 0 + 3, moves on to
        // the second pair and gets 0.020, as do the frames after it. The cursor does not go back,
        // so frames must be asked in rising order. A recording without steps gives 1/60.
        while (stepRun_ + 1 < recording_.steps.size() &&
               frame >= stepRunStart_ + recording_.steps[stepRun_].second) {
            stepRunStart_ += recording_.steps[stepRun_++].second;
        }
        return recording_.steps.empty() ? 1.0 / 60 : recording_.steps[stepRun_].first;
    }

    // The recorded inputs of the update now starting, in their order.
    void Feed() {
        const std::uint64_t update = input_.UpdatesStarted();
        // The test is <= and not ==, so an entry whose update has passed is still delivered and
        // does not hold up those behind it. Trips take effect at once, while input events go into
        // the queue.
        while (next_ < recording_.entries.size() && recording_.entries[next_].update <= update) {
            const InputRecording::Entry& entry = recording_.entries[next_++];
            if (entry.pause) {
                runtime_.ApplicationPaused.Invoke(entry.paused);
            } else {
                input_.Queue(entry.event);
            }
        }
    }

    void AfterFrame() {
        const std::uint64_t frame = runtime_.GetClock().FrameCount();
        // Only the next check is looked at, and it waits for its own frame; one still waiting at
        // the end is what Finish reports. After the first difference nothing more is compared
        // while the run stops.
        if (difference_ || checked_ >= recording_.checks.size() ||
            recording_.checks[checked_].frame != frame) {
            return;
        }
        const InputRecording::Check& check = recording_.checks[checked_++];
        const std::string differs = StateChecksums::Differences(
            recording_.sections, check.sums, StateChecksums::Of(runtime_, frame));
        if (!differs.empty()) {
            difference_ = true;
            std::fprintf(stdout, "replay: frame %llu (%.3f s) differs from the recording in: %s\n",
                         static_cast<unsigned long long>(frame), check.time, differs.c_str());
            run_.world.RequestStop();
        }
    }

    ProgramRun& run_;
    Runtime& runtime_;
    Input& input_;
    InputRecording recording_;
    fs::path temporary_;
    Runtime::SystemId system_ = 0;
    std::size_t next_ = 0;
    std::size_t stepRun_ = 0;  // the steps' run of the frame asked last, and its first frame
    std::uint64_t stepRunStart_ = 0;
    std::size_t checked_ = 0;
    bool difference_ = false;
};

}  // namespace

std::unique_ptr<RunPart> MakeSessionReplayer(ProgramRun& run) {
    return run.line.replayFile ? std::make_unique<SessionReplayer>(run) : nullptr;
}

bool ReadReplaySettings(const std::string& path, CommandLine& line) {
    line.replayFile = path;
    line.headless = true;
    std::string error;
    const std::optional<std::string> text = TextFile::Read(path, &error);
    const std::optional<InputRecording> recording =
        text ? InputRecording::Parse(*text, error) : std::nullopt;
    if (!recording) {
        return true;  // the part refuses it with the reason
    }
    // Taken only when both are above 0; otherwise the size already in `line` stands.
    if (recording->width > 0 && recording->height > 0) {
        line.width = recording->width;
        line.height = recording->height;
    }
    line.dpi = recording->dpi;
    line.scene = recording->scene;
    line.frames = recording->FrameCount();
    if (!recording->steps.empty()) {
        // Just the first step; during the run frameSteps answers for each frame.
        line.fixedDt = recording->steps.front().first;
    }
    return true;
}
