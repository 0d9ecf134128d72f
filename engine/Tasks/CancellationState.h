#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine::Detail {

// Shared by a CancellationTokenSource, its tokens and their registrations. Main thread only.
struct CancellationState {
    bool canceled = false;
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;  // in order added
};

}  // namespace Engine::Detail
