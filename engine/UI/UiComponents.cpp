/*
 * Enters the UI component types in the type registry, with the one-per-scene limit on the event
 * system alone.
 */
#include "engine/UI/UiComponents.h"

#include "engine/Core/TypeRegistry.h"
#include "engine/UI/Button.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/SkeletonGraphic.h"

namespace Engine {

void RegisterUiComponents() {
    TypeRegistry::RegisterOnePerScene<EventSystem>();
    TypeRegistry::Register<Button>();
    TypeRegistry::Register<SkeletonGraphic>();
}

}  // namespace Engine
