#pragma once

#include <string>
#include <string_view>

#include "engine/Core/AssetRef.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Render/CanvasGraphic.h"

namespace Engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::string_view names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                 "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                 "LowerLeft",  "LowerCenter",  "LowerRight"};
};

// A text in its element's rectangle: UTF-8, wrapped at the rectangle's width and at '\n',
// placed by its alignment (lines aligned the same way); a text taller than its rectangle
// overflows it. Rasterised at the picture's pixel size and kept until the text, font, size,
// alignment or rectangle width changes; the colour costs no new rasterisation.
class CanvasText : public CanvasGraphic {
public:
    // Used when no font is set.
    static constexpr std::string_view kDefaultFont =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // TrueType font under the assets folder (or an absolute path); empty: kDefaultFont.
    const AssetRef& Font() const { return font_; }
    void SetFont(std::string path) { font_.path = std::move(path); }
    // Em size [reference pixels].
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

    void VisitFields(FieldVisitor& visitor) override;

private:
    std::string text_;
    AssetRef font_{AssetKind::Font};
    float fontSize_ = 40.0f;
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
};

}  // namespace Engine
