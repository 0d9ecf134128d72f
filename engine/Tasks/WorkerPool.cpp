/*
 * Runs jobs in first-in, first-out order from one mutex-guarded queue, on lazily started threads
 * or, with a thread count of zero, inside RunQueued. Both paths release the lock before running a
 * job and handing it to done_, so either may call Submit without deadlocking. Destruction drains
 * the queue first.
 */
#include "engine/Tasks/WorkerPool.h"

#include <chrono>
#include <utility>

namespace Engine {

WorkerPool::WorkerPool(std::size_t threads, Done done, std::function<void()> onThreadStart)
    : threadCount_(threads), done_(std::move(done)), onThreadStart_(std::move(onThreadStart)) {}

WorkerPool::~WorkerPool() {
    if (!HasThreads()) {
        while (RunQueued(1e9) > 0) {
        }
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so a worker cannot miss the change between testing its wait
        // condition and sleeping, which would hang the join.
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
        if (!HasThreads()) {
            return;
        }
        // Holding the mutex keeps concurrent first submits from starting more than threadCount_
        // threads.
        while (threads_.size() < threadCount_) {
            threads_.emplace_back([this] { Loop(); });
        }
    }
    wake_.notify_one();
}

std::size_t WorkerPool::RunQueued(double budgetSeconds) {
    if (HasThreads()) {
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    std::size_t ran = 0;
    for (;;) {
        std::unique_ptr<WorkerJob> job;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) {
                return ran;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job->Run();
        done_(std::move(job));
        ++ran;
        // Checked after each job, so one runs even on a zero budget; with 0.008 and 5 ms jobs, two
        // run.
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >=
            budgetSeconds) {
            return ran;
        }
    }
}

void WorkerPool::Loop() {
    if (onThreadStart_) {
        onThreadStart_();
    }
    for (;;) {
        std::unique_ptr<WorkerJob> job;
        {
            std::unique_lock lock(mutex_);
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
