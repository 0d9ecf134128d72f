/*
 * Moves pictures between image files and a plain vector of pixels through SDL. Load converts
 * whatever was decoded to ARGB8888 and copies it out, while SavePng lends the vector's memory to a
 * surface for encoding.
 */
#include "engine/Render/PixelImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "engine/Services/Log.h"

namespace Engine {

std::optional<PixelImage> PixelImage::Load(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    SDL_Surface* argb =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    // Freed before the check, so no path leaks it; SDL accepts null here.
    SDL_FreeSurface(loaded);
    if (!argb) {
        Log::Error("image '" + file.string() + "' could not be read: " + SDL_GetError());
        return std::nullopt;
    }
    PixelImage image;
    image.width = argb->w;
    image.height = argb->h;
    image.pixels.resize(static_cast<std::size_t>(argb->w) * argb->h);
    // A surface's rows may be padded, so pitch can exceed w * 4 bytes; copying row by row leaves
    // the padding out.
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * argb->pitch);
        std::copy(row, row + argb->w,
                  image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * argb->w);
    }
    SDL_FreeSurface(argb);
    return image;
}

bool PixelImage::SavePng(const std::filesystem::path& file) const {
    // A folder that cannot be created shows up as a failed save below.
    std::error_code ignored;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    // SDL only reads the pixels here, whatever the signature says.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    const bool saved = surface && IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!saved) {
        Log::Error("image '" + file.string() + "' could not be written: " + SDL_GetError());
    }
    // Frees the surface alone; the borrowed pixels still belong to the vector.
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace Engine
