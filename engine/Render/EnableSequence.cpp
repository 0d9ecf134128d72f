/*
 * Hands out increasing numbers from one process-wide counter, starting at 1.
 */
#include "engine/Render/EnableSequence.h"

namespace Engine {

std::uint64_t EnableSequence::Next() {
    static std::uint64_t last = 0;
    return ++last;
}

}  // namespace Engine
