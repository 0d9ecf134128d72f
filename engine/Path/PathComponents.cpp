/*
 * Enters DrivingPath in TypeRegistry by its C++ type, given as template argument.
 */
#include "engine/Path/PathComponents.h"

#include "engine/Core/TypeRegistry.h"
#include "engine/Path/DrivingPath.h"

namespace Engine {

void RegisterPathComponents() {
    TypeRegistry::Register<DrivingPath>();
}

}  // namespace Engine
