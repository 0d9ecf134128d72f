#pragma once

#include <string>
#include <vector>

#include "engine/Math/Color.h"
#include "engine/Math/Vector2.h"
#include "engine/Render/RichText.h"

struct SDL_Texture;

namespace Engine {

class ImageCache;
class TextRasterizer;

// How the renderer places a rich-text label's runs, in pixels: lines from the top, each run
// after the one before, each line moved inside the widest by the alignment's column. Text runs
// come from the rasteriser (one texture per run, the run being its owner); a sprite is one line
// high with its image's aspect; a sprite whose image is missing draws nothing. Renderer-internal.
class RichTextLayout {
public:
    struct Piece {
        SDL_Texture* texture = nullptr;
        // [pixels] from the block's top-left corner, y down.
        float left = 0.0f;
        float top = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        Color color;  // to multiply the texture with, straight alpha
    };
    struct Request {
        const std::vector<RichTextRun>* runs = nullptr;  // must outlive the textures' use
        const std::vector<RichTextSprite>* sprites = nullptr;
        std::string fontFile;
        int pixelSize = 0;  // em size [pixels]
        int column = 0;     // 0 left, 1 centre, 2 right
        Color base = Color::White;
        float alpha = 1.0f;  // multiplies every piece
    };

    RichTextLayout(TextRasterizer& texts, ImageCache& images) : texts_(texts), images_(images) {}

    // Replaces the pieces; nothing for an empty text or a font that cannot be opened.
    void Build(const Request& request);

    const std::vector<Piece>& Pieces() const { return pieces_; }
    // The block's size [pixels].
    Vector2 Size() const { return size_; }
    // [pixels]; 0 when nothing was laid out.
    float LineHeight() const { return lineHeight_; }

private:
    TextRasterizer& texts_;
    ImageCache& images_;
    std::vector<Piece> pieces_;
    Vector2 size_;
    float lineHeight_ = 0.0f;
};

}  // namespace Engine
