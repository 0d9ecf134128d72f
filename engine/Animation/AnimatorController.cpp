/*
 * Describes the clip data to a field visitor, finds states and triggers by name, and checks a
 * filled asset for content an animator could not play as written. CheckFields appends each problem
 * and carries on, so a single pass can report several mistakes, and it uses the same FindState
 * that playback uses to decide whether a name resolves. The find methods return pointers into the
 * asset's vectors, so changing those vectors can leave such a pointer dangling.
 */
#include "engine/Animation/AnimatorController.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
AssetError Problem(std::string field, std::string message) {
    AssetError error;
    error.field = std::move(field);
    error.message = std::move(message);
    return error;
}

// Whether the distance between two keys' values fits a float: the animator blends across it.
bool Blendable(float from, float to) {
    // The difference of 3e38 and -3e38 is 6e38, above the float maximum of about 3.4e38, so it
    // becomes infinite and fails. A NaN or infinite value in either key fails too.
    return std::isfinite(to - from);
}

bool Blendable(const AnimatorController::Track& track, const AnimatorController::Key& from,
               const AnimatorController::Key& to) {
    // Compares just the member the property animates; values left in the other one cannot get a
    // file refused.
    switch (track.property) {
        case AnimatorController::Property::Opacity:
            return Blendable(from.value, to.value);
        case AnimatorController::Property::Scale:
        case AnimatorController::Property::Position:
            return Blendable(from.vector.x, to.vector.x) && Blendable(from.vector.y, to.vector.y) &&
                   Blendable(from.vector.z, to.vector.z);
        case AnimatorController::Property::Active:
            break;  // steps, never blends
    }
    return true;
}
}  // namespace

void AnimatorController::Key::Fields(FieldVisitor& visitor) {
    visitor("time", time);
    visitor("value", value);
    visitor("vector", vector);
}

void AnimatorController::Track::Fields(FieldVisitor& visitor) {
    visitor("target", target);
    visitor("property", property);
    visitor("keys", keys);
}

void AnimatorController::State::Fields(FieldVisitor& visitor) {
    visitor("name", name);
    visitor("loop", loop);
    visitor("next", next);
    visitor("tracks", tracks);
}

// The longest track decides: last keys at 1 s and 2.5 s give 2.5. It reads the last key of each
// track, so it relies on keys being in time order. A state without keys lasts 0 s.
float AnimatorController::State::Length() const {
    float length = 0.0f;
    for (const Track& track : tracks) {
        if (!track.keys.empty()) {
            length = std::max(length, track.keys.back().time);
        }
    }
    return length;
}

void AnimatorController::Trigger::Fields(FieldVisitor& visitor) {
    visitor("name", name);
    visitor("state", state);
}

// An exact match in list order, so of two states with one name the first is found. CheckFields
// builds its test for duplicates on this.
const AnimatorController::State* AnimatorController::FindState(std::string_view name) const {
    for (const State& state : states) {
        if (state.name == name) {
            return &state;
        }
    }
    return nullptr;
}

const AnimatorController::Trigger* AnimatorController::FindTrigger(std::string_view name) const {
    for (const Trigger& trigger : triggers) {
        if (trigger.name == name) {
            return &trigger;
        }
    }
    return nullptr;
}

void AnimatorController::VisitFields(FieldVisitor& visitor) {
    DataAsset::VisitFields(visitor);
    visitor("states", states);
    visitor("triggers", triggers);
    visitor("entry", entry);
}

void AnimatorController::CheckFields(std::vector<AssetError>& problems) const {
    // An empty name passes, because `next` and `entry` may be left empty. A trigger's state may
    // not, which is why it gets a check of its own below.
    auto names = [&](const std::string& field, const std::string& name) {
        if (!name.empty() && !FindState(name)) {
            problems.push_back(Problem(field, "names no state: '" + name + "'"));
        }
    };
    for (std::size_t s = 0; s < states.size(); ++s) {
        const State& state = states[s];
        const std::string at = "states[" + std::to_string(s) + "]";
        if (state.name.empty()) {
            // FindState returns the first state of that name, so a different address means this
            // one is a repeat. With names a, b, a the problem is put on states[2] and not on
            // states[0].
            problems.push_back(Problem(at + ".name", "a state needs a name"));
        } else if (FindState(state.name) != &state) {
            problems.push_back(Problem(at + ".name", "the state '" + state.name + "' is twice"));
        }
        names(at + ".next", state.next);
        for (std::size_t t = 0; t < state.tracks.size(); ++t) {
            const std::vector<Key>& keys = state.tracks[t].keys;
            const std::string track = at + ".tracks[" + std::to_string(t) + "]";
            if (keys.empty()) {
                problems.push_back(Problem(track + ".keys", "a track needs at least one key"));
            }
            for (std::size_t k = 0; k < keys.size(); ++k) {
                const std::string key = track + ".keys[" + std::to_string(k) + "]";
                // Equal times are allowed and make a jump: 0, 1, 1 passes, while 0, 2, 1 is
                // reported at keys[2].
                const bool early = k > 0 && keys[k].time < keys[k - 1].time;
                // Written as a negated comparison so that a NaN time is refused along with
                // negative ones.
                if (!(keys[k].time >= 0.0f) || early) {
                    problems.push_back(
                        Problem(key + ".time", "key times start at 0 or later and never go back"));
                }
                if (k > 0 && !Blendable(state.tracks[t], keys[k - 1], keys[k])) {
                    // An Active track cannot get here, as Blendable accepts it, so anything but
                    // Opacity is a scale or position and uses `vector`.
                    const bool vector =
                        state.tracks[t].property != AnimatorController::Property::Opacity;
                    problems.push_back(Problem(key + (vector ? ".vector" : ".value"),
                                               "too far from the key before it to blend between "
                                               "them (their difference is beyond a float)"));
                }
            }
        }
        // Keys that all sit at 0 s give a length of 0, which leaves the animator no span to wrap
        // its time into.
        if (state.loop && !(state.Length() > 0.0f)) {
            problems.push_back(Problem(at + ".loop", "a looping state must last longer than 0 s"));
        }
    }
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        const std::string at = "triggers[" + std::to_string(i) + "]";
        if (triggers[i].name.empty()) {
            problems.push_back(Problem(at + ".name", "a trigger needs a name"));
        }
        names(at + ".state", triggers[i].state);
        if (triggers[i].state.empty()) {
            problems.push_back(Problem(at + ".state", "a trigger names the state it plays"));
        }
    }
    names("entry", entry);
}

}  // namespace Engine
