#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Tasks/WorkerJob.h"

namespace Engine {

// A few worker threads running jobs in the order submitted. All threads start with the first job.
// Each finished job is handed to `done` on the worker thread. The destructor finishes every
// queued job before joining, so work such as a file write is never cut off.
//
// With no threads (the browser build, where a page from a plain file host has none) the jobs
// wait in the queue until RunQueued runs them on the calling thread, each handed to `done`
// there; the destructor runs the rest.
class WorkerPool {
public:
    using Done = std::function<void(std::unique_ptr<WorkerJob>)>;

    // `threads` 0 for none; `onThreadStart` runs first on each worker thread (may be empty).
    WorkerPool(std::size_t threads, Done done, std::function<void()> onThreadStart = {});
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Thread-safe.
    void Submit(std::unique_ptr<WorkerJob> job);

    bool HasThreads() const { return threadCount_ > 0; }

    // Without threads: runs queued jobs in order, also those they submit, until none is left
    // or `budgetSeconds` have passed after the first; returns how many ran. With threads: 0.
    std::size_t RunQueued(double budgetSeconds);

private:
    void Loop();

    const std::size_t threadCount_;
    Done done_;
    std::function<void()> onThreadStart_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::unique_ptr<WorkerJob>> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace Engine
