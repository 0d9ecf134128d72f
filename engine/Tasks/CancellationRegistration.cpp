/*
 * Moves and removes callback registrations: id 0 marks an empty one, so a moved-from registration
 * erases nothing when destroyed.
 */
#include "engine/Tasks/CancellationRegistration.h"

#include <algorithm>
#include <utility>

namespace Engine {

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& other) noexcept {
    if (this != &other) {
        // Overwriting id_ first would lose the old id and leave its callback registered.
        Unregister();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void CancellationRegistration::Unregister() {
    if (id_ == 0) {
        return;
    }
    // A failed lock means the callbacks went with the state.
    if (auto state = state_.lock()) {
        std::erase_if(state->callbacks, [this](const auto& entry) { return entry.first == id_; });
    }
    state_.reset();
    id_ = 0;
}

}  // namespace Engine
