/*
 * Sets up, steps and tears down the engine's main loop. A frame advances the clock once, then
 * takes the phases in numeric order, handing each to the component updates, the task scheduler,
 * the destroy queue or the added systems. Teardown destroys the objects before it gives up the
 * world's runtime slot, so their callbacks can still use Current() if this runtime held it.
 */
#include "engine/Core/Runtime.h"

#include <stdexcept>

#include "engine/Core/WorldParts.h"

namespace Engine {
Runtime::Runtime() : tasks_(std::make_unique<TaskScheduler>()) {
    // Delays started in an update count from this frame's clock, not the last task step's.
    tasks_->SetClock([this] { return clock_.Time(); });
    static std::uint64_t serials = 0;
    // Incremented before use: the first runtime gets 1, and 0 stays the unset value.
    serial_ = ++serials;
    ClaimWorldPart(&WorldParts::runtime, this);
    // Flows started in the current runtime's frames wait in its scheduler.
    if (CurrentWorldParts().runtime == this) {
        taskScope_ = std::make_unique<TaskScheduler::Scope>(*tasks_);
    }
}

Runtime::~Runtime() {
    // Counts as a walk, so a SetParent from a destruction callback is deferred instead of changing
    // the tree under the loop.
    activation_.EnterWalk(HierarchyKey());
    for (std::size_t i = scenes_.Count(); i-- > 0;) {
        Scene& scene = scenes_.At(i);
        // The count is read again on each pass, as callbacks may change the roots.
        while (scene.RootCount() > 0) {
            destroyQueue_.DestroyNow(scene.Root(scene.RootCount() - 1));
        }
    }
    activation_.Abandon(HierarchyKey());
    scenes_.Clear();
    // The scope was built on the scheduler, so it must go first.
    taskScope_.reset();
    tasks_.reset();
    ReleaseWorldPart(&WorldParts::runtime, this);
}

Runtime& Runtime::Current() {
    Runtime* current = CurrentWorldParts().runtime;
    if (!current) {
        throw std::logic_error("no engine runtime exists");
    }
    return *current;
}

bool Runtime::HasCurrent() {
    return CurrentWorldParts().runtime != nullptr;
}

void Runtime::RunFrame(double elapsedSeconds) {
    clock_.Advance(elapsedSeconds);
    const float dt = clock_.DeltaTime();
    for (int step = static_cast<int>(kFirstFramePhase); step <= static_cast<int>(kLastFramePhase);
         ++step) {
        const auto phase = static_cast<FramePhase>(step);
        switch (phase) {
            case FramePhase::Start:
                updates_.RunStarts();
                break;
            case FramePhase::Update:
                updates_.RunUpdates(dt);
                break;
            case FramePhase::Tasks:
                tasks_->RunFrame(clock_.Time());
                break;
            case FramePhase::LateUpdate:
                updates_.RunLateUpdates(dt);
                break;
            case FramePhase::Destruction:
                destroyQueue_.Flush();
                updates_.Compact();
                break;
            default:
                schedule_.Run(phase, dt);
                break;
        }
    }
    // No step runs any more, so removed systems can be dropped.
    schedule_.Sweep();
}

}  // namespace Engine
