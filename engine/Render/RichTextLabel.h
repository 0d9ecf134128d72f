#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/AssetRef.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Render/CanvasGraphic.h"
#include "engine/Render/CanvasText.h"
#include "engine/Render/RichText.h"

namespace Engine {

// A line or lines of marked-up text (see RichText) in its element's rectangle, placed by its
// alignment like CanvasText but never wrapped: lines break at '\n' only. The graphic's colour is
// the base colour: colour tags replace its red, green and blue, and its alpha (times the canvas
// groups' alpha) multiplies every run, sprites included. A sprite is drawn one line high,
// keeping its aspect, in its own colours. Text runs are rasterised once and kept until the text,
// font or size changes; colour and alpha cost no new rasterisation.
class RichTextLabel : public CanvasGraphic {
public:
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // TrueType font under the assets folder (or an absolute path); empty:
    // CanvasText::kDefaultFont.
    const AssetRef& Font() const { return font_; }
    void SetFont(std::string path) { font_.path = std::move(path); }
    // Em size [reference pixels].
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    // Images for <sprite=N>, N counted from 0.
    const std::vector<RichTextSprite>& Sprites() const { return sprites_; }
    void SetSprites(const std::vector<std::string>& imagePaths);
    // Sets only the base colour's alpha.
    void SetAlpha(float alpha);

    // The parsed text, without sprites out of range (logged once per text).
    const std::vector<RichTextRun>& Runs() const;

    void VisitFields(FieldVisitor& visitor) override;

private:
    std::string text_;
    AssetRef font_{AssetKind::Font};
    float fontSize_ = 40.0f;
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
    std::vector<RichTextSprite> sprites_;
    mutable RichText parsed_;
};

}  // namespace Engine
