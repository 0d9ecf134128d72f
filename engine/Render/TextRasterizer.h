#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace Engine {

// Textures of texts, one per drawing owner (a CanvasText), remade only when what they show
// changes; white on transparent, so colour and alpha are applied when drawing. Fonts are opened
// once per file and pixel size; a font that cannot be opened is logged once as an error naming
// it, and its texts draw nothing. Textures belong to the SDL renderer given; this must go
// before it. Main thread only.
class TextRasterizer {
public:
    enum class LineAlign { Left, Center, Right };

    struct Request {
        std::string text;      // UTF-8
        std::string fontFile;  // a path to open
        int pixelSize = 0;     // em size [pixels]
        int wrapWidth = 0;     // [pixels]; 0 wraps at '\n' only
        LineAlign align = LineAlign::Left;
        bool operator==(const Request&) const = default;
    };
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    explicit TextRasterizer(SDL_Renderer* renderer);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // The texture for `owner` showing `request`; nullptr for an empty text or a failed font.
    const Texture* Get(const void* owner, const Request& request);
    // Drops the textures of owners that were not asked for since the last call, so a text that
    // is gone does not keep its texture (and a new owner at its address starts afresh).
    void EndFrame();
    // The height of one line of text in this font [pixels]; 0 when the font cannot be opened.
    int LineHeight(const std::string& fontFile, int pixelSize);

    // Rasterisations so far.
    std::uint64_t RasterizedCount() const { return rasterized_; }

private:
    struct Entry {
        Request request;
        Texture texture;
        bool used = false;
    };
    _TTF_Font* FontFor(const std::string& file, int pixelSize);
    Texture Rasterize(const Request& request);
    static void Release(Texture& texture);

    SDL_Renderer* renderer_;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;  // nullptr: failed to open
    std::unordered_map<const void*, Entry> entries_;
    std::uint64_t rasterized_ = 0;
};

}  // namespace Engine
