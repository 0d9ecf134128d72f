#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/AssetRef.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Math/Color.h"

namespace Engine {

// One piece of a parsed label: text in one colour, an image, or the start of a new line.
struct RichTextRun {
    enum class Kind { Text, Sprite, LineBreak };
    Kind kind = Kind::Text;
    std::string text;            // Text: UTF-8, never empty, no '\n'
    std::optional<Color> color;  // Text: the innermost open colour tag; nullopt: the base colour
    int sprite = -1;             // Sprite: index into the label's sprite list
    bool operator==(const RichTextRun&) const = default;
};

// An image a label shows for <sprite=N>, N being its place in the label's list.
struct RichTextSprite {
    AssetRef image{AssetKind::Image};
    void Fields(FieldVisitor& visitor) { visitor("image", image); }
};

// Label markup, parsed once per text and kept until the text or the number of sprites changes.
// Tags, in lower case, without spaces:
//   <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>  nest; the innermost wins; a tag left open
//                                                      runs to the end of the text
//   <sprite=N>                                         N: 0 .. 999999999
// Anything else, including a </color> with no open tag, is shown as it is written. '\n' starts a
// new line. Adjacent text of the same colour is one run.
class RichText {
public:
    static std::vector<RichTextRun> Parse(std::string_view text);

    // The runs of `text`, dropping sprites whose index is not below `spriteCount`; each is
    // logged once as a warning naming `owner`, when the text or the count changes.
    const std::vector<RichTextRun>& Runs(const std::string& text, std::size_t spriteCount,
                                         std::string_view owner);

private:
    std::vector<RichTextRun> runs_;
    std::string text_;
    std::size_t spriteCount_ = 0;
    bool parsed_ = false;
};

}  // namespace Engine
