#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Math/Color.h"
#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"
#include "engine/Render/EnabledList.h"

namespace Engine {

class Canvas;
class Runtime;

// What the canvas's drawables share (images, texts, skeletons): a colour, whether touches stop
// at it, and the list of enabled graphics the renderer draws and the canvas hit-tests.
class CanvasGraphic : public EnabledList<CanvasGraphic> {
public:
    // Multiplies the graphic, alpha included (and then the alpha of its canvas groups).
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    // Whether this graphic counts for UiHitTest::IsOverInteractive.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    // [screen pixels, bottom-left origin]; nullopt when not below a canvas.
    std::optional<Rect> ScreenRect() const;
    // The nearest enabled canvas above, or nullptr.
    Canvas* GetCanvas() const;

    // A textured quad of a graphic that draws itself (AppendQuads).
    struct Quad {
        const std::string* image;  // under the assets folder; must outlive the frame's drawing
        Vector2 corners[4];        // [screen pixels, bottom-left origin] the image's top-left,
                                   // top-right, bottom-right and bottom-left
        Color color;               // before the canvas groups' alpha
    };
    // Graphics other than images and texts draw through this, back to front; the renderer
    // multiplies in the canvas groups' alpha.
    virtual void AppendQuads(std::vector<Quad>&) const {}

    // The enabled graphics below an enabled canvas of `runtime`, in drawing order: canvases by
    // sortingOrder then enabling, inside one canvas in hierarchy order (see Canvas). The last
    // one is on top.
    static std::vector<CanvasGraphic*> InDrawOrder(const Runtime& runtime);

    void VisitFields(FieldVisitor& visitor) override;

protected:
    CanvasGraphic() = default;

private:
    Color color_ = Color::White;
    bool raycastTarget_ = true;
};

}  // namespace Engine
