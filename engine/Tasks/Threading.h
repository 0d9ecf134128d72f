#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/Tasks/Task.h"
#include "engine/Tasks/TaskScheduler.h"
#include "engine/Tasks/TaskState.h"
#include "engine/Tasks/WorkerJob.h"

namespace Engine {

namespace Detail {

template <class R, class F>
class WorkerCall final : public WorkerJob {
public:
    WorkerCall(F work, StateRef<TaskState<R>> state)
        : work_(std::move(work)), state_(std::move(state)) {}

    void Run() noexcept override {
        try {
            if constexpr (std::is_void_v<R>) {
                work_();
            } else {
                result_.emplace(work_());
            }
        } catch (...) {
            error_ = std::current_exception();
        }
    }
    void Deliver() override {
        if (error_) {
            state_->TrySetException(error_);
        } else if constexpr (std::is_void_v<R>) {
            state_->TrySetResult();
        } else {
            state_->TrySetResult(std::move(*result_));
        }
    }

private:
    F work_;
    StateRef<TaskState<R>> state_;
    std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> result_{};
    std::exception_ptr error_;
};

}  // namespace Detail

// Runs `work` on one of the current scheduler's worker threads; the task completes with its
// result (or exception) in a later RunFrame, on the main thread. `work` runs on another thread:
// it must not touch main-thread state, and must capture by value what it uses (the awaiting
// flow may be destroyed with its owner while the work runs). `work` itself is destroyed on the
// main thread. Throws std::logic_error when there is no current scheduler.
template <class F>
auto RunOnWorker(F work) -> Task<std::invoke_result_t<F&>> {
    using R = std::invoke_result_t<F&>;
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (!scheduler) {
        throw std::logic_error(
            "RunOnWorker needs a current TaskScheduler; the runtime sets one for its frame "
            "(tests: TaskScheduler::Scope)");
    }
    auto state = Detail::MakeState<R>();
    scheduler->Submit(std::make_unique<Detail::WorkerCall<R, F>>(std::move(work), state));
    return Task<R>(std::move(state));
}

// Runs `callable` on the main thread in the next RunFrame. Thread-safe: on the main thread it
// uses the current scheduler, on a worker thread that worker's scheduler; elsewhere call
// TaskScheduler::Post on the scheduler itself. Throws std::logic_error when there is none.
void Post(std::function<void()> callable);

}  // namespace Engine
