/*
 * Lets an operation poll for cancellation or add a callback to the state it shares with the
 * source.
 */
#include "engine/Tasks/CancellationToken.h"

#include "engine/Tasks/TaskCanceledError.h"

namespace Engine {

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) {
        throw TaskCanceledError();
    }
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_) {
        return {};
    }
    // Cancel has already taken the callback list, so one added now would never run.
    if (state_->canceled) {
        callback();
        return {};
    }
    const auto id = state_->nextId++;
    state_->callbacks.emplace_back(id, std::move(callback));
    return CancellationRegistration(state_, id);
}

}  // namespace Engine
