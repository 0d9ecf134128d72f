#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/Object/Object.h"
#include "engine/Tasks/Coroutine.h"
#include "engine/Tasks/FlowPromise.h"
#include "engine/Tasks/TaskState.h"

namespace Engine {

template <class T>
class Task;

namespace Detail {

// Reaches the state inside a Task; for the promise and the completion sources.
struct TaskAccess {
    template <class T>
    static StateRef<TaskState<T>> Share(const Task<T>& task) {
        return task.state_;
    }
    template <class T>
    static StateRef<TaskState<T>> Take(Task<T>& task) {
        return std::move(task.state_);
    }
};

// The owner of a new flow: the object whose member coroutine it is (its first parameter, when
// that derives from Object), else the ambient owner.
inline const std::shared_ptr<LifeBlock>* OwnerFor() {
    return AmbientOwner();
}
template <class First, class... Rest>
const std::shared_ptr<LifeBlock>* OwnerFor(First& first, Rest&...) {
    if constexpr (std::is_base_of_v<Object, std::remove_cv_t<First>>) {
        return &first.Life();
    } else {
        return AmbientOwner();
    }
}

// What `co_await task` does inside a flow: no suspension when the task is already complete;
// otherwise the flow is parked and resumed by the scheduler in RunFrame.
template <class U>
class FlowAwaiter {
public:
    FlowAwaiter(FlowPromiseBase& flow, StateRef<TaskState<U>> state, bool mayMove)
        : flow_(&flow), state_(std::move(state)), mayMove_(mayMove) {
        if (!state_) {
            throw std::logic_error("awaited an empty Task");
        }
    }

    bool await_ready() const { return flow_->ReadyToContinue(*state_); }
    void await_suspend(CoroutineHandle<>) { flow_->Suspend(*state_); }
    U await_resume() {
        flow_->AfterWait();
        state_->RethrowIfFailed();
        if constexpr (!std::is_void_v<U>) {
            // The value moves out only when no other Task can still read it.
            if constexpr (std::is_copy_constructible_v<U>) {
                if (!mayMove_ || state_->RefCount() != 1) {
                    return state_->Value();
                }
            }
            return std::move(state_->Value());
        }
    }

private:
    FlowPromiseBase* flow_;
    StateRef<TaskState<U>> state_;
    bool mayMove_;
};

template <class T>
class TaskPromiseCommon : public FlowPromiseBase {
public:
    template <class... A>
    explicit TaskPromiseCommon(A&... args)
        : FlowPromiseBase(OwnerFor(args...), StateRef<TaskStateBase>(new TaskState<T>())) {}

    struct StartAwaiter {
        FlowPromiseBase* flow;
        bool await_ready() const noexcept { return true; }
        void await_suspend(CoroutineHandle<>) const noexcept {}
        void await_resume() const noexcept { flow->Enter(); }
    };
    // Eager: the body runs at once, up to its first wait, in the caller's call.
    StartAwaiter initial_suspend() noexcept { return {this}; }

    struct EndAwaiter {
        FlowPromiseBase* flow;
        bool await_ready() const noexcept {
            flow->Leave();
            return true;
        }
        void await_suspend(CoroutineHandle<>) const noexcept {}
        void await_resume() const noexcept {}
    };
    // The frame ends here; the state keeps the outcome.
    EndAwaiter final_suspend() noexcept { return {this}; }

    void unhandled_exception() noexcept { Fail(std::current_exception()); }

    template <class U>
    FlowAwaiter<U> await_transform(const Task<U>& task) {
        return FlowAwaiter<U>(*this, TaskAccess::Share(task), false);
    }
    template <class U>
    FlowAwaiter<U> await_transform(Task<U>&& task) {
        return FlowAwaiter<U>(*this, TaskAccess::Take(task), true);
    }

protected:
    TaskState<T>& TypedState() const { return static_cast<TaskState<T>&>(State()); }
    Task<T> MakeReturnObject() { return Task<T>(StateRef<TaskState<T>>(&TypedState())); }
};

template <class T>
class TaskPromise : public TaskPromiseCommon<T> {
public:
    template <class... A>
    explicit TaskPromise(A&... args) : TaskPromiseCommon<T>(args...) {}

    Task<T> get_return_object() {
        this->SetHandle(CoroutineHandle<TaskPromise>::from_promise(*this));
        return this->MakeReturnObject();
    }
    void return_value(T value) { this->TypedState().TrySetResult(std::move(value)); }
};

template <>
class TaskPromise<void> : public TaskPromiseCommon<void> {
public:
    template <class... A>
    explicit TaskPromise(A&... args) : TaskPromiseCommon<void>(args...) {}

    Task<void> get_return_object();  // in Task.h, where Task<void> is complete
    void return_void() { TypedState().TrySetResult(); }
};

}  // namespace Detail
}  // namespace Engine
