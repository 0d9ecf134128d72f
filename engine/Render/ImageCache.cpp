#include "engine/Render/ImageCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Services/Log.h"

namespace Engine {

namespace {

bool IsSvg(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".svg";
}

// Rasterises at the declared size first; small drawings again at a size that stays sharp on
// a phone screen.
SDL_Surface* LoadSvg(const std::filesystem::path& file, Vector2& declaredSize) {
    SDL_RWops* source = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!source) {
        return nullptr;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(source, 0, 0);
    if (!surface) {
        SDL_RWclose(source);
        return nullptr;
    }
    declaredSize = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
    const int longer = std::max(surface->w, surface->h);
    const int wanted = std::clamp(longer, ImageCache::kMinSvgRaster, ImageCache::kMaxSvgRaster);
    if (wanted != longer && longer > 0) {
        const double factor = static_cast<double>(wanted) / longer;
        const int width = std::max(1, static_cast<int>(std::lround(surface->w * factor)));
        const int height = std::max(1, static_cast<int>(std::lround(surface->h * factor)));
        if (SDL_RWseek(source, 0, RW_SEEK_SET) == 0) {
            if (SDL_Surface* larger = IMG_LoadSizedSVG_RW(source, width, height)) {
                SDL_FreeSurface(surface);
                surface = larger;
            }
        }
    }
    SDL_RWclose(source);
    return surface;
}

}  // namespace

ImageCache::ImageCache(SDL_Renderer* renderer, std::filesystem::path assetsRoot)
    : renderer_(renderer), assetsRoot_(std::move(assetsRoot)) {}

ImageCache::~ImageCache() {
    for (auto& [path, image] : images_) {
        if (image.texture) {
            SDL_DestroyTexture(image.texture);
        }
    }
}

const ImageCache::Image* ImageCache::Get(const std::string& path) {
    auto found = images_.find(path);
    if (found == images_.end()) {
        found = images_.emplace(path, Load(path)).first;
    }
    return found->second.texture ? &found->second : nullptr;
}

ImageCache::Image ImageCache::Load(const std::string& path) const {
    const std::filesystem::path file = assetsRoot_ / path;
    Image image;
    SDL_Surface* surface = nullptr;
    if (IsSvg(file)) {
        surface = LoadSvg(file, image.size);
    } else {
        surface = IMG_Load(file.string().c_str());
        if (surface) {
            image.size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
        }
    }
    if (surface) {
        image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    if (!image.texture) {
        Log::Error("image '" + file.string() + "' could not be loaded: " + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
    return image;
}

}  // namespace Engine
