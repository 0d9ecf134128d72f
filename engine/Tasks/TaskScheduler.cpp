/*
 * Drives coroutine flows from one RunFrame call per frame. Delay, WaitUntil and Post only record
 * work; RunFrame completes the tasks behind it and resumes the flows that were waiting, so flow
 * bodies continue at the end of the frame. Flows sit in a list of all flows and in an index by
 * owner, through which a destroyed owner or scheduler cancels them. inbox_ is filled under
 * inboxMutex_; the other lists have no lock and belong to the thread that runs the frames.
 */
#include "engine/Tasks/TaskScheduler.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/Services/Log.h"
#include "engine/Tasks/FlowPromise.h"
#include "engine/Tasks/WorkerPool.h"

namespace Engine {
namespace {

thread_local TaskScheduler* current = nullptr;
thread_local TaskScheduler* workerScheduler = nullptr;

// Shares the inbox with worker jobs. Post skips the pool, so Run has nothing to do and the
// callable runs in Deliver, on the thread of RunFrame.
class PostedCall final : public WorkerJob {
public:
    explicit PostedCall(std::function<void()> callable) : callable_(std::move(callable)) {}
    void Run() noexcept override {}
    void Deliver() override { callable_(); }

private:
    std::function<void()> callable_;
};

struct Later {
    template <class T>
    bool operator()(const T& a, const T& b) const {
        // Reversed on purpose: the standard heap keeps its greatest element in front, so this puts
        // the earliest timer there. Equal times fall back to creation order: of two timers due at
        // 2.0 with orders 3 and 5, order 3 comes first.
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
};

// Cancels `state` when `token` is.
std::unique_ptr<CancellationRegistration> CancelOn(
    const CancellationToken& token, const Detail::StateRef<Detail::TaskState<void>>& state) {
    if (!token.CanBeCanceled()) {
        return nullptr;
    }
    // The registration is kept in the Timer, so destroying the timer also removes the callback and
    // the state reference it captured.
    return std::make_unique<CancellationRegistration>(
        token.Register([state] { state->TrySetCanceled(); }));
}

}  // namespace

TaskScheduler::TaskScheduler(std::size_t workerThreads)
    : workers_(std::make_unique<WorkerPool>(
          workerThreads,
          [this](std::unique_ptr<WorkerJob> job) {
              std::lock_guard lock(inboxMutex_);
              inbox_.push_back(std::move(job));
          },
          [this] { workerScheduler = this; })) {}

TaskScheduler::~TaskScheduler() {
    // The pool goes first because its callbacks use this object's inbox and mutex.
    workers_.reset();
    std::vector<std::unique_ptr<WorkerJob>> undelivered;
    {
        std::lock_guard lock(inboxMutex_);
        undelivered.swap(inbox_);
    }
    // Destroyed outside the lock, since a job's destructor may run code that calls Post. These
    // jobs are never delivered.
    undelivered.clear();
    while (Detail::FlowLink* link = allFlows_.Front()) {
        Detail::FlowPromiseBase& flow = *link->flow;
        if (!flow.suspended_) {
            // Destroyed from inside a running flow: it ends at its next wait, on its own.
            Unregister(flow);
            // This frame outlives the scheduler, so it must not keep a pointer to it.
            flow.scheduler_ = nullptr;
        }
        CancelFlow(flow);
    }
    timers_.clear();
    nextFrame_.clear();
    conditions_.clear();
}

TaskScheduler* TaskScheduler::Current() {
    return current;
}
TaskScheduler* TaskScheduler::OfWorkerThread() {
    return workerScheduler;
}

TaskScheduler::Scope::Scope(TaskScheduler& scheduler) : previous_(current) {
    current = &scheduler;
}
TaskScheduler::Scope::~Scope() {
    current = previous_;
}

// --- Frame --------------------------------------------------------------------------------

void TaskScheduler::RunFrame(double nowSeconds) {
    // Thrown before the guard exists, so the outer call's flag stays set.
    if (inRunFrame_) {
        throw std::logic_error("TaskScheduler::RunFrame called from inside RunFrame");
    }
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{inRunFrame_};
    inRunFrame_ = true;
    now_ = nowSeconds;

    // Taken out first, so a NextFrame wait begun by a flow resumed below lands in the fresh list
    // and completes one frame later.
    std::vector<Timer> nextFrame = std::exchange(nextFrame_, {});
    for (Timer& timer : nextFrame) {
        timer.state->TrySetResult();
    }
    nextFrame.clear();
    // ResumeReady comes last so that flows released by the steps before it go on in this same
    // frame.
    workers_->RunQueued(kThreadlessJobBudget);
    DeliverInbox();
    CompleteDueTimers();
    TestConditions();
    ResumeReady();
}

void TaskScheduler::DeliverInbox() {
    std::vector<std::unique_ptr<WorkerJob>> delivered;
    {
        // Only the swap is locked. A delivered callable may call Post, whose job then waits for
        // the next frame.
        std::lock_guard lock(inboxMutex_);
        delivered.swap(inbox_);
    }
    for (auto& job : delivered) {
        try {
            job->Deliver();
        } catch (const std::exception& e) {
            Log::Error(std::string("Posted callable threw: ") + e.what());
        } catch (...) {
            Log::Error("Posted callable threw: unknown exception");
        }
        job.reset();
    }
}

void TaskScheduler::PushTimer(Timer timer) {
    timers_.push_back(std::move(timer));
    std::push_heap(timers_.begin(), timers_.end(), Later());
}

void TaskScheduler::CompleteDueTimers() {
    while (!timers_.empty() && timers_.front().due <= now_ + kClockTolerance) {
        std::pop_heap(timers_.begin(), timers_.end(), Later());
        // Removed from the heap before it completes. A timer whose token fired stays until it is
        // due, and completing it then has no effect.
        Timer timer = std::move(timers_.back());
        timers_.pop_back();
        timer.state->TrySetResult();
    }
}

void TaskScheduler::TestConditions() {
    // A test may itself call WaitUntil, which would grow the vector being walked.
    std::vector<Condition> testing = std::exchange(conditions_, {});
    std::vector<Condition> kept;
    for (Condition& condition : testing) {
        auto& state = *condition.state;
        // Nobody can see the outcome any more (the awaiting flow is gone): stop calling it,
        // as it may refer to that flow's locals.
        if (state.IsCompleted() || state.RefCount() == 1) {
            continue;
        }
        // Checked before the test is called, because the test may use the destroyed owner.
        if ((condition.owner && condition.owner->destroyed) ||
            condition.token.IsCancellationRequested()) {
            state.TrySetCanceled();
            continue;
        }
        try {
            if (condition.test()) {
                state.TrySetResult();
                continue;
            }
        } catch (...) {
            state.TrySetException(std::current_exception());
            continue;
        }
        kept.push_back(std::move(condition));
    }
    // Conditions added while testing wait for the next frame, after the older ones.
    for (Condition& added : conditions_) {
        kept.push_back(std::move(added));
    }
    conditions_ = std::move(kept);
}

void TaskScheduler::ResumeReady() {
    // Runs until the queue is empty, so flows made ready by a resumed flow also run in this frame.
    while (Detail::FlowLink* link = ready_.PopFront()) {
        Detail::FlowPromiseBase& flow = *link->flow;
        flow.waitList_ = nullptr;
        if (flow.owner_ && flow.owner_->destroyed) {
            // Cancelling destroys the flow and its owner_ pointer; this copy keeps the LifeBlock
            // alive for the whole call.
            const std::shared_ptr<LifeBlock> owner = flow.owner_;
            OnOwnerDestroyed(*owner);
            continue;
        }
        // The flow may have finished and freed its frame, so it must not be touched after this.
        flow.handle_.resume();
    }
}

// --- Flows --------------------------------------------------------------------------------

void TaskScheduler::Register(Detail::FlowPromiseBase& flow) {
    allFlows_.PushBack(flow.allLink_);
    ++flowCount_;
    if (flow.owner_) {
        owners_[flow.owner_.get()].PushBack(flow.ownerLink_);
        if (flow.owner_->destroyed) {
            flow.abandoned_ = true;
            flow.state_->TrySetCanceled();
        }
    }
}

void TaskScheduler::Unregister(Detail::FlowPromiseBase& flow) {
    // The linked flags make a second call harmless, and let a flow already taken off its owner's
    // list skip the lookup.
    if (flow.allLink_.linked) {
        allFlows_.Remove(flow.allLink_);
        --flowCount_;
    }
    if (flow.ownerLink_.linked) {
        auto it = owners_.find(flow.owner_.get());
        it->second.Remove(flow.ownerLink_);
        if (it->second.Empty()) {
            owners_.erase(it);
        }
    }
}

void TaskScheduler::Enqueue(Detail::FlowPromiseBase& flow) {
    // Uses the same link as a task's awaiter list, so the flow must have left that list first.
    ready_.PushBack(flow.waitLink_);
    flow.waitList_ = &ready_;
}

void TaskScheduler::CancelFlow(Detail::FlowPromiseBase& flow) {
    flow.state_->TrySetCanceled();
    if (flow.suspended_) {
        // Only a suspended coroutine may be destroyed; `flow` is gone afterwards. A running one is
        // marked instead and ends at its next wait.
        flow.handle_.destroy();
    } else {
        flow.abandoned_ = true;
    }
}

void TaskScheduler::OnOwnerDestroyed(const LifeBlock& owner) {
    auto it = owners_.find(&owner);
    if (it == owners_.end()) {
        return;
    }
    Detail::FlowList list = std::move(it->second);
    owners_.erase(it);
    std::vector<Detail::FlowPromiseBase*> flows;
    // Popping clears each link's flag, so Unregister will not look for the erased index entry when
    // the frame is destroyed.
    while (Detail::FlowLink* link = list.PopFront()) {
        flows.push_back(link->flow);
    }
    // Destroying one frame cannot destroy another of these: they have left the owner index.
    for (Detail::FlowPromiseBase* flow : flows) {
        CancelFlow(*flow);
    }
}

std::size_t TaskScheduler::FlowCount(const LifeBlock& owner) const {
    auto it = owners_.find(&owner);
    if (it == owners_.end()) {
        return 0;
    }
    std::size_t count = 0;
    for (const Detail::FlowLink* link = it->second.Front(); link; link = link->next) {
        ++count;
    }
    return count;
}

// --- Waits ----------------------------------------------------------------------------------

Task<void> TaskScheduler::Delay(int milliseconds, CancellationToken token) {
    if (token.IsCancellationRequested()) {
        return Task<void>::FromCanceled();
    }
    auto state = Detail::MakeState<void>();
    Timer timer{0.0, nextOrder_++, state, CancelOn(token, state)};
    if (milliseconds <= 0) {
        nextFrame_.push_back(std::move(timer));
    } else {
        // Delays started within a frame share its time; outside one, now_ may be old, so the clock
        // is read if there is one. From 10.0, 250 ms gives 10.25.
        const double start = inRunFrame_ || !clock_ ? now_ : clock_();
        timer.due = start + milliseconds / 1000.0;
        PushTimer(std::move(timer));
    }
    return Task<void>(std::move(state));
}

Task<void> TaskScheduler::NextFrame() {
    return Delay(0);
}

Task<void> TaskScheduler::WaitUntil(std::function<bool()> condition, CancellationToken token) {
    if (token.IsCancellationRequested()) {
        return Task<void>::FromCanceled();
    }
    try {
        // Tested at once, so a condition that already holds costs no frame. A throw becomes the
        // task's fault and does not reach the caller directly.
        if (condition()) {
            return Task<void>::CompletedTask();
        }
    } catch (...) {
        return Task<void>::FromException(std::current_exception());
    }
    auto state = Detail::MakeState<void>();
    const std::shared_ptr<LifeBlock>* owner = Detail::AmbientOwner();
    // The token is stored and polled, not registered: a callback holding the state would keep its
    // count above 1 and defeat the abandoned-wait check in TestConditions.
    conditions_.push_back(
        {std::move(condition), std::move(token), state, owner ? *owner : nullptr});
    return Task<void>(std::move(state));
}

void TaskScheduler::Post(std::function<void()> callable) {
    auto job = std::make_unique<PostedCall>(std::move(callable));
    std::lock_guard lock(inboxMutex_);
    inbox_.push_back(std::move(job));
}

bool TaskScheduler::HasWorkerThreads() const {
    return workers_ && workers_->HasThreads();
}

void TaskScheduler::Submit(std::unique_ptr<WorkerJob> job) {
    // Null once the destructor has reset the pool; the job is then dropped without running.
    if (workers_) {
        workers_->Submit(std::move(job));
    }
}

}  // namespace Engine
