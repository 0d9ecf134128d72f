#include "engine/Render/ImageCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/Services/Log.h"
#include "engine/Tasks/TaskScheduler.h"
#include "engine/Tasks/Threading.h"

namespace Engine {

namespace {

// A rasterised file, made on any thread; owns its surface until a texture is made of it.
struct Raster {
    SDL_Surface* surface = nullptr;
    ImageCache::Image image;    // its size and what its pixels allow; no texture yet
    std::string error;          // SDL's reason when there is no surface
    double milliseconds = 0.0;  // the time it took

    Raster() = default;
    Raster(Raster&& other) noexcept
        : surface(std::exchange(other.surface, nullptr)),
          image(other.image),
          error(std::move(other.error)),
          milliseconds(other.milliseconds) {}
    Raster& operator=(Raster&& other) noexcept {
        std::swap(surface, other.surface);
        image = other.image;
        error = std::move(other.error);
        milliseconds = other.milliseconds;
        return *this;
    }
    ~Raster() {
        if (surface) {
            SDL_FreeSurface(surface);
        }
    }
};

bool IsSvg(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".svg";
}

std::optional<int> WholePixels(std::string_view value) {
    if (value.ends_with("px")) {
        value.remove_suffix(2);
    }
    if (value.empty() || value.size() > 6 ||
        !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int pixels = std::stoi(std::string(value));
    return pixels > 0 ? std::optional<int>(pixels) : std::nullopt;
}

// The width and height of the root <svg> element when both are whole pixels ("64", "64px"):
// the size SDL_image's rasteriser gives the drawing, known without rasterising it. nullopt
// for anything else (other units, a missing size, nested drawings), which costs a
// rasterisation at the declared size to learn it.
std::optional<std::pair<int, int>> DeclaredPixels(std::string_view text) {
    std::size_t start = text.find("<svg");
    while (start != std::string_view::npos && start + 4 < text.size() &&
           !std::isspace(static_cast<unsigned char>(text[start + 4]))) {
        start = text.find("<svg", start + 4);
    }
    if (start == std::string_view::npos || text.find("<svg", start + 4) != std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t end = text.find('>', start);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<int> width;
    std::optional<int> height;
    std::size_t at = start + 4;
    auto skipSpace = [&] {
        while (at < end && std::isspace(static_cast<unsigned char>(text[at]))) {
            ++at;
        }
    };
    while (true) {
        skipSpace();
        const std::size_t nameStart = at;
        while (at < end && text[at] != '=' && text[at] != '/' &&
               !std::isspace(static_cast<unsigned char>(text[at]))) {
            ++at;
        }
        const std::string_view name = text.substr(nameStart, at - nameStart);
        skipSpace();
        if (name.empty() || at >= end || text[at] != '=') {
            break;
        }
        ++at;
        skipSpace();
        if (at >= end || (text[at] != '"' && text[at] != '\'')) {
            return std::nullopt;
        }
        const char quote = text[at++];
        const std::size_t valueEnd = text.find(quote, at);
        if (valueEnd == std::string_view::npos || valueEnd > end) {
            return std::nullopt;
        }
        const std::string_view value = text.substr(at, valueEnd - at);
        at = valueEnd + 1;
        if (name == "width") {
            width = WholePixels(value);
        } else if (name == "height") {
            height = WholePixels(value);
        }
    }
    if (!width || !height) {
        return std::nullopt;
    }
    return std::pair{*width, *height};
}

ImageCache::Want Merge(ImageCache::Want a, ImageCache::Want b) {
    return {{std::max(a.pixels.x, b.pixels.x), std::max(a.pixels.y, b.pixels.y)},
            std::max(a.scale, b.scale),
            a.fit && b.fit};
}

bool Asked(ImageCache::Want want) {
    return want.scale > 0.0f || want.pixels.x > 0.0f || want.pixels.y > 0.0f;
}

// The longer side of the raster of a drawing of this own size, drawn as `want` says: rounded up
// to whole steps, so that a size that grows a little does not rasterise it again.
int SvgRasterLonger(Vector2 size, ImageCache::Want want, ImageCache::Sizing sizing) {
    float scale = want.scale;
    if (size.x > 0.0f && size.y > 0.0f) {
        const float across = want.pixels.x / size.x;
        const float down = want.pixels.y / size.y;
        scale = std::max(scale, want.fit ? std::min(across, down) : std::max(across, down));
    }
    if (!(scale > 0.0f) || !std::isfinite(scale)) {
        scale = sizing.defaultScale;
    }
    const double longer = std::ceil(static_cast<double>(std::max(size.x, size.y)) * scale);
    const double steps = std::ceil(longer / ImageCache::kRasterStep);
    const double pixels = std::min(steps * ImageCache::kRasterStep, 1e6);
    const int most =
        std::clamp(sizing.maxRaster, ImageCache::kMinSvgRaster, ImageCache::kMaxSvgRaster);
    return std::clamp(static_cast<int>(pixels), ImageCache::kMinSvgRaster, most);
}

// The size to ask SDL_image for so that a drawing of this declared size comes out with its
// longer side `longer`. {0, 0} keeps the declared size.
std::pair<int, int> RasterSize(int width, int height, int longer) {
    const int own = std::max(width, height);
    if (own == longer || own <= 0) {
        return {0, 0};
    }
    // The longer side exactly, the other rounded up: SDL_image fits the drawing inside both.
    const double factor = static_cast<double>(longer) / own;
    auto side = [&](int pixels) {
        return pixels == own ? longer : std::max(1, static_cast<int>(std::ceil(pixels * factor)));
    };
    return {side(width), side(height)};
}

// The surface SDL_image makes of a drawing of exactly this size asked for at `raster`.
std::pair<int, int> SurfaceSize(int width, int height, std::pair<int, int> raster) {
    if (raster.first <= 0) {
        return {width, height};
    }
    const float scale = std::min(static_cast<float>(raster.first) / static_cast<float>(width),
                                 static_cast<float>(raster.second) / static_cast<float>(height));
    return {static_cast<int>(std::ceil(static_cast<float>(width) * scale)),
            static_cast<int>(std::ceil(static_cast<float>(height) * scale))};
}

SDL_Surface* RasterizeSvg(const void* data, std::size_t length, std::pair<int, int> size) {
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(length));
    if (!source) {
        return nullptr;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(source, size.first, size.second);
    SDL_RWclose(source);
    return surface;
}

SDL_Surface* LoadSvg(const std::filesystem::path& file, ImageCache::Want want,
                     ImageCache::Sizing sizing, ImageCache::Image& image) {
    std::size_t length = 0;
    void* data = SDL_LoadFile(file.string().c_str(), &length);
    if (!data) {
        return nullptr;
    }
    SDL_Surface* surface = nullptr;
    if (const auto declared = DeclaredPixels({static_cast<const char*>(data), length})) {
        const auto [width, height] = *declared;
        const Vector2 size{static_cast<float>(width), static_cast<float>(height)};
        const std::pair<int, int> raster =
            RasterSize(width, height, SvgRasterLonger(size, want, sizing));
        surface = RasterizeSvg(data, length, raster);
        // A size read wrongly from the text shows in the surface: then learn it the long way.
        if (surface && SurfaceSize(width, height, raster) == std::pair{surface->w, surface->h}) {
            image.size = size;
        } else if (surface) {
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
    }
    if (!surface) {
        surface = RasterizeSvg(data, length, {0, 0});
        if (surface) {
            image.size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
            const std::pair<int, int> raster =
                RasterSize(surface->w, surface->h, SvgRasterLonger(image.size, want, sizing));
            if (raster.first > 0) {
                if (SDL_Surface* other = RasterizeSvg(data, length, raster)) {
                    SDL_FreeSurface(surface);
                    surface = other;
                }
            }
        }
    }
    if (surface) {
        image.rasterLonger = std::max(surface->w, surface->h);
    }
    SDL_free(data);
    return surface;
}

// The pixels of an ARGB8888 surface, row by row.
struct Pixels {
    const SDL_Surface* surface;
    Uint32 At(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        return reinterpret_cast<const Uint32*>(row)[x];
    }
    bool Uniform(int x0, int y0, int x1, int y1, Uint32 colour) const {  // inclusive
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (At(x, y) != colour) {
                    return false;
                }
            }
        }
        return true;
    }
};

// The largest block of the centre pixel's colour that grows from the centre a row or column at
// a time, when it is at least a quarter of the image.
std::optional<ImageCache::FlatArea> FindFlatArea(const Pixels& pixels) {
    const int w = pixels.surface->w;
    const int h = pixels.surface->h;
    if (w < 2 || h < 2) {
        return std::nullopt;
    }
    const Uint32 colour = pixels.At(w / 2, h / 2);
    int x0 = w / 2;
    int x1 = x0;
    int y0 = h / 2;
    int y1 = y0;
    for (bool grown = true; grown;) {
        grown = false;
        if (x0 > 0 && pixels.Uniform(x0 - 1, y0, x0 - 1, y1, colour)) {
            --x0;
            grown = true;
        }
        if (x1 < w - 1 && pixels.Uniform(x1 + 1, y0, x1 + 1, y1, colour)) {
            ++x1;
            grown = true;
        }
        if (y0 > 0 && pixels.Uniform(x0, y0 - 1, x1, y0 - 1, colour)) {
            --y0;
            grown = true;
        }
        if (y1 < h - 1 && pixels.Uniform(x0, y1 + 1, x1, y1 + 1, colour)) {
            ++y1;
            grown = true;
        }
    }
    // A texel in from every side that has other colours next to it, so that smooth filtering
    // inside never reaches them; the image's own edges repeat themselves.
    const float left = x0 > 0 ? static_cast<float>(x0 + 1) : 0.0f;
    const float right = x1 < w - 1 ? static_cast<float>(x1) : static_cast<float>(w);
    const float top = y0 > 0 ? static_cast<float>(y0 + 1) : 0.0f;
    const float bottom = y1 < h - 1 ? static_cast<float>(y1) : static_cast<float>(h);
    if ((right - left) * (bottom - top) * 4.0f < static_cast<float>(w) * static_cast<float>(h)) {
        return std::nullopt;
    }
    ImageCache::FlatArea flat;
    flat.u0 = left / static_cast<float>(w);
    flat.u1 = right / static_cast<float>(w);
    flat.v0 = top / static_cast<float>(h);
    flat.v1 = bottom / static_cast<float>(h);
    flat.rgba = {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                 static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 24)};
    return flat;
}

// What the pixels allow: drawing without blending when every one is fully opaque, and a flat
// area. A colour key makes pixels transparent, and a format without alpha has none that are not.
void Analyse(SDL_Surface* surface, ImageCache::Image& image) {
    SDL_Surface* converted =
        surface->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_HasColorKey(surface)
            ? surface
            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) {
        return;
    }
    if (SDL_LockSurface(converted) == 0) {
        const Pixels pixels{converted};
        bool opaque = !SDL_HasColorKey(surface);
        for (int y = 0; opaque && y < converted->h; ++y) {
            for (int x = 0; opaque && x < converted->w; ++x) {
                opaque = (pixels.At(x, y) >> 24) == 0xFF;
            }
        }
        image.opaque = opaque;
        image.flat = FindFlatArea(pixels);
        SDL_UnlockSurface(converted);
    }
    if (converted != surface) {
        SDL_FreeSurface(converted);
    }
}

Raster Rasterize(const std::filesystem::path& file, ImageCache::Want want,
                 ImageCache::Sizing sizing) {
    const auto started = std::chrono::steady_clock::now();
    Raster raster;
    if (IsSvg(file)) {
        raster.surface = LoadSvg(file, want, sizing, raster.image);
    } else {
        raster.surface = IMG_Load(file.string().c_str());
        if (raster.surface) {
            raster.image.size = {static_cast<float>(raster.surface->w),
                                 static_cast<float>(raster.surface->h)};
        }
    }
    if (!raster.surface) {
        raster.error = SDL_GetError();
    } else {
        Analyse(raster.surface, raster.image);
    }
    raster.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    return raster;
}

}  // namespace

// One file on its way from a worker: whoever takes it up first (a worker, or Get on the main
// thread) rasterises it; the other side waits for the result, or drops it.
struct ImageCache::Preparation {
    enum class State { Queued, Running, Done };
    std::mutex mutex;
    std::condition_variable done;
    std::filesystem::path file;
    Want want;  // may grow while queued
    Sizing sizing;
    State state = State::Queued;
    Raster raster;

    // On a worker.
    void Run() {
        Want wanted;
        {
            std::lock_guard lock(mutex);
            if (state != State::Queued) {
                return;
            }
            state = State::Running;
            wanted = want;
        }
        Raster result = Rasterize(file, wanted, sizing);
        std::lock_guard lock(mutex);
        raster = std::move(result);
        state = State::Done;
        done.notify_all();
    }
};

ImageCache::ImageCache(SDL_Renderer* renderer, std::filesystem::path assetsRoot)
    : renderer_(renderer), assetsRoot_(std::move(assetsRoot)) {}

ImageCache::~ImageCache() {
    for (auto& entry : preparing_) {
        Preparation& preparation = *entry.second;
        std::unique_lock lock(preparation.mutex);
        if (preparation.state == Preparation::State::Queued) {
            preparation.state = Preparation::State::Done;
        }
        preparation.done.wait(lock, [&] { return preparation.state == Preparation::State::Done; });
    }
    EndFrame();
    for (auto& entry : images_) {
        if (entry.second.texture) {
            SDL_DestroyTexture(entry.second.texture);
        }
    }
}

bool ImageCache::Enough(const Image& image, Want want) const {
    // A pixel short is as large: the other side's rounding may cost the longer one a pixel.
    return image.rasterLonger == 0 || !Asked(want) ||
           image.rasterLonger + 1 >= SvgRasterLonger(image.size, want, sizing_);
}

const ImageCache::Image* ImageCache::Get(const std::string& path, Want want) {
    const bool later = !wait_ && TaskScheduler::Current();
    auto found = images_.find(path);
    if (found != images_.end()) {
        const Image& image = found->second;
        if (!image.texture || Enough(image, want)) {
            return image.texture ? &image : nullptr;
        }
        if (later) {
            Request(path, want);
            return &image;
        }
    }
    Raster raster;
    bool rasterised = false;
    if (const auto preparing = preparing_.find(path); preparing != preparing_.end()) {
        Preparation& preparation = *preparing->second;
        std::unique_lock lock(preparation.mutex);
        if (later) {
            if (preparation.state == Preparation::State::Queued) {
                preparation.want = Merge(preparation.want, want);
            }
            return found != images_.end() ? &found->second : nullptr;  // drawn once ready
        }
        if (preparation.state == Preparation::State::Queued) {
            preparation.state = Preparation::State::Running;  // the worker will drop it
            want = Merge(preparation.want, want);
        } else {
            preparation.done.wait(lock,
                                  [&] { return preparation.state == Preparation::State::Done; });
            raster = std::move(preparation.raster);
            rasterised = true;
            preparedMilliseconds_ += raster.milliseconds;
        }
    } else if (later) {
        Request(path, want);
        return found != images_.end() ? &found->second : nullptr;
    }
    if (!rasterised) {
        raster = Rasterize(assetsRoot_ / path, want, sizing_);
    }
    Adopt(path, std::exchange(raster.surface, nullptr), raster.image, raster.error);
    found = images_.find(path);
    const Image& image = found->second;
    if (rasterised && image.texture && !Enough(image, want)) {
        // Prepared smaller than it is drawn now.
        raster = Rasterize(assetsRoot_ / path, want, sizing_);
        Adopt(path, std::exchange(raster.surface, nullptr), raster.image, raster.error);
    }
    return image.texture ? &image : nullptr;
}

void ImageCache::Request(const std::string& path, Want want) {
    if (const auto preparing = preparing_.find(path); preparing != preparing_.end()) {
        Preparation& preparation = *preparing->second;
        std::lock_guard lock(preparation.mutex);
        if (preparation.state == Preparation::State::Queued) {
            preparation.want = Merge(preparation.want, want);
        }
        return;  // one begun at a smaller size is asked for again once it is adopted
    }
    auto preparation = std::make_shared<Preparation>();
    preparation->file = assetsRoot_ / path;
    preparation->want = want;
    preparation->sizing = sizing_;
    preparing_.emplace(path, preparation);
    RunOnWorker([preparation] {
        preparation->Run();
        // SDL keeps its error text per thread and frees it only for threads it made itself.
        SDL_TLSCleanup();
    });
}

void ImageCache::Prepare(const std::vector<std::string>& paths, Want want) {
    if (!TaskScheduler::Current()) {
        return;
    }
    std::vector<std::shared_ptr<Preparation>> batch;
    for (const std::string& path : paths) {
        if (const auto preparing = preparing_.find(path); preparing != preparing_.end()) {
            Preparation& queued = *preparing->second;
            std::lock_guard lock(queued.mutex);
            if (queued.state == Preparation::State::Queued) {
                queued.want = Merge(queued.want, want);
            }
            continue;
        }
        const auto found = images_.find(path);
        if (found != images_.end() && Enough(found->second, want)) {
            continue;
        }
        auto preparation = std::make_shared<Preparation>();
        preparation->file = assetsRoot_ / path;
        preparation->want = want;
        preparation->sizing = sizing_;
        preparing_.emplace(path, preparation);
        batch.push_back(std::move(preparation));
    }
    if (batch.empty()) {
        return;
    }
    // One job for the whole batch keeps the other workers free: the game's own file work (the
    // player record, which the start-up waits for) must not queue behind images.
    RunOnWorker([batch = std::move(batch)] {
        for (const std::shared_ptr<Preparation>& preparation : batch) {
            preparation->Run();
        }
        SDL_TLSCleanup();
    });
}

void ImageCache::AdoptPrepared() {
    std::vector<std::pair<std::string, Raster>> finished;
    for (auto& entry : preparing_) {
        Preparation& preparation = *entry.second;
        std::lock_guard lock(preparation.mutex);
        if (preparation.state == Preparation::State::Done) {
            finished.emplace_back(entry.first, std::move(preparation.raster));
        }
    }
    for (auto& [path, raster] : finished) {
        preparedMilliseconds_ += raster.milliseconds;
        Adopt(path, std::exchange(raster.surface, nullptr), raster.image, raster.error);
    }
}

void ImageCache::EndFrame() {
    for (SDL_Texture* texture : retired_) {
        SDL_DestroyTexture(texture);
    }
    retired_.clear();
}

void ImageCache::Adopt(const std::string& path, SDL_Surface* surface, Image image,
                       const std::string& error) {
    preparing_.erase(path);
    std::string reason = error;
    if (surface) {
        image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        if (!image.texture) {
            reason = SDL_GetError();
        }
        SDL_FreeSurface(surface);
    }
    const auto found = images_.find(path);
    const bool hadTexture = found != images_.end() && found->second.texture;
    if (!image.texture) {
        if (hadTexture) {
            Log::Error("image '" + (assetsRoot_ / path).string() +
                       "' could not be rasterised larger: " + reason);
            found->second.rasterLonger = kMaxSvgRaster;  // not asked for again
        } else if (found == images_.end()) {
            Log::Error("image '" + (assetsRoot_ / path).string() +
                       "' could not be loaded: " + reason);
            images_.emplace(path, Image{});
        }
        return;
    }
    SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
    if (found == images_.end()) {
        images_.emplace(path, image);
        return;
    }
    if (found->second.texture) {
        retired_.push_back(found->second.texture);
    }
    found->second = image;
}

}  // namespace Engine
