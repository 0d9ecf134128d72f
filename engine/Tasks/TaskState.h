#pragma once

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/Tasks/FlowList.h"
#include "engine/Tasks/TaskStatus.h"

namespace Engine::Detail {

// The shared record of one task: its status, result or exception, and the flows awaiting it.
// Task objects, the running frame and completion sources share it through an intrusive count
// (not atomic: main thread only). The first completion wins; later ones are ignored.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    void AddRef() noexcept { ++refs_; }
    void Release() noexcept {
        if (--refs_ == 0) {
            delete this;
        }
    }
    int RefCount() const noexcept { return refs_; }

    TaskStatus Status() const noexcept { return status_; }
    bool IsCompleted() const noexcept { return status_ != TaskStatus::Running; }

    bool TrySetException(std::exception_ptr error);
    bool TrySetCanceled();

    // Marks the outcome observed, then throws the fault or TaskCanceledError (if any).
    void RethrowIfFailed();
    // Marks the outcome observed; null unless faulted.
    std::exception_ptr Exception();

    // Queues `flow` to be resumed on its scheduler when this task completes.
    void AddAwaiter(FlowPromiseBase& flow);

protected:
    // Logs a fault that nobody observed.
    virtual ~TaskStateBase();
    // Sets the final status and queues every awaiter, in the order they started waiting.
    void Finish(TaskStatus status);

private:
    int refs_ = 0;
    TaskStatus status_ = TaskStatus::Running;
    bool observed_ = false;
    std::exception_ptr error_;
    FlowList awaiters_;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    template <class U>
    bool TrySetResult(U&& value) {
        if (IsCompleted()) {
            return false;
        }
        value_.emplace(std::forward<U>(value));
        Finish(TaskStatus::RanToCompletion);
        return true;
    }
    // Completed successfully only.
    T& Value() { return *value_; }

private:
    std::optional<T> value_;
};

template <>
class TaskState<void> final : public TaskStateBase {
public:
    bool TrySetResult() {
        if (IsCompleted()) {
            return false;
        }
        Finish(TaskStatus::RanToCompletion);
        return true;
    }
};

// An owning pointer to a task state.
template <class S>
class StateRef {
public:
    StateRef() = default;
    explicit StateRef(S* state) noexcept : state_(state) {
        if (state_) {
            state_->AddRef();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, S*> StateRef(const StateRef<U>& other)
    noexcept : StateRef(other.Get()) {}
    StateRef(const StateRef& other) noexcept : StateRef(other.state_) {}
    StateRef(StateRef&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
    StateRef& operator=(StateRef other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~StateRef() { Reset(); }

    void Reset() noexcept {
        if (S* state = std::exchange(state_, nullptr)) {
            state->Release();
        }
    }
    S* Get() const noexcept { return state_; }
    S* operator->() const noexcept { return state_; }
    S& operator*() const noexcept { return *state_; }
    explicit operator bool() const noexcept { return state_ != nullptr; }

private:
    S* state_ = nullptr;
};

template <class T>
StateRef<TaskState<T>> MakeState() {
    return StateRef<TaskState<T>>(new TaskState<T>());
}

}  // namespace Engine::Detail
