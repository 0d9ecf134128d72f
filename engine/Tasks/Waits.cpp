/*
 * Forwards each free wait to the method of the same name on the calling thread's current
 * scheduler, after one shared check that there is one.
 */
#include "engine/Tasks/Waits.h"

#include <stdexcept>
#include <string>

#include "engine/Tasks/TaskScheduler.h"

namespace Engine {
namespace {

// The operation name opens the exception text, so a failed Delay call reads "Delay needs a current
// TaskScheduler". The caller does not own the returned scheduler.
TaskScheduler& Scheduler(const char* operation) {
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (!scheduler) {
        throw std::logic_error(std::string(operation) +
                               " needs a current TaskScheduler; the runtime sets one for its "
                               "frame (tests: TaskScheduler::Scope)");
    }
    return *scheduler;
}

}  // namespace

Task<void> Delay(int milliseconds, CancellationToken token) {
    return Scheduler("Delay").Delay(milliseconds, std::move(token));
}

Task<void> NextFrame() {
    return Scheduler("NextFrame").NextFrame();
}

Task<void> WaitUntil(std::function<bool()> condition, CancellationToken token) {
    return Scheduler("WaitUntil").WaitUntil(std::move(condition), std::move(token));
}

}  // namespace Engine
