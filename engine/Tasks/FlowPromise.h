#pragma once

#include <exception>
#include <memory>

#include "engine/Object/Object.h"
#include "engine/Tasks/Coroutine.h"
#include "engine/Tasks/FlowList.h"
#include "engine/Tasks/TaskState.h"

namespace Engine {

class TaskScheduler;

namespace Detail {

// The ambient owner of this thread: the owner of the flow that is running, or the one set by
// StartOwned; null (or an empty pointer) for none. New flows without an Object first parameter
// take it.
const std::shared_ptr<LifeBlock>* AmbientOwner();
void SetAmbientOwner(const std::shared_ptr<LifeBlock>* owner);

// Makes `owner` the ambient owner while it lives.
class AmbientOwnerScope {
public:
    explicit AmbientOwnerScope(const std::shared_ptr<LifeBlock>& owner)
        : previous_(AmbientOwner()) {
        SetAmbientOwner(&owner);
    }
    ~AmbientOwnerScope() { SetAmbientOwner(previous_); }
    AmbientOwnerScope(const AmbientOwnerScope&) = delete;
    AmbientOwnerScope& operator=(const AmbientOwnerScope&) = delete;

private:
    const std::shared_ptr<LifeBlock>* previous_;
};

// The part of a Task<T> promise that is the same for every T: the flow's owner, its scheduler,
// its task state and its place in the scheduler's lists. A flow binds to the scheduler that is
// current when it is created; without one it can only complete without waiting.
class FlowPromiseBase {
public:
    FlowPromiseBase(const std::shared_ptr<LifeBlock>* owner, StateRef<TaskStateBase> state);
    ~FlowPromiseBase();
    FlowPromiseBase(const FlowPromiseBase&) = delete;
    FlowPromiseBase& operator=(const FlowPromiseBase&) = delete;

    // Coroutine protocol steps shared by all task promises.
    void SetHandle(CoroutineHandle<> handle) { handle_ = handle; }
    void Enter();  // the body starts
    void Leave();  // the body has ended
    void Fail(std::exception_ptr error);
    // await_ready for awaiting `awaited`: true when the flow may go on without suspending.
    bool ReadyToContinue(const TaskStateBase& awaited) const;
    // await_suspend: parks the flow on `awaited`. Destroys the frame instead if the flow's
    // owner was destroyed while it ran, so the caller must not touch the frame afterwards.
    void Suspend(TaskStateBase& awaited);
    // await_resume, before the result is read.
    void AfterWait();

    TaskStateBase& State() const { return *state_; }

private:
    friend class Engine::TaskScheduler;
    friend class TaskStateBase;

    void OnAwaitedCompleted();

    CoroutineHandle<> handle_;
    std::shared_ptr<LifeBlock> owner_;
    TaskScheduler* scheduler_ = nullptr;
    StateRef<TaskStateBase> state_;
    StateRef<TaskStateBase> awaited_;  // while parked on a task's awaiter list
    FlowList* waitList_ = nullptr;     // the list holding waitLink_: awaiters or ready queue
    FlowLink waitLink_;
    FlowLink allLink_;    // the scheduler's list of its flows
    FlowLink ownerLink_;  // the scheduler's list of the owner's flows
    const std::shared_ptr<LifeBlock>* savedAmbient_ = nullptr;
    bool suspended_ = false;
    bool abandoned_ = false;  // owner destroyed while the flow ran: ends at its next wait
};

}  // namespace Detail
}  // namespace Engine
