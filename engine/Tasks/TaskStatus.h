#pragma once

namespace Engine {

// The state of a task. Running until it completes; the other three are final.
enum class TaskStatus {
    Running,
    RanToCompletion,
    Faulted,   // an exception escaped the flow, or SetException was called
    Canceled,  // TaskCanceledError escaped the flow, its owner was destroyed, or SetCanceled
};

}  // namespace Engine
