/*
 * Plays random gestures into the game and checks its state after each rendered frame. The input's
 * feeder asks the generator for the next actions and passes them on; a system in the AfterRender
 * phase runs the checks and tells the generator when a panel has to be closed. The first failure
 * is kept, requests a stop and makes Finish return false.
 */
#include "app/Monkey/Monkey.h"

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/Monkey/MonkeyChecks.h"
#include "app/Monkey/MonkeyInput.h"
#include "app/Replay/RecordFile.h"
#include "engine/Core/FramePhase.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"
#include "engine/World/World.h"

namespace {

using namespace Engine;

class Monkey : public RunPart {
public:
    // Dereferences monkeySeed, so the seed must be set; MakeMonkey sees to that.
    explicit Monkey(ProgramRun& run)
        : run_(run),
          runtime_(run.world.GetRuntime()),
          input_(run.world.GetInput()),
          random_(*run.line.monkeySeed, Vector2{static_cast<float>(input_.ScreenWidth()),
                                                static_cast<float>(input_.ScreenHeight())}),
          checks_(RecordFile::Path(run.world)) {
        // Throws before the hooks are set: the destructor does not run for a half-built object,
        // and hooks holding `this` would outlive it.
        if (run.line.inputScript || run.line.bot || run.line.replayFile) {
            throw std::runtime_error("--monkey plays alone: no --input, --bot or --replay");
        }
        input_.SetFeeder([this](double) { Feed(); });
        system_ = runtime_.AddSystem(FramePhase::AfterRender, [this](float) { AfterFrame(); });
    }

    ~Monkey() override {
        input_.SetFeeder({});
        runtime_.RemoveSystem(system_);
    }

    bool Finish() override {
        if (failure_) {
            return false;
        }
        std::printf(
            "monkey: %llu gestures over %llu frames; %d panels closed, %d saves loaded "
            "again; every check held\n",
            static_cast<unsigned long long>(random_.Gestures()),
            static_cast<unsigned long long>(runtime_.GetClock().FrameCount()),
            checks_.PanelsClosed(), checks_.SavesLoaded());
        return true;
    }

private:
    void Feed() {
        for (const MonkeyInput::Action& action : random_.Next(input_.UpdatesStarted())) {
            // A pause is raised at once through the runtime's event, while other actions go into
            // the input's queue.
            if (action.pause) {
                runtime_.ApplicationPaused.Invoke(action.paused);
            } else {
                input_.Queue(action.event);
            }
        }
    }

    void AfterFrame() {
        // If frames still follow the stop request, the first failure stays and is printed once.
        if (failure_) {
            return;
        }
        const std::uint64_t frame = runtime_.GetClock().FrameCount();
        bool askToClose = false;
        std::optional<Vector2> closeAt;
        // Each check runs only while the earlier ones found nothing, so one failure is reported,
        // and a close can be asked for only when the first three passed.
        failure_ = checks_.Figures(runtime_, frame);
        if (!failure_) {
            failure_ = checks_.Blocks();
        }
        if (!failure_) {
            failure_ = checks_.Saves();
        }
        if (!failure_) {
            failure_ = checks_.Panels(runtime_, askToClose, closeAt);
        }
        if (askToClose) {
            random_.Close(input_.UpdatesStarted(), closeAt);
        }
        if (failure_) {
            std::printf("monkey: frame %llu (%.3f s): %s\n", static_cast<unsigned long long>(frame),
                        runtime_.GetClock().Time(), failure_->c_str());
            run_.world.RequestStop();
        }
    }

    ProgramRun& run_;
    Runtime& runtime_;
    Input& input_;
    // Must stay declared after input_: members are initialised in this order, and the generator is
    // built from the input's screen size.
    MonkeyInput random_;
    MonkeyChecks checks_;
    Runtime::SystemId system_ = 0;
    std::optional<std::string> failure_;
};

}  // namespace

std::unique_ptr<RunPart> MakeMonkey(ProgramRun& run) {
    return run.line.monkeySeed ? std::make_unique<Monkey>(run) : nullptr;
}
