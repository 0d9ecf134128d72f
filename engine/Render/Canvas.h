#pragma once

#include <cstdint>

#include "engine/Core/Component.h"
#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"

namespace Engine {

// The root of a screen-space user interface, drawn over the world. Its children are laid out
// in reference pixels (CanvasRect) on a canvas of the reference resolution's proportions,
// scaled to the picture by the smaller of width / reference width and height / reference
// height: the whole reference area always fits, and a picture of another aspect gets extra
// canvas room along its longer side (a wider phone gets a wider canvas, same height).
//
// Canvases draw in ascending sortingOrder (equal orders in the order they were enabled); the
// images and texts of one canvas draw in hierarchy order, a parent before its children and
// siblings in order. A canvas below another canvas's object is not a canvas of its own: the
// nearest canvas up the hierarchy is the root.
class CanvasGraphic;

class Canvas : public Component {
public:
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Screen pixels per reference pixel, for the current picture size.
    float ScaleFactor() const;
    // The canvas's own rectangle in reference pixels: origin (0, 0) at the bottom-left corner,
    // width and height the picture's size divided by ScaleFactor.
    Rect CanvasArea() const;

    std::uint64_t EnableSequence() const { return enableSequence_; }

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;

private:
    Vector2 referenceResolution_{1080.0f, 1920.0f};
    int sortingOrder_ = 0;
    std::uint64_t enableSequence_ = 0;
};

}  // namespace Engine
