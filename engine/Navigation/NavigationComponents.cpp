/*
 * Enters NavMeshSurface in TypeRegistry by its C++ type, given as template argument.
 */
#include "engine/Navigation/NavigationComponents.h"

#include "engine/Core/TypeRegistry.h"
#include "engine/Navigation/NavMeshSurface.h"

namespace Engine {

void RegisterNavigationComponents() {
    TypeRegistry::Register<NavMeshSurface>();
}

}  // namespace Engine
