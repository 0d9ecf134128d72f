/*
 * Picks the scheduler for the calling thread, the current one before the worker's own, and
 * forwards the callable to it.
 */
#include "engine/Tasks/Threading.h"

namespace Engine {

void Post(std::function<void()> callable) {
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (!scheduler) {
        scheduler = TaskScheduler::OfWorkerThread();
    }
    if (!scheduler) {
        throw std::logic_error(
            "Post needs a current TaskScheduler on this thread (main or worker thread); "
            "elsewhere call TaskScheduler::Post");
    }
    scheduler->Post(std::move(callable));
}

}  // namespace Engine
