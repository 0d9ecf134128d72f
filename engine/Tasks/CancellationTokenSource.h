#pragma once

#include <memory>

#include "engine/Tasks/CancellationState.h"
#include "engine/Tasks/CancellationToken.h"

namespace Engine {

// Issues tokens and cancels them. Cancellation is final. Main thread only.
class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(std::make_shared<Detail::CancellationState>()) {}

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const { return state_->canceled; }

    // Requests cancellation and runs the registered callbacks in the order registered (the
    // first call only). A callback registered during Cancel runs at once.
    void Cancel();

private:
    std::shared_ptr<Detail::CancellationState> state_;
};

}  // namespace Engine
