#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/Core/AssetRef.h"
#include "engine/Core/FieldVisitor.h"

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

// What every text drawable holds: the text, its font, its size and its alignment. The
// drawable says what the size is measured in and how the alignment places the text.
class TextBlock {
public:
    // Used when no font is set.
    static constexpr std::string_view kDefaultFont =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // TrueType font under the assets folder (or an absolute path); empty: kDefaultFont.
    const AssetRef& Font() const { return font_; }
    void SetFont(std::string path) { font_.path = std::move(path); }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

protected:
    explicit TextBlock(float fontSize) : fontSize_(fontSize) {}
    ~TextBlock() = default;

    // "text", "font", "fontSize", "alignment", for the drawable's VisitFields.
    void VisitTextFields(FieldVisitor& visitor);

private:
    std::string text_;
    AssetRef font_{AssetKind::Font};
    float fontSize_;
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
};

}  // namespace Engine
