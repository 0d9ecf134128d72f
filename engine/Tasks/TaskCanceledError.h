#pragma once

#include <stdexcept>

namespace Engine {

// Thrown by awaiting a canceled task, by a wait whose cancellation token fired, and by
// CancellationToken::ThrowIfCancellationRequested. Escaping a flow it cancels the flow's task
// (status Canceled, not logged as an error).
class TaskCanceledError : public std::runtime_error {
public:
    TaskCanceledError() : std::runtime_error("the task was canceled") {}
    using std::runtime_error::runtime_error;
};

}  // namespace Engine
