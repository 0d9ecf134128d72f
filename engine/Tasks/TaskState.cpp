/*
 * Settles a task at most once and hands its waiting flows on. Each TrySet call refuses a completed
 * task, and otherwise goes through Finish, which changes the status and notifies the awaiters.
 * Reading the outcome marks it observed, even before completion, and that flag decides whether the
 * destructor logs a fault.
 */
#include "engine/Tasks/TaskState.h"

#include <stdexcept>
#include <string>

#include "engine/Services/Log.h"
#include "engine/Tasks/FlowPromise.h"
#include "engine/Tasks/TaskCanceledError.h"

namespace Engine::Detail {
namespace {

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

TaskStateBase::~TaskStateBase() {
    if (status_ == TaskStatus::Faulted && !observed_) {
        Log::Error("Unobserved exception in async task: " + Describe(error_));
    }
}

bool TaskStateBase::TrySetException(std::exception_ptr error) {
    if (IsCompleted()) {
        return false;
    }
    // Stored first, so the exception is already in place when Finish makes the status Faulted and
    // notifies the awaiters.
    error_ = std::move(error);
    Finish(TaskStatus::Faulted);
    return true;
}

bool TaskStateBase::TrySetCanceled() {
    if (IsCompleted()) {
        return false;
    }
    Finish(TaskStatus::Canceled);
    return true;
}

void TaskStateBase::RethrowIfFailed() {
    observed_ = true;
    if (status_ == TaskStatus::Faulted) {
        std::rethrow_exception(error_);
    }
    if (status_ == TaskStatus::Canceled) {
        throw TaskCanceledError();
    }
}

std::exception_ptr TaskStateBase::Exception() {
    observed_ = true;
    return error_;
}

void TaskStateBase::AddAwaiter(FlowPromiseBase& flow) {
    // The link is part of the flow itself, so queueing allocates nothing; waitList_ records which
    // list holds it.
    awaiters_.PushBack(flow.waitLink_);
    flow.waitList_ = &awaiters_;
}

void TaskStateBase::Finish(TaskStatus status) {
    status_ = status;
    if (awaiters_.Empty()) {
        return;
    }
    // Without this reference, the count could reach zero inside the loop and delete the list being
    // walked.
    StateRef<TaskStateBase> keepAlive(this);  // the awaiters release their references
    while (FlowLink* link = awaiters_.PopFront()) {
        link->flow->OnAwaitedCompleted();
    }
}

}  // namespace Engine::Detail
