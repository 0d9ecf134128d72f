#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

#include "engine/Object/Object.h"

namespace Engine {

class Component;
class GameObject;

// Counts what is added to a runtime's scenes (scenes, objects entering a scene, components
// added to an object in a scene) and keeps the most recent components added, so that a search
// that found nothing can tell whether it would still find nothing by looking at what came
// since, not at every object. Owned by the runtime. Main thread only.
class AdditionLog {
public:
    // Changes with every addition; never on removals.
    std::uint64_t Generation() const { return generation_; }

    // A scene made: an addition without components of its own.
    void NoteScene() { ++generation_; }
    // An object entered a scene (made, copied or moved), with its components and those below it.
    void NoteObject(const GameObject& object);
    void NoteComponent(Component& component);

    // False when no component added after the addition count was `generation` matches (those
    // destroyed since do not count); true when one does, or when the log no longer reaches back
    // that far. [Limit: generation <= Generation()]
    bool MayHaveAddedSince(std::uint64_t generation, bool (*match)(const Component&)) const;

private:
    // Components added after this count are all in `recent_`.
    static constexpr std::size_t kKept = 4096;
    void Keep(Component& component);

    std::uint64_t generation_ = 0;
    std::uint64_t completeAfter_ = 0;
    std::deque<std::pair<std::uint64_t, Ref<Component>>> recent_;  // oldest first
};

}  // namespace Engine
