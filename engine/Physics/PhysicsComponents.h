#pragma once

namespace Engine {

// Registers the colliders (BoxCollider, SphereCollider) so that scene files can make them by
// name. Idempotent.
void RegisterPhysicsComponents();

}  // namespace Engine
