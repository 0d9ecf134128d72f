#pragma once

#include "engine/Core/FieldVisitor.h"
#include "engine/Render/CanvasGraphic.h"
#include "engine/Render/TextBlock.h"

namespace Engine {

// A text in its element's rectangle: UTF-8, wrapped at the rectangle's width and at '\n',
// placed by its alignment (lines aligned the same way); a text taller than its rectangle
// overflows it. The font size is the em size [reference pixels]. Rasterised at the picture's
// pixel size and kept until the text, font, size, alignment or rectangle width changes; the
// colour costs no new rasterisation.
class CanvasText : public CanvasGraphic, public TextBlock {
public:
    CanvasText() : TextBlock(40.0f) {}

    void VisitFields(FieldVisitor& visitor) override;
};

}  // namespace Engine
