/*
 * Numbers the additions and remembers recent components with their number, so that an earlier
 * search can be checked against newer entries alone. Numbers never fall along the deque, which
 * both the trimming and the backward search rely on.
 */
#include "engine/Core/AdditionLog.h"

#include "engine/Core/Component.h"
#include "engine/Core/GameObject.h"

namespace Engine {

namespace {

template <class Visit>
void ForEachComponent(const GameObject& object, Visit& visit) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        visit(object.ComponentAt(i));
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        ForEachComponent(object.Child(i), visit);
    }
}

}  // namespace

void AdditionLog::NoteObject(const GameObject& object) {
    // Raised once for the whole subtree, so all its components share one number.
    ++generation_;
    auto keep = [this](Component& component) { Keep(component); };
    ForEachComponent(object, keep);
}

void AdditionLog::NoteComponent(Component& component) {
    ++generation_;
    Keep(component);
}

void AdditionLog::Keep(Component& component) {
    recent_.emplace_back(generation_, Ref<Component>(&component));
    if (recent_.size() > kKept) {
        // Drop the older half at once, so that trimming costs nothing per addition.
        const std::size_t dropped = recent_.size() / 2;
        // At 4097 entries the first 2048 go, and the number of the last one dropped is kept.
        // Entries sharing that number may be lost, but those with higher numbers are all still
        // here, so a query for exactly this number can be answered.
        completeAfter_ = recent_[dropped - 1].first;
        recent_.erase(recent_.begin(), recent_.begin() + static_cast<std::ptrdiff_t>(dropped));
    }
}

bool AdditionLog::MayHaveAddedSince(std::uint64_t generation,
                                    bool (*match)(const Component&)) const {
    if (generation < completeAfter_) {
        return true;
    }
    for (auto it = recent_.rbegin(); it != recent_.rend() && it->first > generation; ++it) {
        if (const Component* component = it->second.Get(); component && match(*component)) {
            return true;
        }
    }
    return false;
}

}  // namespace Engine
