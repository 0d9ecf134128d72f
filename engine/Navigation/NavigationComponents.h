#pragma once

namespace Engine {

// Registers the navigation components (NavMeshSurface) so that scene files can make them by
// name. Idempotent.
void RegisterNavigationComponents();

}  // namespace Engine
