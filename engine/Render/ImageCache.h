#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math/Vector2.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Engine {

// Textures of image assets, keyed by their path under the assets folder, loaded on first use
// and kept while the cache lives. Each file is rasterised once. A missing or broken file is
// logged once as an error naming it and reads as no texture from then on. Textures belong to
// the SDL renderer given; the cache must go before it. Main thread only; the rasterising that
// Prepare hands to worker threads touches nothing of the cache.
class ImageCache {
public:
    // SVG files are rasterised with their longer side at least this many pixels [pixels].
    static constexpr int kMinSvgRaster = 512;
    static constexpr int kMaxSvgRaster = 2048;

    // Part of an image where every pixel has one colour, in texture coordinates (0 to 1, v
    // running down), drawn with smooth filtering, it reads only that colour: inset by a texel
    // wherever it does not reach the image's edge.
    struct FlatArea {
        float u0 = 0.0f;
        float v0 = 0.0f;
        float u1 = 0.0f;
        float v1 = 0.0f;
        std::array<std::uint8_t, 4> rgba{};  // the colour, alpha not premultiplied
    };

    struct Image {
        SDL_Texture* texture = nullptr;
        // The image's own size: the PNG's pixels, or the SVG's declared width and height
        // [pixels], whatever size it was rasterised at.
        Vector2 size;
        // Every pixel fully opaque: the image may be drawn without blending, replacing what
        // is under it, wherever it is not faded.
        bool opaque = false;
        // A block of the image in one colour, found around its centre, at least a quarter of
        // the image: drawn as that colour, it needs no texture reads.
        std::optional<FlatArea> flat;
    };

    ImageCache(SDL_Renderer* renderer, std::filesystem::path assetsRoot);
    // Waits for the rasterising that workers have begun; what they have not begun is dropped.
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // nullptr for a missing or broken image. An image being prepared is waited for, or, while
    // no worker has taken it up yet, rasterised here.
    const Image* Get(const std::string& path);
    std::size_t LoadedCount() const { return images_.size(); }

    // Starts rasterising these images, one after another, on one of the current
    // TaskScheduler's worker threads, so that their first Get only makes the texture. Paths
    // loaded or prepared already are skipped. Without a current scheduler it does nothing.
    void Prepare(const std::vector<std::string>& paths);
    // Makes the textures of the prepared images whose rasterising has finished (textures can
    // only be made on the renderer's thread). Cheap when there are none.
    void AdoptPrepared();
    // Images prepared whose textures are not made yet.
    std::size_t PreparingCount() const { return preparing_.size(); }

private:
    struct Preparation;

    // Makes the texture of a rasterised image, taking `surface` (null when it failed, for the
    // reason given in `error`).
    void Adopt(const std::string& path, SDL_Surface* surface, Image image,
               const std::string& error);

    SDL_Renderer* renderer_;
    std::filesystem::path assetsRoot_;
    std::unordered_map<std::string, Image> images_;  // a failed load holds no texture
    std::unordered_map<std::string, std::shared_ptr<Preparation>> preparing_;
};

}  // namespace Engine
