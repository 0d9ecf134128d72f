#pragma once

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/Tasks/Task.h"
#include "engine/Tasks/TaskState.h"

namespace Engine {

// A task completed by hand: await Task() in a flow, complete it from an event handler, an
// update or another flow. Copies share one task. The first completion wins: Set... throws
// std::logic_error when the task has already completed, TrySet... returns false. Awaiters are
// resumed in RunFrame (the running one, or the next). Dropping every source without completing
// leaves the task running. Main thread only.
template <class T>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(Detail::MakeState<T>()) {}

    Engine::Task<T> Task() const { return Engine::Task<T>(state_); }

    template <class U = T>
    bool TrySetResult(U&& value) {
        return state_->TrySetResult(std::forward<U>(value));
    }
    template <class U = T>
    void SetResult(U&& value) {
        Check(TrySetResult(std::forward<U>(value)));
    }
    bool TrySetException(std::exception_ptr error) {
        return state_->TrySetException(std::move(error));
    }
    void SetException(std::exception_ptr error) { Check(TrySetException(std::move(error))); }
    bool TrySetCanceled() { return state_->TrySetCanceled(); }
    void SetCanceled() { Check(TrySetCanceled()); }

private:
    static void Check(bool set) {
        if (!set) {
            throw std::logic_error("TaskCompletionSource completed twice");
        }
    }

    Detail::StateRef<Detail::TaskState<T>> state_;
};

template <>
class TaskCompletionSource<void> {
public:
    TaskCompletionSource() : state_(Detail::MakeState<void>()) {}

    Engine::Task<void> Task() const { return Engine::Task<void>(state_); }

    bool TrySetResult() { return state_->TrySetResult(); }
    void SetResult() { Check(TrySetResult()); }
    bool TrySetException(std::exception_ptr error) {
        return state_->TrySetException(std::move(error));
    }
    void SetException(std::exception_ptr error) { Check(TrySetException(std::move(error))); }
    bool TrySetCanceled() { return state_->TrySetCanceled(); }
    void SetCanceled() { Check(TrySetCanceled()); }

private:
    static void Check(bool set) {
        if (!set) {
            throw std::logic_error("TaskCompletionSource completed twice");
        }
    }

    Detail::StateRef<Detail::TaskState<void>> state_;
};

}  // namespace Engine
