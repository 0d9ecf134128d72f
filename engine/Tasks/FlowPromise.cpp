/*
 * Carries a flow through its waits: Suspend parks it on an awaited task, completion only queues it
 * on the scheduler, and AfterWait runs once it is resumed. While the body runs, ambientOwner
 * points at the frame's own owner_, so the previous pointer must be put back before control leaves
 * or the frame dies.
 */
#include "engine/Tasks/FlowPromise.h"

#include <stdexcept>

#include "engine/Tasks/TaskCanceledError.h"
#include "engine/Tasks/TaskScheduler.h"

namespace Engine::Detail {
namespace {

thread_local const std::shared_ptr<LifeBlock>* ambientOwner = nullptr;

}  // namespace

const std::shared_ptr<LifeBlock>* AmbientOwner() {
    return ambientOwner;
}
void SetAmbientOwner(const std::shared_ptr<LifeBlock>* owner) {
    ambientOwner = owner;
}

FlowPromiseBase::FlowPromiseBase(const std::shared_ptr<LifeBlock>* owner,
                                 StateRef<TaskStateBase> state)
    : scheduler_(TaskScheduler::Current()), state_(std::move(state)) {
    waitLink_.flow = allLink_.flow = ownerLink_.flow = this;
    if (owner) {
        owner_ = *owner;
    }
    if (scheduler_) {
        scheduler_->Register(*this);
    }
}

FlowPromiseBase::~FlowPromiseBase() {
    // The awaiter in the frame is already destroyed here, so awaited_ may be the last reference to
    // the state whose list waitList_ points to; unlink before releasing it.
    if (waitList_) {
        waitList_->Remove(waitLink_);
    }
    awaited_.Reset();
    if (scheduler_) {
        scheduler_->Unregister(*this);
    }
}

void FlowPromiseBase::Enter() {
    savedAmbient_ = ambientOwner;
    ambientOwner = &owner_;
}

void FlowPromiseBase::Leave() {
    ambientOwner = savedAmbient_;
}

void FlowPromiseBase::Fail(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const TaskCanceledError&) {
        state_->TrySetCanceled();
    } catch (...) {
        state_->TrySetException(std::move(error));
    }
}

bool FlowPromiseBase::ReadyToContinue(const TaskStateBase& awaited) const {
    // Tested even when the awaited task is complete, so that the flow reaches Suspend and its
    // frame is destroyed there.
    if (abandoned_) {
        return false;
    }
    if (awaited.IsCompleted()) {
        return true;
    }
    if (!scheduler_) {
        throw std::logic_error(
            "an async flow waited with no current TaskScheduler; the runtime sets one for its "
            "frame (tests: TaskScheduler::Scope)");
    }
    return false;
}

void FlowPromiseBase::Suspend(TaskStateBase& awaited) {
    ambientOwner = savedAmbient_;
    if (abandoned_) {
        handle_.destroy();
        return;
    }
    suspended_ = true;
    awaited_ = StateRef<TaskStateBase>(&awaited);
    awaited.AddAwaiter(*this);
}

void FlowPromiseBase::AfterWait() {
    // Without a suspension savedAmbient_ must stay: ambientOwner is &owner_ now, and Leave would
    // otherwise restore a pointer into the ending frame.
    if (suspended_) {
        suspended_ = false;
        savedAmbient_ = ambientOwner;
        ambientOwner = &owner_;
    }
}

void FlowPromiseBase::OnAwaitedCompleted() {
    waitList_ = nullptr;
    awaited_.Reset();
    scheduler_->Enqueue(*this);
}

}  // namespace Engine::Detail
