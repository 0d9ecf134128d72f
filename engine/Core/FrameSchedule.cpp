/*
 * Keeps the systems of all steps in one list and runs those of a given step in the order added.
 * Remove only empties a system's callable, so indexes stay valid during a walk; Sweep erases the
 * emptied entries afterwards.
 */
#include "engine/Core/FrameSchedule.h"

#include <stdexcept>
#include <utility>

namespace Engine {

FrameSchedule::SystemId FrameSchedule::Add(FramePhase phase, std::function<void(float)> system) {
    if (IsRuntimeStep(phase)) {
        throw std::invalid_argument(
            "FrameSchedule::Add: that step is the runtime's own; give the system a step of its "
            "own in FramePhase");
    }
    if (!system) {
        throw std::invalid_argument("FrameSchedule::Add: empty system");
    }
    const SystemId id = nextId_++;
    systems_.push_back({id, phase, std::move(system)});
    return id;
}

void FrameSchedule::Remove(SystemId id) {
    for (System& system : systems_) {
        if (system.id == id) {
            system.run = nullptr;  // erased by Sweep; the list may be walked now
        }
    }
}

void FrameSchedule::Run(FramePhase phase, float deltaTime) {
    // The count is taken up front, so a system added during the walk waits for the next Run of its
    // step.
    const std::size_t count = systems_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (systems_[i].phase == phase && systems_[i].run) {
            // An Add made inside the call may reallocate the list, which the copy survives as
            // well.
            auto run = systems_[i].run;  // the system may remove itself
            run(deltaTime);
        }
    }
}

void FrameSchedule::Sweep() {
    std::erase_if(systems_, [](const System& system) { return !system.run; });
}

}  // namespace Engine
