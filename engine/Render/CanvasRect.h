#pragma once

#include <optional>

#include "engine/Core/Component.h"
#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"

namespace Engine {

class Canvas;
class GameObject;

// The rectangle of a user-interface element, in reference pixels (x right, y up) relative to
// its parent's rectangle; the parent is the nearest object up the hierarchy, and the canvas
// itself is the whole canvas area. An object below a canvas without a CanvasRect takes its
// parent's rectangle.
//   anchorMin, anchorMax   corners of the anchor box, as fractions of the parent's rectangle
//   sizeDelta              size minus the anchor box's size (the plain size when the anchors
//                          meet at one point)
//   pivot                  the point of the rectangle, 0..1 across it, that anchoredPosition
//                          places and about which the object's local scale applies
//   anchoredPosition       the pivot's offset from its point in the anchor box
// The object's Transform scale (x, y) scales the element and everything below it about the
// pivot; its position and rotation are not used.
class CanvasRect : public Component {
public:
    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchors(Vector2 anchorMin, Vector2 anchorMax) {
        anchorMin_ = anchorMin;
        anchorMax_ = anchorMax;
    }
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot) { pivot_ = pivot; }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 position) { anchoredPosition_ = position; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 sizeDelta) { sizeDelta_ = sizeDelta; }

    // This rectangle inside a parent rectangle, before any scale [reference pixels].
    Rect LayoutIn(const Rect& parent) const;

    // Where this element lands on the picture [screen pixels, bottom-left origin], or nullopt
    // when it is not below a canvas.
    std::optional<Rect> ScreenRect() const;
    // The same for any object below a canvas, with or without a CanvasRect.
    static std::optional<Rect> ScreenRectOf(const GameObject& object);
    // The nearest enabled canvas at or above `object`, or nullptr.
    static Canvas* CanvasOf(const GameObject& object);

    void VisitFields(FieldVisitor& visitor) override;

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace Engine
