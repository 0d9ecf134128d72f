#pragma once

namespace Engine {

// Registers the Animator component and the AnimatorController data asset, so scene and data
// files can name them. Idempotent; the program calls it once before loading scenes.
void RegisterAnimationComponents();

}  // namespace Engine
