#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "engine/Render/RichText.h"
#include "engine/Render/TextBlock.h"

namespace Engine {

// A text block of marked-up text (see RichText) with the images its <sprite=N> tags show.
class RichTextBlock : public TextBlock {
public:
    // Images for <sprite=N>, N counted from 0.
    const std::vector<RichTextSprite>& Sprites() const { return sprites_; }
    void SetSprites(const std::vector<std::string>& imagePaths);

protected:
    explicit RichTextBlock(float fontSize) : TextBlock(fontSize) {}
    ~RichTextBlock() = default;

    // The parsed text, without sprites out of range (logged once per text, naming `owner`).
    const std::vector<RichTextRun>& RunsOf(std::string_view owner) const;
    // The text block's fields, then "sprites".
    void VisitRichTextFields(FieldVisitor& visitor);

private:
    std::vector<RichTextSprite> sprites_;
    mutable RichText parsed_;
};

}  // namespace Engine
