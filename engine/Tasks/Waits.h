#pragma once

#include <functional>

#include "engine/Tasks/CancellationToken.h"
#include "engine/Tasks/Task.h"

namespace Engine {

// The waits of the current scheduler (TaskScheduler::Current()); see TaskScheduler for their
// contracts. Each throws std::logic_error when there is no current scheduler. Main thread only.

// Completes at the first RunFrame whose engine clock is >= start + `milliseconds`; 0 or less:
// the next RunFrame.
Task<void> Delay(int milliseconds, CancellationToken token = {});
// Completes at the next RunFrame, never the one in progress.
Task<void> NextFrame();
// Completes once `condition` is true: tested at the call, then once per RunFrame.
Task<void> WaitUntil(std::function<bool()> condition, CancellationToken token = {});

}  // namespace Engine
