#pragma once

#include <SDL.h>

#include <vector>

#include "engine/Render/ImageCache.h"

namespace Engine {

// Collects a frame's quads in drawing order and hands runs of the same texture and blending to
// SDL in one call; counts the pixels they cover. A quad is drawn without blending where nothing
// of it is transparent: an opaque image (or no image) under colours of full alpha. Replacing
// the pixels under it gives the same picture as blending them, and lets a GPU skip what it
// hides. A quad wholly outside the picture is not drawn. A large quad of an image with a flat
// area is cut in up to nine: that area is drawn in its colour without a texture (or not at all
// where it is fully transparent), the rest with the texture; on GPU renderers only, where edges
// shared by two pieces are drawn once (SDL's software renderer rounds each piece's rectangle on
// its own, and seams would show). One batcher per frame; main thread only.
class QuadBatcher {
public:
    // A flat part smaller than this on the picture is drawn with its texture [pixels].
    static constexpr double kMinFlatPixels = 64.0 * 64.0;

    // What a quad is drawn with: its texture (none: its colour alone), whether that has no
    // pixel that is not fully opaque, and its flat area (see ImageCache::Image).
    struct Look {
        SDL_Texture* texture = nullptr;
        bool opaque = true;
        const ImageCache::FlatArea* flat = nullptr;

        static Look Of(const ImageCache::Image& image) {
            return {image.texture, image.opaque, image.flat ? &*image.flat : nullptr};
        }
        // A text's, a label's: soft edges always.
        static Look Blended(SDL_Texture* texture) { return {texture, false, nullptr}; }
    };

    // A picture of width x height pixels drawn through `renderer`.
    QuadBatcher(SDL_Renderer* renderer, float width, float height);

    // A quad's corners in SDL's pixels (top-left origin), around it; a textured one's texture
    // coordinates run along its sides for the flat area to be cut out.
    void Add(const Look& look, const SDL_Vertex (&corners)[4]);
    // An axis-aligned quad in SDL's pixels: left, top, right, bottom; its texture from u0 to u1
    // across and the whole height down.
    void AddRect(const Look& look, float left, float top, float right, float bottom, float u0,
                 float u1, SDL_Color color);
    // Hands the quads collected since the last flush to SDL.
    void Flush();

    // The area of a quad's part inside a picture of width x height [pixels].
    static double AreaInside(const SDL_Vertex (&corners)[4], float width, float height);

    int batches = 0;        // SDL_RenderGeometry calls
    int culled = 0;         // quads wholly outside the picture
    double covered = 0.0;   // pixels covered, once per quad over them [pixels]
    double blended = 0.0;   // of those, by quads drawn with blending [pixels]
    double textured = 0.0;  // of those, by quads that read a texture [pixels]

private:
    void Put(const Look& look, const SDL_Vertex (&corners)[4], double area);
    // Cuts a parallelogram of one colour whose texture runs along its sides (the image's
    // top-left, top-right, bottom-right, bottom-left) around the flat area; false when the quad
    // is not such, or the flat part would be small.
    bool AddCut(const Look& look, const SDL_Vertex (&c)[4], double area);

    SDL_Renderer* renderer_;
    float width_;
    float height_;
    bool cutFlat_ = false;
    SDL_Texture* texture_ = nullptr;
    bool blend_ = true;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace Engine
