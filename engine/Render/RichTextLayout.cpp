/*
 * Lays a label out in two passes. The first walks the runs from left to right, making a piece for
 * each drawable one and noting every line's first piece and width. The second shifts the lines for
 * alignment, which has to wait because the widest line is known only at the end. Pieces hold plain
 * texture pointers obtained from the rasteriser and the image cache.
 */
#include "engine/Render/RichTextLayout.h"

#include <algorithm>

#include "engine/Render/ImageCache.h"
#include "engine/Render/TextRasterizer.h"

namespace Engine {

void RichTextLayout::Build(const Request& request) {
    // Cleared before the early returns, so a build that fails leaves an empty block, not the
    // previous label's pieces.
    pieces_.clear();
    size_ = {};
    lineHeight_ = 0.0f;
    if (!request.runs || request.runs->empty()) {
        return;
    }
    const int lineHeight = texts_.LineHeight(request.fontFile, request.pixelSize);
    if (lineHeight <= 0) {
        return;
    }
    lineHeight_ = static_cast<float>(lineHeight);

    std::size_t lineStart = 0;  // first piece of the current line
    float x = 0.0f;
    float top = 0.0f;
    float widest = 0.0f;
    std::vector<std::pair<std::size_t, float>> lines;  // first piece, width
    // A line without pieces still moves top down: "a\n\nb" comes out three lines high.
    auto endLine = [&] {
        lines.emplace_back(lineStart, x);
        widest = std::max(widest, x);
        lineStart = pieces_.size();
        x = 0.0f;
        top += lineHeight_;
    };
    for (const RichTextRun& run : *request.runs) {
        switch (run.kind) {
            case RichTextRun::Kind::LineBreak:
                endLine();
                break;
            case RichTextRun::Kind::Text: {
                TextRasterizer::Request text;
                text.text = run.text;
                text.fontFile = request.fontFile;
                text.pixelSize = request.pixelSize;
                const TextRasterizer::Texture* texture = texts_.Get(&run, text);
                if (!texture) {
                    break;
                }
                Color color = run.color.value_or(request.base);
                // An untagged run counts 1 here, as base.a already follows; a tag alpha of 0.5
                // over base 0.5 and request alpha 1 gives 0.25.
                color.a = (run.color ? run.color->a : 1.0f) * request.base.a * request.alpha;
                const float width = static_cast<float>(texture->width);
                pieces_.push_back(
                    {texture->texture, x, top, width, static_cast<float>(texture->height), color});
                x += width;
                break;
            }
            case RichTextRun::Kind::Sprite: {
                if (!request.sprites || run.sprite < 0 ||
                    static_cast<std::size_t>(run.sprite) >= request.sprites->size()) {
                    // A skipped sprite leaves x alone, so it takes no room.
                    break;
                }
                const AssetRef& image =
                    (*request.sprites)[static_cast<std::size_t>(run.sprite)].image;
                const ImageCache::Image* loaded =
                    image.Empty() ? nullptr : images_.Get(image.path, {{0.0f, lineHeight_}, 0.0f});
                if (!loaded || loaded->size.x <= 0.0f || loaded->size.y <= 0.0f) {
                    break;
                }
                const float width = lineHeight_ * loaded->size.x / loaded->size.y;
                const Color color{1.0f, 1.0f, 1.0f, request.base.a * request.alpha};
                pieces_.push_back({loaded->texture, x, top, width, lineHeight_, color});
                x += width;
                break;
            }
        }
    }
    // No break follows the last line, so it is closed here.
    endLine();
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const std::size_t end = line + 1 < lines.size() ? lines[line + 1].first : pieces_.size();
        // With widest 100 and a line of 60, columns 0, 1 and 2 shift by 0, 20 and 40.
        const float shift =
            (widest - lines[line].second) * 0.5f * static_cast<float>(request.column);
        for (std::size_t i = lines[line].first; i < end; ++i) {
            pieces_[i].left += shift;
        }
    }
    size_ = {widest, top};
}

}  // namespace Engine
