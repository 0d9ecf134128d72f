#pragma once

#include <cstdint>

namespace Engine {

// Numbers the enabling of drawables, so that draws which compare equal keep a stable,
// repeatable order. Main thread only.
class EnableSequence {
public:
    // 1, 2, 3, ... over the process's life.
    static std::uint64_t Next();
};

}  // namespace Engine
