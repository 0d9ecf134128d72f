#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/AssetRef.h"
#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Math/Color.h"
#include "engine/Render/CanvasText.h"
#include "engine/Render/RichText.h"

namespace Engine {

// Marked-up text (see RichText) drawn in its object's own plane like a SpriteRenderer (local x
// right, y up, z = 0, through the object's world matrix) and sorted with the sprites by
// sortingOrder, then depth, then enabling. The alignment says which point of the text block sits
// at the object's position (MiddleCenter: its centre; UpperLeft: its top-left corner); lines
// break at '\n' only and line up by the alignment's column. Colour, alpha and sprites behave as
// in RichTextLabel. Text is rasterised at kRasterPixels per line whatever its size on screen,
// and kept until the text, font or size changes.
class WorldRichTextLabel : public Component {
public:
    // Em size text is rasterised at [pixels].
    static constexpr int kRasterPixels = 64;

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // TrueType font under the assets folder (or an absolute path); empty:
    // CanvasText::kDefaultFont.
    const AssetRef& Font() const { return font_; }
    void SetFont(std::string path) { font_.path = std::move(path); }
    // Height of one line [world units, before the object's scale].
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    // Images for <sprite=N>, N counted from 0.
    const std::vector<RichTextSprite>& Sprites() const { return sprites_; }
    void SetSprites(const std::vector<std::string>& imagePaths);
    // The base colour: tags replace its red, green and blue; its alpha multiplies every run.
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    // Sets only the base colour's alpha.
    void SetAlpha(float alpha) { color_.a = alpha; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The parsed text, without sprites out of range (logged once per text).
    const std::vector<RichTextRun>& Runs() const;

    // Enabled labels of every runtime, each with the sequence number of its enabling.
    static const std::vector<WorldRichTextLabel*>& Enabled();
    std::uint64_t EnableSequence() const { return enableSequence_; }

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string text_;
    AssetRef font_{AssetKind::Font};
    float fontSize_ = 0.5f;
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
    std::vector<RichTextSprite> sprites_;
    Color color_ = Color::White;
    int sortingOrder_ = 0;
    mutable RichText parsed_;
    std::uint64_t enableSequence_ = 0;
};

}  // namespace Engine
