/*
 * Registers the abstract base Collider as well as the two concrete shapes, each by its C++ type
 * through TypeRegistry.
 */
#include "engine/Physics/PhysicsComponents.h"

#include "engine/Core/TypeRegistry.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/SphereCollider.h"

namespace Engine {

void RegisterPhysicsComponents() {
    TypeRegistry::Register<Collider>();
    TypeRegistry::Register<BoxCollider>();
    TypeRegistry::Register<SphereCollider>();
}

}  // namespace Engine
