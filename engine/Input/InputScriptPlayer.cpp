/*
 * Plays timed actions by queuing finger and key events into an Input. The constructor copies the
 * script into runs_, sorted by time, and registers Feed as the feeder, which Input then calls with
 * the clock time. Feed moves each run from Waiting through Start to Active or straight to Done,
 * advances active ones with Step, and finally erases those that are done. Taps, drags and pinches
 * stay active over several frames; keys and raw finger actions finish in Start.
 */
#include "engine/Input/InputScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/Input/Input.h"
#include "engine/Services/Log.h"

namespace Engine {
namespace {

using ActionType = InputScript::ActionType;

// A frame whose clock is this close before an action's time still counts as reaching it, so
// that sums of fixed steps (sixty times 1/60) do not start it a frame late.
constexpr double kTimeTolerance = 1e-9;

// Finger ids of the gestures, apart from the script's own finger numbers (at most 1000).
constexpr std::int64_t kGestureFingerBase = std::int64_t{1} << 32;

// Two ids are reserved per action, so gestures that overlap never share a finger: action 3 gets
// the base plus 6 and plus 7. This relies on indices being unique, which nextIndex_ ensures for
// added actions.
std::int64_t GestureFinger(const InputScript::Action& action, int which) {
    return kGestureFingerBase + static_cast<std::int64_t>(action.index) * 2 + which;
}

// The unit vector at `degrees`, exact at multiples of 90 so that vertical and horizontal
// pinches land on whole pixels.
Vector2 Direction(float degrees) {
    const float turns = std::fmod(degrees, 360.0f) / 90.0f;
    if (turns == std::floor(turns)) {
        static constexpr Vector2 kRightAngles[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        // fmod keeps the sign, so turns lies between -3 and 3 here and adding 4 makes the index
        // positive: -90 degrees gives -1, then 3, which is (0, -1).
        return kRightAngles[(static_cast<int>(turns) + 4) % 4];
    }
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    return {std::cos(radians), std::sin(radians)};
}

// The two fingers of a pinch at `distance` apart.
std::pair<Vector2, Vector2> PinchFingers(const InputScript::Action& action, Vector2 center,
                                         float distance) {
    // Both fingers sit half the distance from the centre: around (100, 100) with distance 40 and
    // angle 0 they are at (80, 100) and (120, 100).
    const Vector2 half = Direction(action.angle) * (distance * 0.5f);
    return {center - half, center + half};
}

}  // namespace

InputScriptPlayer::InputScriptPlayer(Input& input, InputScript script, ObjectResolver resolver)
    : input_(input), resolver_(std::move(resolver)) {
    for (const InputScript::Action& action : script.Actions()) {
        runs_.push_back({action, State::Waiting, Vector2{}, Vector2{}});
        nextIndex_ = std::max(nextIndex_, action.index + 1);
    }
    // Stable, so actions with equal times keep the order of the file.
    std::stable_sort(runs_.begin(), runs_.end(),
                     [](const Run& a, const Run& b) { return a.action.time < b.action.time; });
    input_.SetFeeder([this](double time) { Feed(time); });
}

void InputScriptPlayer::Add(InputScript::Action action) {
    action.index = nextIndex_++;
    // upper_bound finds the place behind equal times: adding time 2 to 1, 2, 2, 3 puts it just
    // before the 3. The insert can move the stored runs, so Add must not be called while Feed
    // walks them, for instance from the resolver.
    const auto place =
        std::upper_bound(runs_.begin(), runs_.end(), action.time,
                         [](double time, const Run& run) { return time < run.action.time; });
    runs_.insert(place, {std::move(action), State::Waiting, Vector2{}, Vector2{}});
}

InputScriptPlayer::~InputScriptPlayer() {
    // The feeder holds a pointer to this player, so it has to go before the player does.
    input_.SetFeeder({});
}

bool InputScriptPlayer::Finished() const {
    // A gesture still in progress counts as unfinished, while a raw down is played once queued,
    // even if no up follows.
    return runs_.empty();
}

void InputScriptPlayer::Feed(double time) {
    for (Run& run : runs_) {
        if (run.state == State::Waiting && time >= run.action.time - kTimeTolerance) {
            // Because Step is in the else branch, a run that starts now is first stepped in a
            // later frame, which keeps its down and its up apart.
            run.state = Start(run) ? State::Active : State::Done;
        } else if (run.state == State::Active) {
            Step(run, time);
        }
    }
    // Erased after the loop, since removing a run inside it would invalidate the iteration.
    std::erase_if(runs_, [](const Run& run) { return run.state == State::Done; });
}

// Returns whether the action needs further frames; false also covers one skipped because a point
// could not be placed.
bool InputScriptPlayer::Start(Run& run) {
    const InputScript::Action& action = run.action;
    if (action.type == ActionType::Key) {
        input_.KeyDown(action.key);
        return false;
    }
    const std::optional<Vector2> from = Resolve(run, action.from);
    if (!from) {
        return false;
    }
    run.from = *from;
    // Gives a tap equal ends, so Step can treat it as a drag that stays in place.
    run.to = *from;
    if (action.type == ActionType::Drag) {
        // Resolved before any finger goes down, so a drag whose end cannot be placed leaves no
        // finger pressed.
        const std::optional<Vector2> to = Resolve(run, action.to);
        if (!to) {
            return false;
        }
        run.to = *to;
    }

    switch (action.type) {
        case ActionType::Tap:
        case ActionType::Drag:
            input_.FingerDown(GestureFinger(action, 0), run.from);
            return true;
        case ActionType::Pinch: {
            const auto [a, b] = PinchFingers(action, run.from, action.fromDistance);
            input_.FingerDown(GestureFinger(action, 0), a);
            input_.FingerDown(GestureFinger(action, 1), b);
            return true;
        }
        case ActionType::Down:
            input_.FingerDown(action.finger, run.from);
            return false;
        case ActionType::Move:
            input_.FingerMove(action.finger, run.from);
            return false;
        case ActionType::Up:
            input_.FingerUp(action.finger, run.from);
            return false;
        case ActionType::Key:
            return false;
    }
    return false;
}

void InputScriptPlayer::Step(Run& run, double time) {
    const InputScript::Action& action = run.action;
    const double elapsed = time - action.time;
    // Decided before the division below, which a duration of 0 therefore does not reach. A drag of
    // 0.5 s from time 1.0 has progress 0.5 at 1.25, and at 1.7 exactly 1, so a late frame still
    // ends on the target.
    const bool done = elapsed >= action.duration - kTimeTolerance;
    const float progress =
        done ? 1.0f : static_cast<float>(std::clamp(elapsed / action.duration, 0.0, 1.0));

    if (action.type == ActionType::Pinch) {
        const float distance =
            action.fromDistance + (action.toDistance - action.fromDistance) * progress;
        const auto [a, b] = PinchFingers(action, run.from, distance);
        input_.FingerMove(GestureFinger(action, 0), a);
        input_.FingerMove(GestureFinger(action, 1), b);
        if (done) {
            input_.FingerUp(GestureFinger(action, 0), a);
            input_.FingerUp(GestureFinger(action, 1), b);
        }
    } else {
        const Vector2 p = Vector2::Lerp(run.from, run.to, progress);
        // On the last frame the move to the end is queued before the up at the same point.
        input_.FingerMove(GestureFinger(action, 0), p);
        if (done) {
            input_.FingerUp(GestureFinger(action, 0), p);
        }
    }
    if (done) {
        run.state = State::Done;
    }
}

std::optional<Vector2> InputScriptPlayer::Resolve(const Run& run,
                                                  const InputScript::Point& point) const {
    if (point.object.empty()) {
        return point.position;
    }
    std::optional<Vector2> position;
    // Without a resolver the position stays empty, so a named point is logged and skipped just
    // like an object that cannot be placed.
    if (resolver_) {
        position = resolver_(point.object);
    }
    if (!position) {
        Log::Error("Input script: action " + std::to_string(run.action.index) + " (" +
                   std::string(InputScript::TypeName(run.action.type)) + "): object \"" +
                   point.object + "\" has no screen position; action skipped");
    }
    return position;
}

}  // namespace Engine
