/*
 * Awaits the tasks in list order and carries on after a failure, so the first error is rethrown
 * only once all have completed.
 */
#include "engine/Tasks/WhenAll.h"

namespace Engine {

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr firstError;
    for (Task<void>& task : tasks) {
        try {
            co_await std::move(task);
        } catch (...) {
            if (!firstError) {
                firstError = std::current_exception();
            }
        }
    }
    if (firstError) {
        std::rethrow_exception(firstError);
    }
}

}  // namespace Engine
