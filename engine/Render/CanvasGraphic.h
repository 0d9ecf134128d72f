#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Math/Color.h"
#include "engine/Math/Rect.h"

namespace Engine {

class Canvas;

// What CanvasImage and CanvasText share: a colour, whether touches stop at it, and the list of
// enabled graphics the renderer draws and the canvas hit-tests.
class CanvasGraphic : public Component {
public:
    // Multiplies the graphic, alpha included (and then the alpha of its canvas groups).
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    // Whether this graphic counts for Canvas::IsOverInteractive.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    // [screen pixels, bottom-left origin]; nullopt when not below a canvas.
    std::optional<Rect> ScreenRect() const;
    // The nearest enabled canvas above, or nullptr.
    Canvas* GetCanvas() const;

    // Enabled graphics of every runtime, each with the sequence number of its enabling.
    static const std::vector<CanvasGraphic*>& Enabled();
    std::uint64_t EnableSequence() const { return enableSequence_; }

    void VisitFields(FieldVisitor& visitor) override;

protected:
    CanvasGraphic() = default;
    void OnEnable() override;
    void OnDisable() override;

private:
    Color color_ = Color::White;
    bool raycastTarget_ = true;
    std::uint64_t enableSequence_ = 0;
};

}  // namespace Engine
