#pragma once

#include <exception>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Tasks/Task.h"

namespace Engine {

// Completes when every task has completed. If any faulted or was canceled, the first such (in
// list order) is rethrown then, so the result is Faulted or Canceled like that task; otherwise
// the values come in list order. An empty list completes at once. Each task counts as
// observed. The wait is itself a flow, owned by the ambient owner.
Task<void> WhenAll(std::vector<Task<void>> tasks);

template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<T> values;
    values.reserve(tasks.size());
    std::exception_ptr firstError;
    for (Task<T>& task : tasks) {
        try {
            T value = co_await std::move(task);
            values.push_back(std::move(value));
        } catch (...) {
            if (!firstError) {
                firstError = std::current_exception();
            }
        }
    }
    if (firstError) {
        std::rethrow_exception(firstError);
    }
    co_return std::move(values);
}

}  // namespace Engine
