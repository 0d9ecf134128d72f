/*
 * Couples a text block's text with its sprite list and parses on demand. Replacing images by the
 * same number of others keeps the parsed runs, since these hold indices, not paths.
 */
#include "engine/Render/RichTextBlock.h"

namespace Engine {

void RichTextBlock::SetSprites(const std::vector<std::string>& imagePaths) {
    sprites_.assign(imagePaths.size(), RichTextSprite{});
    for (std::size_t i = 0; i < imagePaths.size(); ++i) {
        sprites_[i].image.path = imagePaths[i];
    }
}

const std::vector<RichTextRun>& RichTextBlock::RunsOf(std::string_view owner) const {
    return parsed_.Runs(Text(), sprites_.size(), owner);
}

void RichTextBlock::VisitRichTextFields(FieldVisitor& visitor) {
    VisitTextFields(visitor);
    visitor("sprites", sprites_);
}

}  // namespace Engine
