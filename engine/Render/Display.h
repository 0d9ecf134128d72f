#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Render/PixelImage.h"

struct SDL_Renderer;
union SDL_Event;

namespace Engine {

struct DisplayOptions {
    // Headless: no window and no sound card; draws into an offscreen ARGB8888 surface with
    // SDL's software renderer, so screenshots are the same byte for byte from run to run.
    bool headless = false;
    // Window or surface size [pixels]: a portrait phone scaled down.
    int width = 540;
    int height = 960;
    // The window's title: the program's name.
    std::string title;
    // Density [dots per inch] for Screen::Dpi: 0 asks the window's display (and stays unknown
    // headless).
    float dpi = 0.0f;
};

// Owns SDL's video set-up and the picture everything is drawn into: a resizable window, made
// once with its OpenGL context, with SDL's accelerated renderer where there is one (software
// otherwise; vsync off, the frame loop caps the rate), or the headless surface. Headless, it sets
// SDL_VIDEODRIVER and SDL_AUDIODRIVER to "dummy" before SDL starts. One display at a time; it keeps
// Screen's size current. Main thread only.
class Display {
public:
    // Throws std::runtime_error with SDL's message when SDL, the window or the renderer cannot
    // be made.
    explicit Display(const DisplayOptions& options = {});
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // The current world's display (see WorldParts), or nullptr.
    static Display* Current();

    bool IsHeadless() const;
    // The drawable size [pixels].
    int Width() const;
    int Height() const;

    // Hands one SDL event to the display. Returns true when it asks to quit (the window was
    // closed, or SDL_QUIT). Size changes update Width/Height and Screen.
    bool HandleEvent(const SDL_Event& event);
    // Takes every pending SDL event, gives each to HandleEvent and then to `forward` (the input
    // layer), and returns false once one of them asked to quit. For a program that includes no
    // SDL header.
    bool PumpEvents(const std::function<void(const SDL_Event&)>& forward = {});

    // For an event of the application's life on a phone: 1 when it goes to the background, -1
    // when it comes back to the foreground, 0 for any other event.
    static int BackgroundChange(const SDL_Event& event);

    // Writes the picture drawn so far as a PNG. Headless, the surface keeps the last frame, so
    // this works at any time; in a window the picture is read back from the renderer, which is
    // only defined between drawing and presenting: use RequestScreenshot there. Returns false
    // with an error in the log when it cannot be written.
    bool SaveScreenshot(const std::filesystem::path& path) const;
    // Saves at the next Present, before the picture is shown.
    void RequestScreenshot(std::filesystem::path path);
    // The picture drawn so far (same moments as SaveScreenshot).
    PixelImage Capture() const;

    // Shows the frame (and first saves any requested screenshots).
    void Present();

    // In a window, shows `message` in place of the game and returns once the player has
    // closed the window (or pressed Escape or Back); headless, does nothing. For an error that
    // ends the program.
    void ShowError(const std::string& message);

    // For the engine's renderer; game code never needs it.
    SDL_Renderer* NativeRenderer() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
