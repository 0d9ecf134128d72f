/*
 * Owns the SDL video side of the program: a window with its renderer, or an offscreen surface with
 * a software renderer when headless. The constructor starts everything in order and undoes it all
 * if a step fails. Afterwards each frame runs through PumpEvents, which tracks closing and
 * resizing, and Present, which saves requested screenshots and then shows the picture. The current
 * pixel size is kept here and passed on to Screen whenever it is refreshed.
 */
#include "engine/Render/Display.h"
#include "engine/Core/WorldParts.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "engine/Render/CanvasText.h"
#include "engine/Render/Screen.h"
#include "engine/Render/TextRasterizer.h"
#include "engine/Services/Log.h"
#include "engine/Services/StartupTimes.h"

namespace Engine {

namespace {

// SDL_GetError gives the latest error, so this has to be called before any further SDL call can
// replace it.
std::runtime_error SdlFailure(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}
}  // namespace

// The pointers and started flags record how far construction got, which is what lets Release undo
// a partial start.
struct Display::Impl {
    bool headless = false;
    bool videoStarted = false;
    bool ttfStarted = false;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
    SDL_Renderer* renderer = nullptr;
    int width = 0;
    int height = 0;
    std::vector<std::filesystem::path> pendingScreenshots;

    // Takes things down in reverse order of dependence: the renderer goes before the surface or
    // window it draws to, and the libraries go last. Every step checks and then clears its own
    // state, so it works on a half-built display and a second call does nothing.
    void Release() {
        if (renderer) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
        if (surface) {
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
        if (window) {
            SDL_DestroyWindow(window);
            window = nullptr;
        }
        if (ttfStarted) {
            TTF_Quit();
            ttfStarted = false;
        }
        if (videoStarted) {
            IMG_Quit();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            videoStarted = false;
        }
    }

    // Asks the renderer for its size in real pixels, which on a high-DPI screen can exceed the
    // window's size. If the query fails or gives an empty size, the previous size stays, so width
    // and height remain positive.
    void RefreshSize() {
        int w = width;
        int h = height;
        if (renderer && SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
            width = w;
            height = h;
        }
        Screen::SetSize(width, height);
    }
};

Display::Display(const DisplayOptions& options) : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    d.headless = options.headless;
    d.width = options.width > 0 ? options.width : 540;
    d.height = options.height > 0 ? options.height : 960;
    if (d.headless) {
        // Before SDL starts: no display server and no sound card are needed from here on.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    try {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            throw SdlFailure("SDL video could not start");
        }
        d.videoStarted = true;
        StartupTimes::Mark("SDL video started");
        IMG_Init(IMG_INIT_PNG);
        if (TTF_Init() != 0) {
            throw SdlFailure("SDL_ttf could not start");
        }
        d.ttfStarted = true;
        if (d.headless) {
            // Stands in for the window; the software renderer draws straight into its memory, so
            // it must outlive that renderer.
            d.surface =
                SDL_CreateRGBSurfaceWithFormat(0, d.width, d.height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!d.surface) {
                throw SdlFailure("the offscreen surface could not be made");
            }
            d.renderer = SDL_CreateSoftwareRenderer(d.surface);
        } else {
            SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
            // SDL's renderer never tests depth or stencil; without those buffers a software GL
            // can also drop what an opaque quad covers whole, tile by tile, before shading it.
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
            SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
            auto makeWindow = [&](Uint32 flags) {
                return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, d.width, d.height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | flags);
            };
            // Made for OpenGL from the start: the accelerated renderer would otherwise make the
            // window a second time to give it a GL context.
            d.window = makeWindow(SDL_WINDOW_OPENGL);
            // Without OpenGL a plain window may still work, and the renderer steps below decide
            // how it is drawn to.
            if (!d.window) {
                d.window = makeWindow(0);
            }
            if (!d.window) {
                throw SdlFailure("the window could not be made");
            }
            StartupTimes::Mark("window made");
            d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED);
            if (!d.renderer) {
                Log::Warning(std::string("no accelerated renderer (") + SDL_GetError() +
                             "); drawing in software");
                // The failed attempt's window is replaced by one without the OpenGL flag before
                // the software renderer is tried. Should that fail too, the pointer is null and
                // Release skips it.
                SDL_DestroyWindow(d.window);
                d.window = makeWindow(0);
                if (!d.window) {
                    throw SdlFailure("the window could not be made");
                }
                d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
            }
        }
        if (!d.renderer) {
            throw SdlFailure("the renderer could not be made");
        }
    } catch (...) {
        // A constructor that throws gets no destructor call, so whatever was started is released
        // here.
        d.Release();
        throw;
    }
    StartupTimes::Mark("renderer made");
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);
    d.RefreshSize();
    float dpi = options.dpi;
    // Written as a negated comparison so that NaN counts as unset, like zero and negatives.
    // Headless there is no window to ask, and the option passes through unchanged.
    if (!(dpi > 0.0f) && d.window) {
        float diagonal = 0.0f;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(d.window), &diagonal, nullptr, nullptr) ==
            0) {
            dpi = diagonal;
        }
    }
    Screen::SetDpi(dpi);
    // Claimed last, so a display whose construction failed is never the current one.
    ClaimWorldPart(&WorldParts::display, this);
}

Display::~Display() {
    ReleaseWorldPart(&WorldParts::display, this);
    impl_->Release();
}

Display* Display::Current() {
    return CurrentWorldParts().display;
}

bool Display::IsHeadless() const {
    return impl_->headless;
}

// Runs its own event and drawing loop and returns only once the window is closed or Escape or Back
// is pressed. Headless it returns at once, as nobody could end the loop.
void Display::ShowError(const std::string& message) {
    if (impl_->headless) {
        return;
    }
    // Drawn by us rather than in a system dialog: that needs fonts an X server may lack.
    TextRasterizer text(impl_->renderer);
    bool open = true;
    while (open) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            const bool back = event.type == SDL_KEYDOWN && (event.key.keysym.sym == SDLK_ESCAPE ||
                                                            event.key.keysym.sym == SDLK_AC_BACK);
            // After the first closing event the rest of the queue is drained without being
            // handled.
            open = open && !HandleEvent(event) && !back;
        }
        SDL_SetRenderDrawColor(impl_->renderer, 48, 24, 24, 255);
        SDL_RenderClear(impl_->renderer);
        const int margin = std::max(8, impl_->width / 16);
        const TextRasterizer::Texture* texture = text.Get(
            this, {"The game has stopped.\n\n" + message + "\n\nClose the window to end.",
                   std::string(CanvasText::kDefaultFont), std::max(12, impl_->width / 28),
                   std::max(1, impl_->width - 2 * margin), TextRasterizer::LineAlign::Left});
        if (texture) {
            const SDL_Rect place{margin, margin, texture->width, texture->height};
            SDL_RenderCopy(impl_->renderer, texture->texture, nullptr, &place);
        }
        SDL_RenderPresent(impl_->renderer);
        // Keeps the loop to at most about twenty redraws a second, since nothing here animates.
        SDL_Delay(50);
    }
}

int Display::Width() const {
    return impl_->width;
}

int Display::Height() const {
    return impl_->height;
}

// True means the program should end. Window events count only when they carry this window's ID;
// headless there is no window, so only SDL_QUIT matters.
bool Display::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        return true;
    }
    if (event.type == SDL_WINDOWEVENT && impl_->window &&
        event.window.windowID == SDL_GetWindowID(impl_->window)) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                return true;
            // One resize can raise both events; refreshing twice is harmless because the size is
            // read anew each time.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                impl_->RefreshSize();
                break;
            default:
                break;
        }
    }
    return false;
}

bool Display::PumpEvents(const std::function<void(const SDL_Event&)>& forward) {
    bool keepRunning = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // HandleEvent stands first so that it runs for every event, even after one has asked to
        // quit; the other way round, a later resize in the same batch would be missed.
        keepRunning = !HandleEvent(event) && keepRunning;
        // The listener also gets the events handled above, including the closing ones.
        if (forward) {
            forward(event);
        }
    }
    return keepRunning;
}

int Display::BackgroundChange(const SDL_Event& event) {
    switch (event.type) {
        // Leaving is taken from the earlier event of its pair and returning from the later one, so
        // the span between 1 and -1 covers the whole stay in the background.
        case SDL_APP_WILLENTERBACKGROUND:
            return 1;
        case SDL_APP_DIDENTERFOREGROUND:
            return -1;
        default:
            return 0;
    }
}

PixelImage Display::Capture() const {
    const Impl& d = *impl_;
    PixelImage image;
    image.width = d.width;
    image.height = d.height;
    // The cast makes the multiplication run in size_t rather than int.
    image.pixels.resize(static_cast<std::size_t>(d.width) * d.height);
    // The row length is in bytes, four to a pixel: 2160 for a width of 540.
    if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(),
                             d.width * 4) != 0) {
        Log::Error(std::string("the picture could not be read back: ") + SDL_GetError());
        // After a failed read the image keeps its full size with every pixel zero, so callers
        // always get width times height pixels.
        image.pixels.assign(image.pixels.size(), 0);
    }
    return image;
}

bool Display::SaveScreenshot(const std::filesystem::path& path) const {
    return Capture().SavePng(path);
}

void Display::RequestScreenshot(std::filesystem::path path) {
    impl_->pendingScreenshots.push_back(std::move(path));
}

void Display::Present() {
    std::vector<std::filesystem::path> pending;
    // Swapping empties the list up front, so each request is tried once, whether or not its save
    // succeeds.
    pending.swap(impl_->pendingScreenshots);
    for (const auto& path : pending) {
        // Saved before presenting, because SDL leaves the back buffer's contents undefined
        // afterwards.
        SaveScreenshot(path);
    }
    SDL_RenderPresent(impl_->renderer);
}

// The display keeps ownership; the pointer is valid only while this object lives.
SDL_Renderer* Display::NativeRenderer() const {
    return impl_->renderer;
}

}  // namespace Engine
