#pragma once

#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "engine/Render/CanvasGraphic.h"
#include "engine/Render/RichText.h"
#include "engine/Render/RichTextBlock.h"

namespace Engine {

// A line or lines of marked-up text (see RichText) in its element's rectangle, placed by its
// alignment like CanvasText but never wrapped: lines break at '\n' only. The font size is the
// em size [reference pixels]. The graphic's colour is the base colour: colour tags replace its
// red, green and blue, and its alpha (times the canvas groups' alpha) multiplies every run,
// sprites included. A sprite is drawn one line high, keeping its aspect, in its own colours.
// Text runs are rasterised once and kept until the text, font or size changes; colour and alpha
// cost no new rasterisation.
class RichTextLabel : public CanvasGraphic, public RichTextBlock {
public:
    RichTextLabel() : RichTextBlock(40.0f) {}

    // Sets only the base colour's alpha.
    void SetAlpha(float alpha);

    // The parsed text, without sprites out of range (logged once per text).
    const std::vector<RichTextRun>& Runs() const;

    void VisitFields(FieldVisitor& visitor) override;
};

}  // namespace Engine
