#pragma once

namespace Engine {

// Registers the rendering components (Camera, SpriteRenderer, Canvas, CanvasRect, CanvasGroup,
// CanvasImage, CanvasText, RichTextLabel, WorldRichTextLabel) with the TypeRegistry, so scene
// files can name them. Idempotent; the program calls it once before loading scenes.
void RegisterRenderComponents();

}  // namespace Engine
