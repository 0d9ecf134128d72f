/*
 * Gives a drawing test its own runtime, display and renderer, with the steps from scene to pixel.
 * The runtime exists from the start, but display and renderer are null until Open, which has to
 * come before any frame or pixel is read. A test then adds objects, calls Frame to advance and
 * draw, and compares PixelAt with the packed colours. The unnamed namespace gives each including
 * source its own copy of all this.
 */
#pragma once

// The fixture of the drawing tests (RenderTest.cpp, CanvasTest.cpp): a runtime drawn headless
// by the software renderer into a display of a given size, with helpers that place cameras,
// sprites and canvas rectangles and read the drawn pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <unistd.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/Core/Runtime.h"
#include "engine/Core/TypeRegistry.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Canvas.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Render/CanvasImage.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Render/CanvasText.h"
#include "engine/Render/Display.h"
#include "engine/Render/PixelImage.h"
#include "engine/Render/RenderComponents.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Screen.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Services/Log.h"
#include "engine/Skeleton/SkeletonData.h"
#include "engine/UI/SkeletonGraphic.h"
#include "engine/UI/UiHitTest.h"
#include "tests/engine/GoldenImage.h"

namespace {

using namespace Engine;

// HOTEL_SOURCE_DIR has to be defined by the build as a string, so the images are found whatever
// the working directory.
const std::filesystem::path kFixtures =
    std::filesystem::path(HOTEL_SOURCE_DIR) / "tests" / "fixtures" / "render";

// An opaque pixel as 0xAARRGGBB.
constexpr std::uint32_t Argb(int r, int g, int b) {
    // Channels must lie in 0 to 255, as a larger one would spill into its neighbour. Argb(255, 0,
    // 0) gives 0xFFFF0000.
    return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}
constexpr std::uint32_t kRed = Argb(255, 0, 0);
constexpr std::uint32_t kGreen = Argb(0, 255, 0);
constexpr std::uint32_t kWhite = Argb(255, 255, 255);
constexpr std::uint32_t kBlack = Argb(0, 0, 0);
// The same red and green as components take them, with channels from 0 to 1.
constexpr Color kRedColor{1, 0, 0, 1};
constexpr Color kGreenColor{0, 1, 0, 1};

// A file that cannot be opened gives an empty vector and no error, so callers comparing two files
// check first that both were written.
inline std::vector<char> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names the instances of a parameterised test after the name member of their case. GoogleTest
// wants these names unique and made of letters and digits.
template <class T>
std::string CaseName(const ::testing::TestParamInfo<T>& info) {
    return info.param.name;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before a Display is created. The last argument replaces a value already in the
        // environment, such as the driver chosen by another fixture in the same process.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    void Open(int width, int height) {
        // The display comes first, as the renderer is built on a reference to it.
        display = std::make_unique<Display>(DisplayOptions{true, width, height, "test"});
        renderer = std::make_unique<Renderer>(runtime, *display, kFixtures);
    }

    // The size is half the height of the view in world units: 5 in a picture 200 pixels high gives
    // 200 / 10 = 20 pixels per unit.
    Camera& AddCamera(Vector3 position, Vector3 euler = {}, float size = 5.0f,
                      Color background = Color::Black) {
        GameObject& object = runtime.CreateObject("camera");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(euler);
        Camera& camera = object.AddComponent<Camera>();
        camera.SetSize(size);
        camera.SetBackgroundColor(background);
        return camera;
    }

    // The size is in world units. A size of {0, 0} leaves it to the image and its pixels per unit.
    SpriteRenderer& AddSprite(const std::string& name, const std::string& image, Vector3 position,
                              Color color, Vector2 size = {4, 4}) {
        GameObject& object = runtime.CreateObject(name);
        object.GetTransform().SetPosition(position);
        SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
        sprite.SetSprite(image);
        sprite.SetColor(color);
        sprite.SetSize(size);
        return sprite;
    }

    // Returns the object and not its rectangle, so that the caller can add a graphic to it or use
    // it as the parent of another rectangle.
    GameObject& AddCanvasRect(const std::string& name, GameObject& parent, Vector2 anchorMin,
                              Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
        GameObject& object = runtime.CreateObject(name, &parent);
        CanvasRect& rect = object.AddComponent<CanvasRect>();
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetPivot(pivot);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return object;
    }

    // The step is a fixed sixtieth of a second and not measured time, so frames repeat alike on
    // any machine.
    void Frame() { runtime.RunFrame(1.0 / 60.0); }

    // The drawn pixel at (x, y) counted from the bottom-left corner.
    std::uint32_t PixelAt(int x, int y) const {
        // Rows of the capture run from the top, hence the flip: in a picture 200 high, y = 50
        // reads row 149.
        return display->Capture().At(x, display->Height() - 1 - y);
    }
    // The drawn pixel where a world point lands.
    std::uint32_t PixelAtWorld(const Camera& camera, Vector3 world) const {
        // Floor and not a plain cast, which would pull a point just outside, at -0.5, onto pixel
        // 0.
        const Vector3 screen = camera.WorldToScreenPoint(world);
        return PixelAt(static_cast<int>(std::floor(screen.x)),
                       static_cast<int>(std::floor(screen.y)));
    }

    Runtime runtime;  // first in, last out: drawables leave their lists before it goes
    std::unique_ptr<Display> display;
    // Refers to both the runtime and the display, so it is declared last and destroyed first.
    std::unique_ptr<Renderer> renderer;
};

}  // namespace
