/*
 * Holds the process-wide record in a function-local static, constructed on first use.
 */
#include "engine/Core/WorldParts.h"

namespace Engine {

WorldParts& CurrentWorldParts() {
    static WorldParts parts;
    return parts;
}

}  // namespace Engine
