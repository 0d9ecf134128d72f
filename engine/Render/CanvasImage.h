#pragma once

#include <string>

#include "engine/Core/AssetRef.h"
#include "engine/Render/CanvasGraphic.h"

namespace Engine {

// An image filling its element's rectangle, or a plain rectangle of its colour when it has no
// image.
class CanvasImage : public CanvasGraphic {
public:
    // PNG or SVG under the assets folder; empty draws the colour alone.
    const AssetRef& Image() const { return image_; }
    void SetImage(std::string path) { image_.path = std::move(path); }
    // 0..1: only that fraction of the width is drawn, from the left edge (a progress bar).
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = amount; }
    // Keeps the image's proportions: the largest rectangle of that aspect centred in the
    // element's rectangle. Hit tests still use the whole rectangle.
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

    void VisitFields(FieldVisitor& visitor) override;

private:
    AssetRef image_{AssetKind::Image};
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
};

}  // namespace Engine
