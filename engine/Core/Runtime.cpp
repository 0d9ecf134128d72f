/*
 * Drives a frame through its phases in order and tears the scenes down at the end. RunFrame
 * advances the clock once, then hands each phase to a built-in part or, by default, to the systems
 * in schedule_. Runtimes nest: a new one becomes current and remembers the one before it, which
 * its destructor puts back.
 */
#include "engine/Core/Runtime.h"

#include <stdexcept>

namespace Engine {
namespace {

Runtime* current = nullptr;

}  // namespace

Runtime::Runtime()
    : tasks_(std::make_unique<TaskScheduler>()),
      taskScope_(std::make_unique<TaskScheduler::Scope>(*tasks_)) {
    // Delays started in an update count from this frame's clock, not the last task step's.
    tasks_->SetClock([this] { return clock_.Time(); });
    static std::uint64_t serials = 0;
    serial_ = ++serials;
    previous_ = current;
    current = this;
}

Runtime::~Runtime() {
    activation_.EnterWalk(HierarchyKey());
    for (std::size_t i = scenes_.Count(); i-- > 0;) {
        Scene& scene = scenes_.At(i);
        // The count is read again after each root, so roots that a callback adds to this scene
        // meanwhile are destroyed too.
        while (scene.RootCount() > 0) {
            destroyQueue_.DestroyNow(scene.Root(scene.RootCount() - 1));
        }
    }
    activation_.Abandon(HierarchyKey());
    // The scope goes before the scheduler it refers to. `current` changes last, so callbacks
    // during the teardown can still call Runtime::Current().
    scenes_.Clear();
    taskScope_.reset();
    tasks_.reset();
    current = previous_;
}

Runtime& Runtime::Current() {
    if (!current) {
        throw std::logic_error("no engine runtime exists");
    }
    return *current;
}

bool Runtime::HasCurrent() {
    return current != nullptr;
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
    schedule_.Sweep();
}

}  // namespace Engine
