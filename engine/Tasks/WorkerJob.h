#pragma once

namespace Engine {

// A piece of work for the scheduler's worker threads: Run on a worker, then Deliver on the main
// thread inside RunFrame, then destroyed on the main thread. A job is moved between threads but
// never copied, so the main-thread-only things it holds (task states) are only touched on the
// main thread.
class WorkerJob {
public:
    virtual ~WorkerJob() = default;
    // On a worker thread. Must not throw: catch and keep the exception for Deliver.
    virtual void Run() noexcept = 0;
    // On the main thread.
    virtual void Deliver() = 0;
};

}  // namespace Engine
