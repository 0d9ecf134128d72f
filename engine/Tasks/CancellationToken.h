#pragma once

#include <functional>
#include <memory>

#include "engine/Tasks/CancellationRegistration.h"
#include "engine/Tasks/CancellationState.h"

namespace Engine {

// Tells an operation that its caller wants it stopped. Made by a CancellationTokenSource; a
// default-constructed token is never canceled. Cheap to copy. Main thread only.
class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state)
        : state_(std::move(state)) {}

    bool IsCancellationRequested() const { return state_ && state_->canceled; }
    // False for the default token, which can never be canceled.
    bool CanBeCanceled() const { return state_ != nullptr; }
    // Throws TaskCanceledError if cancellation was requested.
    void ThrowIfCancellationRequested() const;

    // Calls `callback` when cancellation is requested (at once if it already was), until the
    // registration is destroyed. Callbacks run in the order registered, inside Cancel().
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

private:
    std::shared_ptr<Detail::CancellationState> state_;
};

}  // namespace Engine
