/*
 * Names the four text settings for a visitor, so that each drawable's VisitFields can include
 * them.
 */
#include "engine/Render/TextBlock.h"

namespace Engine {

void TextBlock::VisitTextFields(FieldVisitor& visitor) {
    visitor("text", text_);
    visitor("font", font_);
    visitor("fontSize", fontSize_);
    visitor("alignment", alignment_);
}

}  // namespace Engine
