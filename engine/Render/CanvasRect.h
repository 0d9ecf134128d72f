#pragma once

#include <optional>

#include "engine/Core/Component.h"
#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"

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
// pivot; its position is not used. Its own local rotation about z (degrees, counter-clockwise)
// turns a textured CanvasImage about the pivot when drawn, nothing below it, and nothing else.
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

    // The laid-out size [reference pixels]; without a canvas above, the anchor box counts as
    // empty. SetSize changes sizeDelta so that the size becomes `size` in the current parent.
    Vector2 Size() const;
    void SetSize(Vector2 size);
    // The object's local scale, which scales the element about its pivot.
    Vector3 Scale() const;
    void SetScale(const Vector3& scale);

    // The pivot on the picture [screen pixels, bottom-left origin], z 0: what a position in
    // the world is for a UI element. Setting it moves anchoredPosition so that the pivot lands
    // there. Without a canvas above, reads (0, 0, 0) and setting does nothing.
    Vector3 WorldPosition() const;
    void SetWorldPosition(const Vector3& screenPosition);

    // `screenPoint` [screen pixels] in this rectangle's own coordinates: reference pixels from
    // its pivot, x right, y up, its own scale undone. False (and `local` unchanged) when it is
    // not below a canvas or is scaled to nothing. The canvas draws in screen space, so no camera
    // takes part.
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local) const;

    // This rectangle inside a parent rectangle, before any scale [reference pixels].
    Rect LayoutIn(const Rect& parent) const;

    // How an element's reference pixels land on the picture: p -> p * scale + offset, with
    // `rect` its layout rectangle in that space and `pivot` its pivot point there.
    struct Mapping {
        Rect rect;
        Vector2 scale;
        Vector2 offset;
        Vector2 pivot;
        Vector2 ToScreen(Vector2 p) const {
            return {p.x * scale.x + offset.x, p.y * scale.y + offset.y};
        }
    };
    // The mapping of any object below a canvas, or nullopt.
    static std::optional<Mapping> MappingOf(const GameObject& object);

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
