/*
 * Passes queued jobs to worker threads, which share the queue and the stop flag under one mutex.
 * Jobs run and are handed to the callback outside that mutex, so a slow job holds up neither
 * Submit nor the other workers.
 */
#include "engine/Tasks/WorkerPool.h"

#include <algorithm>
#include <utility>

namespace Engine {

WorkerPool::WorkerPool(std::size_t threads, Done done, std::function<void()> onThreadStart)
    : threadCount_(std::max<std::size_t>(threads, 1)),
      done_(std::move(done)),
      onThreadStart_(std::move(onThreadStart)) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a worker that has just tested the condition but is not yet
        // asleep cannot miss the wakeup.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void WorkerPool::Submit(std::unique_ptr<WorkerJob> job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
        while (threads_.size() < threadCount_) {
            threads_.emplace_back([this] { Loop(); });
        }
    }
    wake_.notify_one();
}

void WorkerPool::Loop() {
    if (onThreadStart_) {
        onThreadStart_();
    }
    for (;;) {
        std::unique_ptr<WorkerJob> job;
        {
            std::unique_lock lock(mutex_);
            // The condition also covers spurious wakeups and jobs queued before this thread began
            // to wait.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) {
                return;  // stopping, and all queued work is done
            }
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job->Run();
        done_(std::move(job));
    }
}

}  // namespace Engine
