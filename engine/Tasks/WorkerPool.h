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
class WorkerPool {
public:
    using Done = std::function<void(std::unique_ptr<WorkerJob>)>;

    // `threads` >= 1; `onThreadStart` runs first on each worker thread (may be empty).
    WorkerPool(std::size_t threads, Done done, std::function<void()> onThreadStart = {});
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Thread-safe.
    void Submit(std::unique_ptr<WorkerJob> job);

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
