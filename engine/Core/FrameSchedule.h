#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Core/FramePhase.h"

namespace Engine {

// The systems of the frame's steps: for each step that is not the runtime's own (FramePhase),
// the callables added for it, run in the order added with the frame's delta time [s]. Owned
// by the runtime, which runs the steps in order. Main thread only.
class FrameSchedule {
public:
    using SystemId = std::uint64_t;

    // Throws std::invalid_argument for a step of the runtime's own (IsRuntimeStep) or an empty
    // callable. A system added while its step runs first runs in the next frame.
    SystemId Add(FramePhase phase, std::function<void(float)> system);
    // Stops the system at once, also from inside itself; unknown ids are ignored.
    void Remove(SystemId id);

    void Run(FramePhase phase, float deltaTime);
    // Forgets removed systems; at the end of the frame, when no step runs.
    void Sweep();

private:
    struct System {
        SystemId id;
        FramePhase phase;
        std::function<void(float)> run;
    };

    std::vector<System> systems_;
    SystemId nextId_ = 1;
};

}  // namespace Engine
