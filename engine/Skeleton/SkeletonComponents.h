#pragma once

namespace Engine {

// Registers SkeletonAnimation with the TypeRegistry, so scene files can name it, and the check
// of every skeleton file under skeletons/ with SceneCheck. Idempotent; the program calls it
// once before loading scenes.
void RegisterSkeletonComponents();

}  // namespace Engine
