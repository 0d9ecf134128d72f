#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math/Vector2.h"

namespace Engine {

class Display;
class GameObject;
class Runtime;

// Draws a runtime's scenes into a display once per frame, as a system of the frame's Render
// phase: clears to the main camera's background colour, projects every enabled SpriteRenderer
// and the quads of every enlisted WorldQuadSource (skeletons) once through Camera::Main(),
// sorts them back to front (see SpriteRenderer and WorldQuadSource), draws them as
// textured triangles, then draws the enabled canvases over the world (see Canvas), and
// presents. Drawables enlist themselves when enabled; nothing walks the scenes. Images and fonts
// are loaded on first use (images also ahead, see PrepareImages) from paths relative to the
// assets folder, and kept.
// Without a main camera only the canvases are drawn, over black.
// Must not outlive the runtime or the display. Main thread only.
class Renderer {
public:
    struct FrameStats {
        int sprites = 0;          // sprites in front of the camera
        int culledQuads = 0;      // quads of any kind left out, wholly outside the picture
        int sourceQuads = 0;      // quads of other world drawables (skeleton attachments)
        int canvasGraphics = 0;   // canvas images and texts drawn
        int geometryBatches = 0;  // SDL_RenderGeometry calls
        // Pixels covered by the frame's quads, each counted once per quad over it, inside the
        // picture [pixels]; divided by the picture's area, the overdraw (1: every pixel once).
        double coveredPixels = 0.0;
        // Of those, the pixels of quads drawn with alpha blending, and of quads that read a
        // texture, the dearer kind for a software GPU [pixels].
        double blendedPixels = 0.0;
        double texturedPixels = 0.0;
        // Wall time of RenderFrame, clearing to presenting: with a GPU renderer that waits for
        // the picture at Present, the whole cost of the frame's drawing [ms].
        double drawMilliseconds = 0.0;
        // Of that, the time up to Present: collecting, sorting and handing the quads to SDL [ms].
        double submitMilliseconds = 0.0;
    };

    Renderer(Runtime& runtime, Display& display, std::filesystem::path assetsRoot);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws and presents one frame now (the frame's Render step calls this).
    void RenderFrame();
    // From now on the Render phase draws only the frames for which `due` answers true: a
    // headless run draws just the pictures it saves. Drawing changes nothing that the game
    // reads, so what is not drawn is not missed. Null (the default) draws every frame.
    void DrawOnlyWhen(std::function<bool()> due);
    // The runtime's frame count at the last RenderFrame; 0 before the first.
    std::uint64_t LastDrawnFrame() const;

    // Starts rasterising these images (paths under the assets folder), one after another on one
    // of the engine's worker threads; each frame drawn then makes the textures of those that are
    // ready, so that their first use costs little. For the images of a scene still to come,
    // while the picture waits.
    void PrepareImages(const std::vector<std::string>& paths);
    // Images prepared whose textures are not made yet.
    std::size_t PreparingImages() const;
    // Worker time spent rasterising the images prepared ahead and adopted so far [ms].
    double PreparedImageMilliseconds() const;
    // Starts rasterising, on workers, the images of the sprites and canvas images in `root`'s
    // hierarchy, active or not, at the size they would be drawn at now (sprites at the main
    // camera's closest zoom): for what will show soon, so that it shows sharp at once. Does
    // nothing while the renderer waits for its images.
    void PrepareToDraw(const GameObject& root);

    // A renderer that waits (the default) rasterises a missing image, or one drawn larger than
    // its raster, on the spot, so that every run draws the same picture; one that does not (a
    // window's) has it rasterised on a worker and draws it once it is ready, so that no frame
    // waits for an image.
    void WaitForImages(bool wait);
    bool WaitsForImages() const;

    // The current world's renderer (see WorldParts), or nullptr: for game code that prepares
    // what it is about to show.
    static Renderer* Current();

    const std::filesystem::path& AssetsRoot() const;
    // The image's own size [pixels], loading it; nullopt for a missing or broken image.
    std::optional<Vector2> ImageSize(const std::string& path);

    const FrameStats& LastFrameStats() const;
    // How many times a text was rasterised since start; unchanged texts are not rasterised.
    std::uint64_t TextRasterizations() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
