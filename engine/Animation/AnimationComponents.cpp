/*
 * Makes the animator component and its controller asset known to the registries that create
 * objects from files.
 */
#include "engine/Animation/AnimationComponents.h"

#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/TypeRegistry.h"
#include "engine/Scene/DataAsset.h"

namespace Engine {

void RegisterAnimationComponents() {
    TypeRegistry::Register<Animator>();
    DataAsset::Register<AnimatorController>();
}

}  // namespace Engine
