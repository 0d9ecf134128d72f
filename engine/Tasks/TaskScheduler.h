#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/Object/Object.h"
#include "engine/Tasks/CancellationRegistration.h"
#include "engine/Tasks/CancellationToken.h"
#include "engine/Tasks/FlowList.h"
#include "engine/Tasks/Task.h"
#include "engine/Tasks/WorkerJob.h"

namespace Engine {

class WorkerPool;

// A page served by a plain file host has no threads.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr std::size_t kPlatformWorkerThreads = 0;
#else
inline constexpr std::size_t kPlatformWorkerThreads = 2;
#endif

// Runs the continuations of async flows, all on the main thread at one point of the frame.
//
// The runtime owns one scheduler, makes it current (Scope) and calls RunFrame once per frame,
// in the frame's Tasks step (FramePhase), with the engine clock. Inside RunFrame, in order:
// next-frame waits of the previous frame complete; worker results and posted callables are
// delivered; due delays complete; wait-until conditions are tested; then every flow whose
// awaited task completed is resumed, and the ready queue is drained until empty, so a chain of
// nested awaits resolves in one RunFrame. A task completed outside RunFrame (in an update, an
// event handler) has its awaiters resumed at the next RunFrame. A flow is never resumed from
// inside another flow's wait, so the stack does not grow with chains of awaits.
//
// At the end of the frame the runtime calls OnOwnerDestroyed for every object it destroys,
// before freeing it. The scheduler also checks that a flow's owner is alive before each resume.
//
// Destroying the scheduler finishes the work queued on its worker threads, then destroys every
// flow frame still suspended, and cancels their tasks.
//
// Without worker threads (the browser build's default) the worker jobs run on the main thread
// at the start of RunFrame, before results are delivered, for up to kThreadlessJobBudget of it
// (at least one job per RunFrame); their results are delivered in that same RunFrame.
//
// Everything except Post and OfWorkerThread is main thread only.
class TaskScheduler {
public:
    static constexpr std::size_t kDefaultWorkerThreads = kPlatformWorkerThreads;
    // Time a RunFrame without worker threads gives to worker jobs after the first [s].
    static constexpr double kThreadlessJobBudget = 0.008;
    // A delay due within this much of the clock counts as due, so that sums of frame times
    // rounding just below a whole number of milliseconds do not cost a frame [s].
    static constexpr double kClockTolerance = 1e-6;

    // `workerThreads` 0 for none; they start with the first RunOnWorker.
    explicit TaskScheduler(std::size_t workerThreads = kDefaultWorkerThreads);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // The scheduler new flows bind to and the free operations (Delay, NextFrame, ...) use;
    // null when none. Per thread: set on the main thread by the runtime.
    static TaskScheduler* Current();
    // On one of this scheduler's worker threads, the scheduler; else null.
    static TaskScheduler* OfWorkerThread();

    // Makes a scheduler current while it lives; restores the previous one.
    class Scope {
    public:
        explicit Scope(TaskScheduler& scheduler);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        TaskScheduler* previous_;
    };

    // Once per frame; `nowSeconds` is the engine clock [s], never decreasing. Not re-entrant.
    void RunFrame(double nowSeconds);

    // Every flow owned by `owner` is never resumed again: its task becomes Canceled (awaiters
    // get TaskCanceledError at the next RunFrame) and its frame is destroyed at once, running
    // its locals' destructors; a flow running right now is destroyed at its next wait.
    void OnOwnerDestroyed(const LifeBlock& owner);

    // The engine clock [s], read when a delay starts outside RunFrame (in an update, an event
    // handler, before the first frame). Without one, such a delay counts from the clock of
    // the last RunFrame (0 before the first), which is up to a frame early when the frame in
    // progress has already advanced the engine clock. The runtime sets it.
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

    // Completes at the first RunFrame whose clock is >= start + `milliseconds`; 0 or less: at
    // the next RunFrame. The start is the clock of the RunFrame in progress, else the engine
    // clock (SetClock). Canceled (TaskCanceledError) when `token` is canceled, at the next RunFrame
    // at latest.
    Task<void> Delay(int milliseconds, CancellationToken token = {});
    // Completes at the next RunFrame; never the one in progress.
    Task<void> NextFrame();
    // Completes once `condition` is true: tested now (complete at once if true), then once per
    // RunFrame. An exception from it faults the task. Canceled when `token` is canceled or when
    // the ambient owner at the call is destroyed; the condition is then no longer called.
    Task<void> WaitUntil(std::function<bool()> condition, CancellationToken token = {});

    // Thread-safe: runs `callable` on the main thread in the next RunFrame, in the order
    // posted. An exception from it is logged as an error.
    void Post(std::function<void()> callable);
    // Thread-safe: runs the job on a worker thread, then delivers it in a later RunFrame.
    void Submit(std::unique_ptr<WorkerJob> job);

    // False without worker threads: a job then waits for the next RunFrame, so main-thread
    // code that must block on its work does that work itself.
    bool HasWorkerThreads() const;

    // The clock passed to the last RunFrame [s]; 0 before the first.
    double Now() const { return now_; }
    bool InRunFrame() const { return inRunFrame_; }
    // Flows whose frame is alive (suspended or running), all or of one owner.
    std::size_t FlowCount() const { return flowCount_; }
    std::size_t FlowCount(const LifeBlock& owner) const;

private:
    friend class Detail::FlowPromiseBase;

    struct Timer {
        double due = 0.0;  // [s]
        std::uint64_t order = 0;
        Detail::StateRef<Detail::TaskState<void>> state;
        std::unique_ptr<CancellationRegistration> registration;  // null without a token
    };
    struct Condition {
        std::function<bool()> test;
        CancellationToken token;
        Detail::StateRef<Detail::TaskState<void>> state;
        std::shared_ptr<LifeBlock> owner;
    };

    void Register(Detail::FlowPromiseBase& flow);
    void Unregister(Detail::FlowPromiseBase& flow);
    void Enqueue(Detail::FlowPromiseBase& flow);
    void CancelFlow(Detail::FlowPromiseBase& flow);
    void DeliverInbox();
    void PushTimer(Timer timer);
    void CompleteDueTimers();
    void TestConditions();
    void ResumeReady();

    std::function<double()> clock_;
    double now_ = 0.0;
    bool inRunFrame_ = false;
    std::uint64_t nextOrder_ = 0;
    std::size_t flowCount_ = 0;

    Detail::FlowList allFlows_;
    Detail::FlowList ready_;
    std::unordered_map<const LifeBlock*, Detail::FlowList> owners_;

    std::vector<Timer> timers_;  // a min-heap on (due, order)
    std::vector<Timer> nextFrame_;
    std::vector<Condition> conditions_;

    std::mutex inboxMutex_;
    std::vector<std::unique_ptr<WorkerJob>> inbox_;
    std::unique_ptr<WorkerPool> workers_;
};

}  // namespace Engine
