#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input/InputScript.h"
#include "engine/Math/Vector2.h"

namespace Engine {

class Input;

// Plays an InputScript into an Input, one frame at a time, by the engine clock.
//
// It installs itself as the Input's feeder, so in every frame it queues that frame's events
// at the start of Input's update (FramePhase::Input), before they become the frame's state;
// it removes itself when destroyed. The Input must outlive it.
//
// An action starts in the first frame whose clock time reaches its time: its finger(s) go
// down then and nothing else happens to them in that frame. In each later frame a drag or
// pinch moves on to where it is at that clock time (linear in time), and in the first frame
// at or past time + duration it reaches its end and lifts. A tap lifts in the first frame at
// or past time + hold, at the earliest the frame after its down. Raw down, move and up
// actions happen in their frame. Actions due in the same frame run in the order of their
// times, then of the file.
//
// Named points are resolved when their action starts (a drag's end too). If the resolver
// cannot place one, an error naming the object and the action is logged and the action is
// skipped.
//
// A program that plays by itself adds actions while the script runs (Add); they join the same
// queue and play by the same rules. Played actions are dropped, so a long run keeps only what
// is still to come.
class InputScriptPlayer {
public:
    // The screen position (pixels, bottom-left origin) of the named scene object, or nullopt
    // when there is no such object or it cannot be placed on screen.
    using ObjectResolver = std::function<std::optional<Vector2>(const std::string& name)>;

    InputScriptPlayer(Input& input, InputScript script, ObjectResolver resolver = {});
    ~InputScriptPlayer();
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    void SetObjectResolver(ObjectResolver resolver) { resolver_ = std::move(resolver); }

    // Queues one more action, after those of the same time. Its index (for finger ids and
    // messages) is the next one after the script's and the earlier additions'. An action whose
    // time has passed starts in the next frame.
    void Add(InputScript::Action action);

    // Every action has been played or skipped.
    bool Finished() const;

private:
    enum class State { Waiting, Active, Done };
    struct Run {
        InputScript::Action action;
        State state = State::Waiting;
        Vector2 from;
        Vector2 to;
    };

    void Feed(double time);
    bool Start(Run& run);
    void Step(Run& run, double time);
    std::optional<Vector2> Resolve(const Run& run, const InputScript::Point& point) const;

    Input& input_;
    ObjectResolver resolver_;
    std::vector<Run> runs_;  // not yet done, in order of time, then of the file and of Add
    std::size_t nextIndex_ = 0;
};

}  // namespace Engine
