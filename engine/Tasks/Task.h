#pragma once

#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/Object/Object.h"
#include "engine/Tasks/TaskCanceledError.h"
#include "engine/Tasks/TaskPromise.h"
#include "engine/Tasks/TaskState.h"
#include "engine/Tasks/TaskStatus.h"

namespace Engine {

// The result of an async flow (a coroutine returning Task<T>), or of an operation that
// completes later. Main thread only.
//
// Eager: calling a coroutine runs its body at once up to its first wait. The flow then goes on
// by itself, whether or not anyone keeps the Task; dropping the Task is start-and-forget.
// Copies of a Task are cheap and share one state: each reads the same result.
//
// Inside a flow, `co_await task` gives the value, rethrows the fault, or throws
// TaskCanceledError; awaiting a completed task does not suspend, and any number of flows may
// await one task. Every continuation runs inside TaskScheduler::RunFrame. Only tasks can be
// awaited in a flow.
//
// Owner: a member coroutine of a class derived from Object belongs to that object (so does a
// free coroutine whose first parameter is such an object, by reference); any other flow
// belongs to the owner of the flow running when it is created (see StartOwned), or to none.
// So the owner can be read at the call: `this` or the first argument, else whoever calls.
// When the owner is destroyed the flow is never resumed again: its frame is destroyed and its
// task is Canceled.
//
// The trap this leaves: only the owner is watched. Any other reference or pointer parameter,
// and any reference the body takes to another object (its transform, say), may dangle after
// the first wait, when that object has been destroyed meanwhile. Copy what the flow needs
// before its first wait, or hold an Engine::Ref and check it after every wait.
// (GameSaver::SaveLocalData takes its record by reference and is safe only because it
// serialises the record before its first wait.)
//
// A fault nobody observes (no awaiter, and the last Task dropped without Result or Exception
// read) is logged once as an error.
//
// g++ 12: write `auto t = c ? A() : B(); co_await std::move(t);`, never `co_await (c ? A() :
// B())`; await into locals, not inside braces; never make a capturing lambda a coroutine.
template <class T>
class Task {
    static_assert(!std::is_reference_v<T>, "Task results are values");

public:
    using promise_type = Detail::TaskPromise<T>;

    // An empty task: IsValid() is false and everything else throws.
    Task() = default;
    explicit Task(Detail::StateRef<Detail::TaskState<T>> state) : state_(std::move(state)) {}

    bool IsValid() const { return static_cast<bool>(state_); }
    TaskStatus Status() const { return Checked().Status(); }
    bool IsCompleted() const { return Checked().IsCompleted(); }

    // The value of a completed task, or throws its fault or TaskCanceledError. Throws
    // std::logic_error while it is still running.
    const T& Result() const {
        Detail::TaskState<T>& state = Checked();
        if (!state.IsCompleted()) {
            throw std::logic_error("Task::Result read before the task completed");
        }
        state.RethrowIfFailed();
        return state.Value();
    }
    // The fault of a faulted task, else null. Reading it counts as observing the fault.
    std::exception_ptr Exception() const { return Checked().Exception(); }

    static Task FromResult(T value) {
        auto state = Detail::MakeState<T>();
        state->TrySetResult(std::move(value));
        return Task(std::move(state));
    }
    static Task FromException(std::exception_ptr error) {
        auto state = Detail::MakeState<T>();
        state->TrySetException(std::move(error));
        return Task(std::move(state));
    }
    static Task FromCanceled() {
        auto state = Detail::MakeState<T>();
        state->TrySetCanceled();
        return Task(std::move(state));
    }

private:
    friend struct Detail::TaskAccess;

    Detail::TaskState<T>& Checked() const {
        if (!state_) {
            throw std::logic_error("used an empty Task");
        }
        return *state_;
    }

    Detail::StateRef<Detail::TaskState<T>> state_;
};

template <>
class Task<void> {
public:
    using promise_type = Detail::TaskPromise<void>;

    Task() = default;
    explicit Task(Detail::StateRef<Detail::TaskState<void>> state) : state_(std::move(state)) {}

    bool IsValid() const { return static_cast<bool>(state_); }
    TaskStatus Status() const { return Checked().Status(); }
    bool IsCompleted() const { return Checked().IsCompleted(); }

    // Returns if the task ran to completion, else throws its fault or TaskCanceledError;
    // std::logic_error while it is still running.
    void Result() const {
        Detail::TaskState<void>& state = Checked();
        if (!state.IsCompleted()) {
            throw std::logic_error("Task::Result read before the task completed");
        }
        state.RethrowIfFailed();
    }
    std::exception_ptr Exception() const { return Checked().Exception(); }

    static Task CompletedTask() {
        auto state = Detail::MakeState<void>();
        state->TrySetResult();
        return Task(std::move(state));
    }
    static Task FromException(std::exception_ptr error) {
        auto state = Detail::MakeState<void>();
        state->TrySetException(std::move(error));
        return Task(std::move(state));
    }
    static Task FromCanceled() {
        auto state = Detail::MakeState<void>();
        state->TrySetCanceled();
        return Task(std::move(state));
    }

private:
    friend struct Detail::TaskAccess;

    Detail::TaskState<void>& Checked() const {
        if (!state_) {
            throw std::logic_error("used an empty Task");
        }
        return *state_;
    }

    Detail::StateRef<Detail::TaskState<void>> state_;
};

inline Task<void> Detail::TaskPromise<void>::get_return_object() {
    SetHandle(CoroutineHandle<TaskPromise>::from_promise(*this));
    return MakeReturnObject();
}

// Calls `start` (a callable returning a Task) with `owner` as the ambient owner, so that the
// flows it creates belong to `owner` unless they are member coroutines of another object.
template <class F>
auto StartOwned(const Object& owner, F&& start) -> decltype(std::forward<F>(start)()) {
    Detail::AmbientOwnerScope scope(owner.Life());
    return std::forward<F>(start)();
}

}  // namespace Engine
