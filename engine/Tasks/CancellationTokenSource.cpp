/*
 * Cancels once: the flag goes up first, and callbacks run from a local list that Unregister cannot
 * change.
 */
#include "engine/Tasks/CancellationTokenSource.h"

#include <utility>

namespace Engine {

void CancellationTokenSource::Cancel() {
    if (state_->canceled) {
        return;
    }
    state_->canceled = true;
    auto callbacks = std::move(state_->callbacks);
    state_->callbacks.clear();
    for (auto& entry : callbacks) {
        entry.second();
    }
}

}  // namespace Engine
