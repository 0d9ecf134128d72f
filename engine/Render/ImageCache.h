#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/Math/Vector2.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

// Textures of image assets, keyed by their path under the assets folder, loaded on first use
// and kept while the cache lives. A missing or broken file is logged once as an error naming
// it and reads as no texture from then on. Textures belong to the SDL renderer given; the cache
// must go before it. Main thread only.
class ImageCache {
public:
    // SVG files are rasterised with their longer side at least this many pixels [pixels].
    static constexpr int kMinSvgRaster = 512;
    static constexpr int kMaxSvgRaster = 2048;

    struct Image {
        SDL_Texture* texture = nullptr;
        // The image's own size: the PNG's pixels, or the SVG's declared width and height
        // [pixels], whatever size it was rasterised at.
        Vector2 size;
    };

    ImageCache(SDL_Renderer* renderer, std::filesystem::path assetsRoot);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // nullptr for a missing or broken image.
    const Image* Get(const std::string& path);
    std::size_t LoadedCount() const { return images_.size(); }

private:
    Image Load(const std::string& path) const;

    SDL_Renderer* renderer_;
    std::filesystem::path assetsRoot_;
    std::unordered_map<std::string, Image> images_;  // a failed load holds no texture
};

}  // namespace Engine
