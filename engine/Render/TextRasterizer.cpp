/*
 * Turns texts into SDL textures and keeps one per owner between frames. Get compares the new
 * request with the stored one and rasterises only on a difference, taking the font from a cache
 * keyed by path and pixel size. Get also marks the entry as used; EndFrame frees the unmarked
 * entries and clears the marks, so it belongs after the frame's Get calls.
 */
#include "engine/Render/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/Services/Log.h"

namespace Engine {

TextRasterizer::TextRasterizer(SDL_Renderer* renderer) : renderer_(renderer) {}

TextRasterizer::~TextRasterizer() {
    for (auto& [owner, entry] : entries_) {
        Release(entry.texture);
    }
    for (auto& [key, font] : fonts_) {
        if (font) {
            TTF_CloseFont(font);
        }
    }
}

void TextRasterizer::Release(Texture& texture) {
    if (texture.texture) {
        SDL_DestroyTexture(texture.texture);
    }
    texture = {};
}

TTF_Font* TextRasterizer::FontFor(const std::string& file, int pixelSize) {
    const auto key = std::make_pair(file, pixelSize);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) {
        return found->second;
    }
    // A file that failed at one size is not tried at another: after a failure at 20, a request for
    // 32 stores nullptr too, without a second log line.
    bool failedBefore = false;
    for (const auto& [other, font] : fonts_) {
        failedBefore = failedBefore || (other.first == file && !font);
    }
    TTF_Font* font = failedBefore ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (!font && !failedBefore) {
        Log::Error("font '" + file + "' could not be opened: " + TTF_GetError());
    }
    fonts_.emplace(key, font);
    return font;
}

TextRasterizer::Texture TextRasterizer::Rasterize(const Request& request) {
    Texture result;
    if (request.text.empty() || request.pixelSize <= 0) {
        return result;
    }
    TTF_Font* font = FontFor(request.fontFile, request.pixelSize);
    if (!font) {
        return result;
    }
    ++rasterized_;
    // The alignment is state of the cached font, which other texts share, so it is set before each
    // rendering; otherwise a text would take the alignment of the one before.
    TTF_SetFontWrappedAlign(font, request.align == LineAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : request.align == LineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, request.text.c_str(), white, static_cast<Uint32>(std::max(request.wrapWidth, 0)));
    if (!surface) {
        Log::Error("text '" + request.text + "' could not be drawn: " + TTF_GetError());
        return result;
    }
    result.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    result.width = surface->w;
    result.height = surface->h;
    SDL_FreeSurface(surface);
    if (result.texture) {
        SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
    }
    return result;
}

const TextRasterizer::Texture* TextRasterizer::Get(const void* owner, const Request& request) {
    auto found = entries_.find(owner);
    if (found == entries_.end()) {
        // An empty or failed result is stored as well, so the same request is not tried again each
        // frame.
        found = entries_.emplace(owner, Entry{request, Rasterize(request), false}).first;
    } else if (!(found->second.request == request)) {
        Release(found->second.texture);
        found->second.request = request;
        found->second.texture = Rasterize(request);
    }
    found->second.used = true;
    // The pointer survives the adding of other owners, as unordered_map does not move its
    // elements, but not the erasing of this entry in EndFrame.
    return found->second.texture.texture ? &found->second.texture : nullptr;
}

int TextRasterizer::LineHeight(const std::string& fontFile, int pixelSize) {
    TTF_Font* font = pixelSize > 0 ? FontFor(fontFile, pixelSize) : nullptr;
    return font ? TTF_FontHeight(font) : 0;
}

void TextRasterizer::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // After its last Get an entry passes one EndFrame, which clears the mark, and is dropped
        // by the next.
        if (!it->second.used) {
            Release(it->second.texture);
            it = entries_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace Engine
