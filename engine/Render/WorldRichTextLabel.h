#pragma once

#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Math/Color.h"
#include "engine/Render/EnabledList.h"
#include "engine/Render/RichText.h"
#include "engine/Render/RichTextBlock.h"

namespace Engine {

// Marked-up text (see RichText) drawn in its object's own plane like a SpriteRenderer (local x
// right, y up, z = 0, through the object's world matrix) and sorted with the sprites by
// sortingOrder, then depth, then enabling. The alignment says which point of the text block sits
// at the object's position (MiddleCenter: its centre; UpperLeft: its top-left corner); lines
// break at '\n' only and line up by the alignment's column. Colour, alpha and sprites behave as
// in RichTextLabel. Text is rasterised at kRasterPixels per line whatever its size on screen,
// and kept until the text, font or size changes.
class WorldRichTextLabel : public EnabledList<WorldRichTextLabel>, public RichTextBlock {
public:
    // Em size text is rasterised at [pixels].
    static constexpr int kRasterPixels = 64;

    // The font size is the height of one line [world units, before the object's scale].
    WorldRichTextLabel() : RichTextBlock(0.5f) {}

    // The base colour: tags replace its red, green and blue; its alpha multiplies every run.
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    // Sets only the base colour's alpha.
    void SetAlpha(float alpha) { color_.a = alpha; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The parsed text, without sprites out of range (logged once per text).
    const std::vector<RichTextRun>& Runs() const;

    void VisitFields(FieldVisitor& visitor) override;

private:
    Color color_ = Color::White;
    int sortingOrder_ = 0;
};

}  // namespace Engine
