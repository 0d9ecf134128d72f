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

// Textures of image assets, keyed by their path under the assets folder, kept while the cache
// lives. An SVG drawing is rasterised at the largest size it has been asked for (see Want), a
// PNG at its own size; its pixels are freed once its texture is made. A missing or broken file
// is logged once as an error naming it and reads as no texture from then on. Textures belong to
// the SDL renderer given; the cache must go before it. Main thread only; the rasterising that
// workers do touches nothing of the cache.
//
// Waiting (the default): an image missing, or wanted larger than its texture, is rasterised on
// the spot, so that every run draws the same picture. Not waiting (a window): it is rasterised
// on a worker, and until then Get answers the texture there is (nullptr for an image that has
// none yet): a frame never waits for an image, which is drawn as soon as it is ready.
class ImageCache {
public:
    // Rasters of SVG drawings have their longer side within these, in steps of kRasterStep
    // [pixels].
    static constexpr int kMinSvgRaster = 32;
    static constexpr int kMaxSvgRaster = 2048;
    static constexpr int kRasterStep = 32;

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
        // The texture's longer side [pixels]; 0 for a PNG, which has no other size.
        int rasterLonger = 0;
    };

    // How large a caller draws an image at most, on the picture: the width and height it
    // covers [pixels], and, for a drawable sized by the image's own size, the picture's pixels
    // per pixel of that size. The larger of what they ask for counts; nothing asked: the
    // cache's default scale (SetDefaultScale). Sizes only grow: a smaller want keeps the raster.
    struct Want {
        Vector2 pixels;
        float scale = 0.0f;
        // Drawn inside `pixels` keeping its aspect: the smaller of the two ratios counts.
        bool fit = false;
    };

    ImageCache(SDL_Renderer* renderer, std::filesystem::path assetsRoot);
    // Waits for the rasterising that workers have begun; what they have not begun is dropped.
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // nullptr for a missing or broken image, and, when not waiting, for one not ready yet.
    // An image being prepared is waited for, or, while no worker has taken it up yet,
    // rasterised here (when waiting). A texture replaced by a larger one stays valid until
    // EndFrame.
    const Image* Get(const std::string& path, Want want);
    const Image* Get(const std::string& path) { return Get(path, Want()); }
    std::size_t LoadedCount() const { return images_.size(); }

    void SetWaitForImages(bool wait) { wait_ = wait; }
    bool WaitsForImages() const { return wait_; }
    // How rasters are sized beyond what is asked for: the pixels of the raster per pixel of an
    // SVG's own size when nothing is asked for (images prepared ahead of their first drawing)
    // [Limit: > 0], and the most pixels of the raster's longer side: an image larger than the
    // picture shows only a part of itself [pixels, kMinSvgRaster to kMaxSvgRaster].
    struct Sizing {
        float defaultScale = 1.0f;
        int maxRaster = kMaxSvgRaster;
    };
    void SetSizing(Sizing sizing) { sizing_ = sizing; }

    // Starts rasterising these images, one after another, on one of the current
    // TaskScheduler's worker threads, so that their first Get only makes the texture. Paths
    // loaded or prepared already are skipped, and those loaded at least as large as wanted.
    // Without a current scheduler it does nothing.
    void Prepare(const std::vector<std::string>& paths, Want want);
    void Prepare(const std::vector<std::string>& paths) { Prepare(paths, Want()); }
    // Makes the textures of the prepared images whose rasterising has finished (textures can
    // only be made on the renderer's thread). Cheap when there are none.
    void AdoptPrepared();
    // Images prepared whose textures are not made yet.
    std::size_t PreparingCount() const { return preparing_.size(); }
    // Frees the textures replaced by larger ones since the last call: the frame that drew
    // them has been handed over.
    void EndFrame();
    // Worker time spent rasterising the images adopted from preparations [ms].
    double PreparedMilliseconds() const { return preparedMilliseconds_; }

private:
    struct Preparation;

    // Makes the texture of a rasterised image, taking `surface` (null when it failed, for the
    // reason given in `error`), in place of the one there was.
    void Adopt(const std::string& path, SDL_Surface* surface, Image image,
               const std::string& error);
    // Queues one image on a worker at this size, or raises the size of its queued preparation.
    void Request(const std::string& path, Want want);
    // The image's raster is at least as large as `want` asks (a PNG always is).
    bool Enough(const Image& image, Want want) const;

    SDL_Renderer* renderer_;
    std::filesystem::path assetsRoot_;
    std::unordered_map<std::string, Image> images_;  // a failed load holds no texture
    std::unordered_map<std::string, std::shared_ptr<Preparation>> preparing_;
    std::vector<SDL_Texture*> retired_;  // replaced, freed at EndFrame
    bool wait_ = true;
    Sizing sizing_;
    double preparedMilliseconds_ = 0.0;
};

}  // namespace Engine
