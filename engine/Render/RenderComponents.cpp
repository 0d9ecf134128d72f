/*
 * Adds each component type that scenes can draw with to the TypeRegistry, in one function that has
 * to run before a scene file naming them is loaded; CanvasGraphic is registered too, beside the
 * image, text and label types that the renderer treats as its kinds.
 */
#include "engine/Render/RenderComponents.h"

#include "engine/Core/TypeRegistry.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Canvas.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Render/CanvasImage.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Render/CanvasText.h"
#include "engine/Render/RichTextLabel.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Render/WorldRichTextLabel.h"

namespace Engine {

void RegisterRenderComponents() {
    TypeRegistry::Register<Camera>();
    TypeRegistry::Register<SpriteRenderer>();
    TypeRegistry::Register<Canvas>();
    TypeRegistry::Register<CanvasRect>();
    TypeRegistry::Register<CanvasGroup>();
    TypeRegistry::Register<CanvasGraphic>();
    TypeRegistry::Register<CanvasImage>();
    TypeRegistry::Register<CanvasText>();
    TypeRegistry::Register<RichTextLabel>();
    TypeRegistry::Register<WorldRichTextLabel>();
}

}  // namespace Engine
