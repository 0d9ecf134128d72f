/*
 * Turns trigger ids and passing time into values written on game objects. Update advances the
 * clock, takes the pending triggers and poses the current state; Play finds a state by name and
 * Enter makes it current. Both routes end in Pose, which resolves the target of each track, and
 * Apply, which blends two keys and writes one property. The current state is kept by name and
 * looked up again when needed, so no pointer into the controller is held between frames. Trigger
 * names sit in one table shared by all animators, behind a mutex.
 */
#include "engine/Animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Services/Log.h"

namespace Engine {

namespace {

// Trigger names by id. Never freed, so ids stay valid during static destruction too.
struct TriggerNames {
    std::mutex lock;
    std::vector<std::string> names;
};
TriggerNames& Names() {
    static auto* names = new TriggerNames();
    return *names;
}

// Returns a copy made under the lock, because a later StringToHash can grow the vector and move
// its strings. An id outside the table, such as -1, gives "#-1", which Update then looks up like
// any other name.
std::string NameOf(int id) {
    TriggerNames& table = Names();
    std::lock_guard guard(table.lock);
    if (id < 0 || static_cast<std::size_t>(id) >= table.names.size()) {
        return "#" + std::to_string(id);
    }
    return table.names[static_cast<std::size_t>(id)];
}

// The index of the last key at or before `time`, or 0 before the first.
std::size_t KeyAt(const std::vector<AnimatorController::Key>& keys, float time) {
    std::size_t at = 0;
    // The `<=` steps over keys with equal times: with keys at 0, 1, 1 and 2 s, time 1 gives index
    // 2. Two keys at one time therefore make a jump to the later one.
    while (at + 1 < keys.size() && keys[at + 1].time <= time) {
        ++at;
    }
    return at;
}

// How far `time` is from key `at` to the one after it [0..1].
float Blend(const std::vector<AnimatorController::Key>& keys, std::size_t at, float time) {
    // Before the first key and from the last key on there is nothing to blend, so the value of key
    // `at` holds.
    if (at + 1 >= keys.size() || time <= keys[at].time) {
        return 0.0f;
    }
    const float span = keys[at + 1].time - keys[at].time;
    // Keys at 1 s and 3 s with time 1.5 give 0.5 / 2 = 0.25. A span of zero must not reach the
    // division.
    return span > 0.0f ? std::min((time - keys[at].time) / span, 1.0f) : 1.0f;
}

}  // namespace

// The id is the name's index in the table: the first name asked for gets 0, the next new one 1.
// Ids thus depend on the order of calls and must not be stored across runs. The search is linear,
// another reason to keep the id.
int Animator::StringToHash(std::string_view name) {
    TriggerNames& table = Names();
    std::lock_guard guard(table.lock);
    auto found = std::find(table.names.begin(), table.names.end(), name);
    if (found == table.names.end()) {
        table.names.emplace_back(name);
        found = table.names.end() - 1;
    }
    return static_cast<int>(found - table.names.begin());
}

void Animator::SetTrigger(int id) {
    // Setting a trigger twice before it is taken plays its state once, at the place in the order
    // where it was first set.
    if (std::find(pending_.begin(), pending_.end(), id) == pending_.end()) {
        pending_.push_back(id);
    }
}

void Animator::ResetTrigger(int id) {
    std::erase(pending_, id);
}

bool Animator::Play(std::string_view state) {
    const AnimatorController* controller = controller_.Get();
    const AnimatorController::State* found = controller ? controller->FindState(state) : nullptr;
    // A failed call leaves the current state, its time and its pose as they were.
    if (!found) {
        Warn(controller ? "no state '" + std::string(state) + "' in " + controller->Path()
                        : "no controller to play '" + std::string(state) + "' from");
        return false;
    }
    Enter(*found);
    return true;
}

// Null when nothing has been played, there is no controller, or the controller set since then has
// no state of that name.
const AnimatorController::State* Animator::State() const {
    const AnimatorController* controller = controller_.Get();
    return controller && !current_.empty() ? controller->FindState(current_) : nullptr;
}

void Animator::Start() {
    if (const AnimatorController* controller = controller_.Get()) {
        if (!controller->entry.empty()) {
            Play(controller->entry);
        }
    } else {
        Warn("no controller; it plays nothing");
    }
}

void Animator::Update(float deltaTime) {
    // Time moves before the triggers are taken, so a state that a trigger starts in this call
    // begins at 0 and not at deltaTime.
    if (playing_) {
        time_ += deltaTime;
    }
    if (!pending_.empty()) {
        // The list is moved out first, so a SetTrigger made while the loop runs waits for the next
        // Update instead of changing the vector being walked.
        const std::vector<int> triggers = std::move(pending_);
        pending_.clear();
        const AnimatorController* controller = controller_.Get();
        for (const int id : triggers) {
            const std::string name = NameOf(id);
            const AnimatorController::Trigger* trigger =
                controller ? controller->FindTrigger(name) : nullptr;
            if (!trigger) {
                Warn("the trigger '" + name + "' names no state" +
                     (controller ? " in " + controller->Path() : std::string(" (no controller)")));
                continue;
            }
            // With several triggers pending, each state is entered in turn and poses its first
            // keys; the last one that resolves is the one that goes on playing.
            Play(trigger->state);
        }
    }
    const AnimatorController::State* state = playing_ ? State() : nullptr;
    if (!state) {
        return;
    }
    const float length = state->Length();
    if (time_ < length) {
        Pose(*state, time_);
        return;
    }
    // The overshoot is kept: a 2 s loop reaching 2.1 s goes on at about 0.1 s. A length of 0 would
    // make fmod return NaN, so such a state ends like one that does not loop.
    if (state->loop && length > 0.0f) {
        time_ = std::fmod(time_, length);
        Pose(*state, time_);
        return;
    }
    // A frame can step past the last key, so the end pose is written at exactly `length`.
    Pose(*state, length);
    // Cleared before Play, since Enter sets it again for the next state. The next state starts at
    // 0 without the overshoot, and a chain of states of zero length advances by one per Update, so
    // a state that names itself as `next` cannot spin here.
    playing_ = false;
    time_ = length;
    if (!state->next.empty()) {
        Play(state->next);
    }
}

void Animator::Enter(const AnimatorController::State& state) {
    current_ = state.name;
    time_ = 0.0f;
    playing_ = true;
    Pose(state, 0.0f);
}

// Targets are looked up on each call, so objects added or removed below the animator count from
// the next pose on. A missing target skips its own track and the others still run.
void Animator::Pose(const AnimatorController::State& state, float time) {
    for (const AnimatorController::Track& track : state.tracks) {
        if (track.keys.empty()) {
            continue;
        }
        GameObject* target =
            track.target.empty() ? &GetGameObject() : GetGameObject().Find(track.target);
        if (!target) {
            Warn("state '" + state.name + "' animates '" + track.target +
                 "', which is not below it");
            continue;
        }
        Apply(track, *target, time);
    }
}

void Animator::Apply(const AnimatorController::Track& track, GameObject& target, float time) {
    const std::vector<AnimatorController::Key>& keys = track.keys;
    const std::size_t at = KeyAt(keys, time);
    const float blend = Blend(keys, at, time);
    const AnimatorController::Key& from = keys[at];
    // At the last key this is the same key as `from`, which keeps the index in range.
    const AnimatorController::Key& to = keys[std::min(at + 1, keys.size() - 1)];
    // std::lerp stays finite between finite keys, however far apart they are.
    const float value = std::lerp(from.value, to.value, blend);
    const Vector3 vector{std::lerp(from.vector.x, to.vector.x, blend),
                         std::lerp(from.vector.y, to.vector.y, blend),
                         std::lerp(from.vector.z, to.vector.z, blend)};
    // Only the member that the property uses is tested, so an odd `vector` does not block an
    // opacity track.
    const bool blended =
        track.property == AnimatorController::Property::Opacity
            ? std::isfinite(value)
            : std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
    if (track.property != AnimatorController::Property::Active && !blended) {
        // A controller built in code can hold keys no file may: it never reaches the object.
        Warn("'" + target.Name() + "' would be given a value that is not a finite number");
        return;
    }
    switch (track.property) {
        case AnimatorController::Property::Opacity:
            if (auto* group = target.GetComponent<CanvasGroup>()) {
                group->SetAlpha(value);
            } else {
                Warn("'" + target.Name() + "' has no CanvasGroup for its opacity");
            }
            break;
        case AnimatorController::Property::Scale:
            target.GetTransform().SetLocalScale(vector);
            break;
        case AnimatorController::Property::Position:
            if (auto* rect = target.GetComponent<CanvasRect>()) {
                // An anchored position has two axes; the z of the key is dropped here.
                rect->SetAnchoredPosition({vector.x, vector.y});
            } else {
                target.GetTransform().SetLocalPosition(vector);
            }
            break;
        case AnimatorController::Property::Active: {
            const bool on = from.value >= 0.5f;  // steps: the last key reached holds
            // Poses run each frame while playing, so SetActive is called just when the flag
            // changes. With keys 0 at 0 s and 1 at 2 s the object stays off at 1.9 s and turns on
            // at 2 s.
            if (target.ActiveSelf() != on) {
                target.SetActive(on);
            }
            break;
        }
    }
}

void Animator::Warn(const std::string& text) {
    // The whole text is the key, so the same fault on another state or target is still logged.
    if (warned_.insert(text).second) {
        Log::Warning("animator on '" + GetGameObject().Name() + "': " + text);
    }
}

void Animator::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("controller", controller_);
}

}  // namespace Engine
