#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/DataAsset.h"

namespace Engine {

// The states and triggers an Animator plays, as a data asset (type "Engine::AnimatorController",
// format in docs/animator-format.md). A state is a short clip of keyframed tracks; a trigger
// names the state it starts. Loading refuses a trigger or a `next` that names no state, a
// state without keys, keys out of time order, and two keys in a row whose values are further
// apart than a float reaches (blending between them would overflow).
class AnimatorController : public DataAsset {
public:
    // What a track animates on its target object.
    enum class Property {
        Opacity,   // the CanvasGroup's alpha, from `value`
        Scale,     // the local scale, from `vector`
        Position,  // the CanvasRect's anchored position (x, y), else the local position
        Active,    // the object's active flag: on while `value` >= 0.5; steps, never blends
    };

    struct Key {
        float time = 0.0f;  // from the start of the state [s, >= 0]
        float value = 0.0f;
        Vector3 vector;
        void Fields(FieldVisitor& visitor);
    };

    struct Track {
        std::string target;  // name path below the animator's object; empty: that object
        Property property = Property::Opacity;
        std::vector<Key> keys;  // in time order; between keys values blend linearly
        void Fields(FieldVisitor& visitor);
    };

    struct State {
        std::string name;
        bool loop = false;
        // Played when this state ends (not looping); empty: the last pose stays.
        std::string next;
        std::vector<Track> tracks;
        void Fields(FieldVisitor& visitor);
        // The time of its last key [s].
        float Length() const;
    };

    struct Trigger {
        std::string name;
        std::string state;
        void Fields(FieldVisitor& visitor);
    };

    std::vector<State> states;
    std::vector<Trigger> triggers;
    // Played when the animator starts; empty: none until a trigger.
    std::string entry;

    const State* FindState(std::string_view name) const;
    const Trigger* FindTrigger(std::string_view name) const;

    void VisitFields(FieldVisitor& visitor) override;
    void CheckFields(std::vector<AssetError>& problems) const override;
};

template <>
struct EnumNames<AnimatorController::Property> {
    static constexpr std::string_view names[] = {"Opacity", "Scale", "Position", "Active"};
};

}  // namespace Engine
