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

using namespace Engine;

namespace {

const std::filesystem::path kFixtures =
    std::filesystem::path(HOTEL_SOURCE_DIR) / "tests" / "fixtures" / "render";

// An opaque pixel as 0xAARRGGBB.
constexpr std::uint32_t Argb(int r, int g, int b) {
    return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}
constexpr std::uint32_t kRed = Argb(255, 0, 0);
constexpr std::uint32_t kGreen = Argb(0, 255, 0);
constexpr std::uint32_t kWhite = Argb(255, 255, 255);
constexpr std::uint32_t kBlack = Argb(0, 0, 0);
constexpr Color kRedColor{1, 0, 0, 1};
constexpr Color kGreenColor{0, 1, 0, 1};

std::vector<char> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class T>
std::string CaseName(const ::testing::TestParamInfo<T>& info) {
    return info.param.name;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    void Open(int width, int height) {
        display = std::make_unique<Display>(DisplayOptions{true, width, height, "test"});
        renderer = std::make_unique<Renderer>(runtime, *display, kFixtures);
    }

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

    void Frame() { runtime.RunFrame(1.0 / 60.0); }

    // The drawn pixel at (x, y) counted from the bottom-left corner.
    std::uint32_t PixelAt(int x, int y) const {
        return display->Capture().At(x, display->Height() - 1 - y);
    }
    // The drawn pixel where a world point lands.
    std::uint32_t PixelAtWorld(const Camera& camera, Vector3 world) const {
        const Vector3 screen = camera.WorldToScreenPoint(world);
        return PixelAt(static_cast<int>(std::floor(screen.x)),
                       static_cast<int>(std::floor(screen.y)));
    }

    Runtime runtime;  // first in, last out: drawables leave their lists before it goes
    std::unique_ptr<Display> display;
    std::unique_ptr<Renderer> renderer;
};

// --- The picture's size and density ----------------------------------------------------------

TEST_F(RenderTest, DisplayKeepsScreenSizeAndDensityCurrent) {
    DisplayOptions options{true, 1080, 1920, "test"};
    options.dpi = 420.0f;
    display = std::make_unique<Display>(options);
    EXPECT_EQ(display->Capture().width, 1080);
    EXPECT_EQ(display->Capture().height, 1920);
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_FLOAT_EQ(Screen::Dpi(), 420.0f);

    display.reset();
    display = std::make_unique<Display>(DisplayOptions{true, 270, 480, "test"});
    EXPECT_EQ(Screen::Dpi(), 0.0f);  // headless, none given: unknown
    for (const float bad :
         {-3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Screen::SetDpi(bad);
        EXPECT_EQ(Screen::Dpi(), 0.0f) << bad;
    }
}

// --- The fixture scene, against the stored picture -------------------------------------------

TEST_F(RenderTest, FixtureSceneMatchesStoredScreenshotAndRepeatsByteForByte) {
    Open(270, 480);
    AddCamera({0, 0, -10}, {}, 5.0f, Color{0.10f, 0.14f, 0.25f, 1.0f});
    AddSprite("far", "images/marker.png", {-1.0f, 1.2f, 2.0f}, Color{0.9f, 0.2f, 0.2f, 1});
    SpriteRenderer& middle =
        AddSprite("middle", "images/square.png", {0.0f, 0.0f, 1.0f}, Color{0.2f, 0.8f, 0.3f, 1});
    middle.GetTransform().SetEulerAngles({0, 0, 15});
    AddSprite("near", "images/circle.svg", {1.0f, -1.2f, 0.0f}, Color{0.2f, 0.4f, 1.0f, 0.85f});

    GameObject& canvasObject = runtime.CreateObject("canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& bar = AddCanvasRect("bar", canvasObject, {0.1f, 0.0f}, {0.9f, 0.0f}, {0.5f, 0.0f},
                                    {0, 120}, {0, 80});
    bar.AddComponent<CanvasImage>().SetColor(Color{0.3f, 0.3f, 0.3f, 1});
    GameObject& fill = AddCanvasRect("fill", bar, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-16, -16});
    CanvasImage& fillImage = fill.AddComponent<CanvasImage>();
    fillImage.SetColor(Color{1.0f, 0.8f, 0.1f, 1});
    fillImage.SetFillAmount(0.5f);
    GameObject& label = AddCanvasRect("label", canvasObject, {0.5f, 1.0f}, {0.5f, 1.0f},
                                      {0.5f, 1.0f}, {0, -80}, {900, 200});
    CanvasText& text = label.AddComponent<CanvasText>();
    text.SetText("Hotel 42");
    text.SetFontSize(120);

    Frame();
    const std::filesystem::path first = std::filesystem::temp_directory_path() / "render_a.png";
    const std::filesystem::path second = std::filesystem::temp_directory_path() / "render_b.png";
    ASSERT_TRUE(display->SaveScreenshot(first));
    Frame();
    ASSERT_TRUE(display->SaveScreenshot(second));
    EXPECT_EQ(ReadBytes(first), ReadBytes(second));
    EXPECT_EQ(renderer->LastFrameStats().sprites, 3);
    EXPECT_EQ(renderer->LastFrameStats().canvasGraphics, 3);

    const std::filesystem::path golden = kFixtures / "scene.png";
    EXPECT_TRUE(MatchesGolden(display->Capture(), first, golden));
}

// --- What a frame costs: blending, culling --------------------------------------------------

TEST_F(RenderTest, OnlyQuadsWithSomethingTransparentAreBlended) {
    Open(200, 200);  // 20 pixels per world unit: a 2 x 2 sprite covers 1,600 pixels
    AddCamera({0, 0, -10});
    AddSprite("opaque", "images/square.png", {-2.5f, -2.5f, 0}, Color::White, {2, 2});
    AddSprite("faded", "images/square.png", {2.5f, -2.5f, 0}, Color{1, 1, 1, 0.5f}, {2, 2});
    AddSprite("soft edges", "images/circle.svg", {0, 2.5f, 0}, Color::White, {2, 2});
    GameObject& canvasObject = runtime.CreateObject("canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& panel =
        AddCanvasRect("panel", canvasObject, {0, 0}, {0, 0}, {0, 0}, {}, {100, 100});
    CanvasImage& image = panel.AddComponent<CanvasImage>();
    image.SetColor(Color::White);  // no image: its colour alone
    Frame();

    const Renderer::FrameStats& stats = renderer->LastFrameStats();
    const std::optional<Rect> rect = image.ScreenRect();
    ASSERT_TRUE(rect && rect->width >= 2.0f && rect->height >= 2.0f);
    EXPECT_NEAR(stats.coveredPixels, 3 * 1600 + rect->width * rect->height, 0.5);
    EXPECT_NEAR(stats.blendedPixels, 2 * 1600, 0.5);
    EXPECT_NEAR(stats.texturedPixels, 3 * 1600, 0.5);
    // The faded sprite still lets the black background through.
    const std::uint32_t faded = PixelAt(150, 50);
    EXPECT_NEAR(static_cast<int>((faded >> 8) & 0xFF), 128, 2);
    EXPECT_EQ(PixelAt(50, 50), kWhite);
    EXPECT_EQ(PixelAt(1, 1), kWhite);
}

struct CullCase {
    const char* name;
    Vector3 position;
    float turn;      // about the view axis [degrees]
    double visible;  // of the sprite's 1,600 pixels
    int culled;
};

class CullTest : public RenderTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(CullTest, QuadsOutsideThePictureAreLeftOutAndCountOnlyWhatShows) {
    const CullCase& c = GetParam();
    Open(200, 200);
    AddCamera({0, 0, -10});
    SpriteRenderer& sprite = AddSprite("s", "images/square.png", c.position, Color::White, {2, 2});
    sprite.GetTransform().SetEulerAngles({0, 0, c.turn});
    Frame();
    const Renderer::FrameStats& stats = renderer->LastFrameStats();
    EXPECT_NEAR(stats.coveredPixels, c.visible, 0.5);
    EXPECT_EQ(stats.culledQuads, c.culled);
    EXPECT_EQ(stats.geometryBatches, 1 - c.culled);
}

INSTANTIATE_TEST_SUITE_P(RenderTest, CullTest,
                         ::testing::Values(CullCase{"Inside", {0, 0, 0}, 0, 1600, 0},
                                           CullCase{"HalfOverTheRightEdge", {5, 0, 0}, 0, 800, 0},
                                           CullCase{"TurnedOverACorner", {-5, 5, 0}, 45, 400, 0},
                                           CullCase{"WhollyOutside", {7, 0, 0}, 0, 0, 1},
                                           CullCase{
                                               "TurnedJustOutside", {6.5f, 6.5f, 0}, 45, 0, 1}),
                         CaseName<CullCase>);

// --- On a GPU renderer: flat areas of images drawn as their colour --------------------------

// The same scenes drawn by SDL's accelerated renderer, offscreen through the system's OpenGL
// (a software one is enough). Skipped where there is none.
class GpuRenderTest : public RenderTest {
protected:
    void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
        // Mesa keeps a few allocations of its own after SDL unloads it; what these tests
        // allocate is not checked for leaks (everything else the sanitizers check still is).
        __lsan_disable();
#endif
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        try {
            display = std::make_unique<Display>(DisplayOptions{false, 256, 256, "test"});
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no offscreen window: " << e.what();
        }
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(display->NativeRenderer(), &info) != 0 ||
            (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
            GTEST_SKIP() << "no accelerated renderer";
        }
        renderer = std::make_unique<Renderer>(runtime, *display, kFixtures);
    }
    void TearDown() override {
        renderer.reset();
        display.reset();
#ifdef __SANITIZE_ADDRESS__
        __lsan_enable();
#endif
    }

    PixelImage Draw() {
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() /
            ("gpu_render_" + std::to_string(static_cast<long>(getpid())) + ".png");
        display->RequestScreenshot(file);
        Frame();
        std::optional<PixelImage> picture = PixelImage::Load(file);
        std::filesystem::remove(file);
        return picture.value_or(PixelImage{});
    }
};

struct FlatCase {
    const char* name;
    const char* image;   // a flat middle...
    const char* dotted;  // ...and the same with another colour at its middle pixel
    Color color;
    bool flipX;
    float turn;  // about the view axis [degrees]
    Vector3 position;
    // Largest difference allowed in any channel: a turned quad's texture coordinates are
    // interpolated from other corners in each piece, which moves a smooth edge by a level.
    int tolerance = 0;
};

int ChannelDifference(std::uint32_t a, std::uint32_t b) {
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        largest = std::max(largest, std::abs(d));
    }
    return largest;
}

class FlatAreaTest : public GpuRenderTest, public ::testing::WithParamInterface<FlatCase> {};

// The image with a flat middle is cut, the dotted one is not (its middle pixel is another
// colour): both pictures must be the same but near that pixel, byte for byte where the quad
// runs along the picture's axes.
TEST_P(FlatAreaTest, DrawsWhatTheWholeTextureDraws) {
    const FlatCase& c = GetParam();
    Camera& camera = AddCamera({0, 0, -10}, {}, 5.0f, Color{0.1f, 0.2f, 0.3f, 1});
    AddSprite("behind", "images/square.png", {0, 0, 1}, Color{0.9f, 0.6f, 0.1f, 1}, {3, 3});
    SpriteRenderer& sprite = AddSprite("framed", c.image, c.position, c.color, {8, 8});
    sprite.SetFlip(c.flipX, false);
    sprite.GetTransform().SetEulerAngles({0, 0, c.turn});

    const PixelImage cut = Draw();
    const Renderer::FrameStats cutStats = renderer->LastFrameStats();
    sprite.SetSprite(c.dotted);
    const PixelImage whole = Draw();
    const Renderer::FrameStats wholeStats = renderer->LastFrameStats();
    ASSERT_EQ(cut.width, 256);
    ASSERT_EQ(whole.width, 256);

    EXPECT_LT(cutStats.texturedPixels, 0.75 * wholeStats.texturedPixels);
    const Vector3 middle = camera.WorldToScreenPoint(c.position);
    int differing = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const float dx = static_cast<float>(x) - middle.x;
            const float dy = static_cast<float>(255 - y) - middle.y;
            if (dx * dx + dy * dy > 24.0f * 24.0f &&
                ChannelDifference(cut.At(x, y), whole.At(x, y)) > c.tolerance) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    GpuRenderTest, FlatAreaTest,
    ::testing::Values(
        FlatCase{
            "Framed", "images/framed.png", "images/framed-dot.png", Color::White, false, 0, {}},
        FlatCase{"Tinted",
                 "images/framed.png",
                 "images/framed-dot.png",
                 Color{0.5f, 0.8f, 0.7f, 1.0f},
                 false,
                 0,
                 {}},
        FlatCase{"TintedAndFaded",
                 "images/framed.png",
                 "images/framed-dot.png",
                 Color{0.5f, 0.8f, 1.0f, 0.6f},
                 false,
                 0,
                 {}},
        FlatCase{"Mirrored",
                 "images/framed.png",
                 "images/framed-dot.png",
                 Color::White,
                 true,
                 0,
                 {0.3f, 0, 0}},
        FlatCase{
            "Turned", "images/framed.png", "images/framed-dot.png", Color::White, false, 30, {}, 1},
        FlatCase{"PartlyOutside",
                 "images/framed.png",
                 "images/framed-dot.png",
                 Color::White,
                 false,
                 0,
                 {3.5f, 2.5f, 0}},
        FlatCase{"TransparentMiddle",
                 "images/ring.png",
                 "images/ring-dot.png",
                 Color::White,
                 false,
                 0,
                 {}}),
    CaseName<FlatCase>);

// --- World sprites ---------------------------------------------------------------------------

struct OrderCase {
    const char* name;
    Vector3 cameraPosition;
    Vector3 cameraEuler;
    Vector3 nearPosition;
    Vector3 farPosition;
    bool nearMadeFirst;
    int nearOrder;
    int farOrder;
    std::uint32_t expected;  // the near sprite is red, the far one green
};

class SpriteOrderTest : public RenderTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SpriteOrderTest, BackToFrontUnlessSortingOrderSaysOtherwise) {
    const OrderCase& c = GetParam();
    Open(100, 100);
    Camera& camera = AddCamera(c.cameraPosition, c.cameraEuler);
    auto addNear = [&] {
        AddSprite("near", "images/square.png", c.nearPosition, kRedColor)
            .SetSortingOrder(c.nearOrder);
    };
    auto addFar = [&] {
        AddSprite("far", "images/square.png", c.farPosition, kGreenColor)
            .SetSortingOrder(c.farOrder);
    };
    if (c.nearMadeFirst) {
        addNear();
        addFar();
    } else {
        addFar();
        addNear();
    }
    Frame();
    EXPECT_EQ(PixelAtWorld(camera, c.nearPosition), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteOrderTest,
    ::testing::Values(
        OrderCase{"NearMadeFirst", {0, 0, -10}, {}, {0, 0, 0}, {0, 0, 3}, true, 0, 0, kRed},
        OrderCase{"NearMadeLast", {0, 0, -10}, {}, {0, 0, 0}, {0, 0, 3}, false, 0, 0, kRed},
        // Looking along -z, the far sprite has the smaller z: depth follows the camera.
        OrderCase{
            "CameraLooksBack", {0, 0, 10}, {0, 180, 0}, {0, 0, 0}, {0, 0, -3}, true, 0, 0, kRed},
        OrderCase{"SortingOrderOverridesDepth",
                  {0, 0, -10},
                  {},
                  {0, 0, 0},
                  {0, 0, 3},
                  true,
                  0,
                  1,
                  kGreen},
        OrderCase{"SortingOrderAgreesWithDepth",
                  {0, 0, -10},
                  {},
                  {0, 0, 0},
                  {0, 0, 3},
                  false,
                  1,
                  0,
                  kRed}),
    CaseName<OrderCase>);

struct PlaneCase {
    const char* name;
    Vector3 euler;
    std::optional<Vector2> covered;  // world offsets from the sprite that must be drawn ...
    Vector2 uncovered;               // ... and that must not
};

class SpritePlaneTest : public RenderTest, public ::testing::WithParamInterface<PlaneCase> {};

// A 4 x 4 square: an upright, camera-facing quad would cover (1.8, 1.8) and not (2.5, 0).
TEST_P(SpritePlaneTest, QuadFollowsItsObjectsRotation) {
    const PlaneCase& c = GetParam();
    Open(200, 200);
    Camera& camera = AddCamera({0, 0, -10});
    AddSprite("s", "images/square.png", {}, Color::White).GetTransform().SetEulerAngles(c.euler);
    Frame();
    if (c.covered) {
        EXPECT_EQ(PixelAtWorld(camera, {c.covered->x, c.covered->y, 0}), kWhite);
    }
    EXPECT_EQ(PixelAtWorld(camera, {c.uncovered.x, c.uncovered.y, 0}), kBlack);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpritePlaneTest,
    ::testing::Values(PlaneCase{"Upright", {0, 0, 0}, Vector2{1.8f, 1.8f}, {2.5f, 0}},
                      PlaneCase{"TurnedInItsPlane", {0, 0, 45}, Vector2{2.5f, 0}, {1.8f, 1.8f}},
                      // Tipped back by 60 degrees: 4 units tall appear as 2.
                      PlaneCase{"TippedBack", {60, 0, 0}, Vector2{1.8f, 0.8f}, {0, 1.5f}},
                      PlaneCase{"EdgeOn", {0, 90, 0}, std::nullopt, {0.5f, 0.5f}}),
    CaseName<PlaneCase>);

TEST_F(RenderTest, MaterialFillDrawsItsFractionFromTheLeftForEachSpriteAlone) {
    Open(200, 200);  // 20 pixels per world unit
    Camera& camera = AddCamera({0, 0, -10});
    SpriteRenderer& quarter = AddSprite("a", "images/square.png", {0, 3, 0}, Color::White, {4, 1});
    SpriteRenderer& most = AddSprite("b", "images/square.png", {0, 1, 0}, Color::White, {4, 1});
    SpriteRenderer& whole = AddSprite("c", "images/square.png", {0, -1, 0}, Color::White, {4, 1});
    SpriteRenderer& none = AddSprite("d", "images/square.png", {0, -3, 0}, Color::White, {4, 1});
    quarter.GetMaterial().SetFloat("_FillAmount", 0.25f);
    most.GetMaterial().SetFloat("_FillAmount", 0.75f);
    none.GetMaterial().SetFloat("_FillAmount", 0.0f);
    // Flipping mirrors the picture, not the direction of the fill.
    most.SetFlip(true, false);
    EXPECT_FALSE(whole.GetMaterial().HasFloat("_FillAmount"));
    Frame();

    // Each bar spans x = -2 .. 2.
    EXPECT_EQ(PixelAtWorld(camera, {-1.9f, 3, 0}), kWhite);
    EXPECT_EQ(PixelAtWorld(camera, {-1.1f, 3, 0}), kWhite);
    EXPECT_EQ(PixelAtWorld(camera, {-0.9f, 3, 0}), kBlack);
    EXPECT_EQ(PixelAtWorld(camera, {0.9f, 1, 0}), kWhite);
    EXPECT_EQ(PixelAtWorld(camera, {1.1f, 1, 0}), kBlack);
    EXPECT_EQ(PixelAtWorld(camera, {-1.9f, -1, 0}), kWhite);
    EXPECT_EQ(PixelAtWorld(camera, {1.9f, -1, 0}), kWhite);
    EXPECT_EQ(PixelAtWorld(camera, {-1.9f, -3, 0}), kBlack);
    EXPECT_EQ(renderer->LastFrameStats().sprites, 3);
}

TEST_F(RenderTest, SpriteWithoutSizeTakesSvgDeclaredSizeOverPixelsPerUnit) {
    Open(200, 200);
    Camera& camera = AddCamera({0, 0, -10});
    SpriteRenderer& circle = AddSprite("c", "images/circle.svg", {}, Color::White, {0, 0});
    circle.SetPixelsPerUnit(16.0f);  // 64 declared pixels: 4 units across, radius 30/16
    Frame();
    ASSERT_EQ(renderer->ImageSize("images/circle.svg"), (Vector2{64, 64}));
    EXPECT_EQ(PixelAtWorld(camera, {0, 0, 0}), kWhite);
    EXPECT_EQ(PixelAtWorld(camera, {1.75f, 0, 0}), kWhite);
    EXPECT_EQ(PixelAtWorld(camera, {-1.75f, 0, 0}), kWhite);
    EXPECT_EQ(PixelAtWorld(camera, {2.1f, 0, 0}), kBlack);
    EXPECT_EQ(PixelAtWorld(camera, {1.6f, 1.6f, 0}), kBlack);  // outside the circle
}

TEST_F(RenderTest, MissingOrBrokenImageIsLoggedOnceAndDrawsNothing) {
    Open(100, 100);
    Camera& camera = AddCamera({0, 0, -10}, {}, 5.0f, Color::Black);
    AddSprite("missing", "images/missing.png", {0, 0, 0}, Color::White);
    AddSprite("broken", "images/broken.png", {0, 0, 1}, Color::White);
    GameObject& canvasObject = runtime.CreateObject("canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<CanvasImage>().SetImage("images/missing.png");
    LogCapture log;
    Frame();
    Frame();
    Frame();
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    int missing = 0;
    int broken = 0;
    for (const std::string& error : errors) {
        missing += error.find("images/missing.png") != std::string::npos ? 1 : 0;
        broken += error.find("images/broken.png") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(broken, 1);
    EXPECT_EQ(PixelAtWorld(camera, {0, 0, 0}), kBlack);
    EXPECT_EQ(renderer->LastFrameStats().sprites, 0);
    EXPECT_EQ(renderer->LastFrameStats().canvasGraphics, 0);
}

TEST_F(RenderTest, DrawsOnlyTheFramesThatAreDueAndKeepsTheLastPicture) {
    Open(64, 64);
    Camera& camera = AddCamera({0, 0, -10}, {}, 5.0f, kRedColor);
    bool due = false;
    renderer->DrawOnlyWhen([&] { return due; });
    Frame();
    EXPECT_EQ(renderer->LastDrawnFrame(), 0u);
    EXPECT_NE(PixelAt(32, 32), kRed);

    due = true;
    Frame();
    EXPECT_EQ(renderer->LastDrawnFrame(), 2u);
    EXPECT_EQ(PixelAt(32, 32), kRed);

    due = false;
    camera.SetBackgroundColor(kGreenColor);
    Frame();
    EXPECT_EQ(renderer->LastDrawnFrame(), 2u);
    EXPECT_EQ(PixelAt(32, 32), kRed);

    renderer->DrawOnlyWhen(nullptr);
    Frame();
    EXPECT_EQ(renderer->LastDrawnFrame(), 4u);
    EXPECT_EQ(PixelAt(32, 32), kGreen);
}

// --- Prepared images -------------------------------------------------------------------------

// Sized in whole pixels (read from the file), in inches (learnt from a first rasterisation),
// and a PNG.
const std::vector<std::string> kPreparedImages = {"images/circle.svg", "images/wide.svg",
                                                  "images/inches.svg", "images/marker.png"};

struct PrepareCase {
    const char* name;
    bool workersFirst;  // wait until every prepared image has its texture before drawing
};

class PreparedImageTest : public RenderTest, public ::testing::WithParamInterface<PrepareCase> {
protected:
    void AddImages() {
        AddCamera({0, 0, -10});
        const Vector3 places[] = {
            {-2.5f, 2.5f, 0}, {2.0f, 2.5f, 0}, {-2.0f, -2.0f, 0}, {2.5f, -2.5f, 0}};
        for (std::size_t i = 0; i < kPreparedImages.size(); ++i) {
            AddSprite(kPreparedImages[i], kPreparedImages[i], places[i], Color::White, {0, 0})
                .SetPixelsPerUnit(25.0f);
        }
    }
};

// An image rasterised on a worker is the image rasterised on first use, pixel for pixel, and
// both are what the images looked like when every drawing was rasterised twice (the stored
// picture).
TEST_P(PreparedImageTest, DrawsWhatTheImageLoadedOnFirstUseDraws) {
    Open(240, 240);
    LogCapture log;
    std::vector<std::string> prepared = kPreparedImages;
    prepared.push_back("images/missing.svg");
    renderer->PrepareImages(prepared);
    if (GetParam().workersFirst) {
        for (int i = 0; i < 10000 && renderer->PreparingImages() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            renderer->RenderFrame();
        }
        ASSERT_EQ(renderer->PreparingImages(), 0u);
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);  // the missing one, once
    }
    AddImages();
    Frame();
    const PixelImage drawn = display->Capture();
    std::vector<std::optional<Vector2>> sizes;
    for (const std::string& path : kPreparedImages) {
        sizes.push_back(renderer->ImageSize(path));
    }
    EXPECT_EQ(renderer->LastFrameStats().sprites, 4);

    renderer = std::make_unique<Renderer>(runtime, *display, kFixtures);  // loads on first use
    Frame();
    EXPECT_EQ(display->Capture().pixels, drawn.pixels);
    for (std::size_t i = 0; i < kPreparedImages.size(); ++i) {
        EXPECT_EQ(renderer->ImageSize(kPreparedImages[i]), sizes[i]) << kPreparedImages[i];
    }
    EXPECT_EQ(sizes[1], (Vector2{100, 30}));
    EXPECT_EQ(sizes[2], (Vector2{96, 72}));  // 96 pixels to the inch
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "prepared.png";
    ASSERT_TRUE(display->SaveScreenshot(file));
    EXPECT_TRUE(MatchesGolden(display->Capture(), file, kFixtures / "prepared.png"));
}

INSTANTIATE_TEST_SUITE_P(Preparing, PreparedImageTest,
                         ::testing::Values(PrepareCase{"AdoptedBeforeUse", true},
                                           PrepareCase{"TakenUpByFirstUse", false}),
                         CaseName<PrepareCase>);

TEST_F(RenderTest, ImagesStillPreparingAreDroppedWithTheirRenderer) {
    Open(64, 64);
    LogCapture log;
    renderer->PrepareImages(kPreparedImages);
    renderer.reset();
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// --- Camera ----------------------------------------------------------------------------------

TEST_F(RenderTest, TiltedCameraScreenPointsAndRaysRoundTrip) {
    Screen::SetSize(540, 960);
    Camera& camera = AddCamera({3, 8, -6}, {35, -20, 10}, 6.0f);
    camera.SetClipPlanes(0.5f, 100.0f);
    const Transform& t = camera.GetTransform();
    const float halfWidth = 6.0f * 540.0f / 960.0f;

    // The corners of the view land on the corners of the screen, bottom-left at (0, 0).
    EXPECT_TRUE(ApproxEqual(camera.WorldToScreenPoint(t.Position() + t.Forward() * 5),
                            Vector3{270, 480, 5}, 1e-3f));
    EXPECT_TRUE(
        ApproxEqual(camera.WorldToScreenPoint(t.Position() - t.Right() * halfWidth - t.Up() * 6.0f),
                    Vector3{0, 0, 0}, 1e-3f));
    EXPECT_TRUE(
        ApproxEqual(camera.WorldToScreenPoint(t.Position() + t.Right() * halfWidth + t.Up() * 6.0f),
                    Vector3{540, 960, 0}, 1e-3f));

    for (const Vector3& world : {Vector3{0, 0, 0}, Vector3{4, -1, 7}, Vector3{-5, 2, 12}}) {
        const Vector3 screen = camera.WorldToScreenPoint(world);
        EXPECT_TRUE(ApproxEqual(camera.ScreenToWorldPoint(screen), world, 1e-3f));
        const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
        EXPECT_TRUE(ApproxEqual(ray.direction, t.Forward(), 1e-5f));
        EXPECT_NEAR(camera.Depth(ray.origin), 0.5f, 1e-4f);  // starts on the near plane
        const float along = Vector3::Dot(world - ray.origin, ray.direction);
        EXPECT_TRUE(ApproxEqual(ray.GetPoint(along), world, 1e-3f));
    }
}

TEST_F(RenderTest, MainCameraIsTheMarkedOneElseTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = AddCamera({});
    Camera& second = AddCamera({});
    EXPECT_EQ(Camera::Main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    first.SetEnabled(true);  // enabled again, now after the second
    EXPECT_EQ(Camera::Main(), &second);
    Camera& marked = AddCamera({});
    marked.SetIsMain(true);
    EXPECT_EQ(Camera::Main(), &marked);
    marked.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &second);
}

// --- Canvas ----------------------------------------------------------------------------------

struct ScaleCase {
    const char* name;
    int width;
    int height;
    float scale;
    Rect corner;  // the top-right panel on screen
};

class CanvasScaleTest : public RenderTest, public ::testing::WithParamInterface<ScaleCase> {};

// A 200 x 100 panel pinned 20 and 30 reference pixels in from the top-right corner, and a child
// stretched over it inset by 10 on every side.
TEST_P(CanvasScaleTest, LayoutScalesByTheSmallerRatioAndDrawsThere) {
    const ScaleCase& c = GetParam();
    Open(c.width, c.height);
    GameObject& canvasObject = runtime.CreateObject("canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    GameObject& panel =
        AddCanvasRect("panel", canvasObject, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
    panel.AddComponent<CanvasImage>().SetColor(Color::White);
    GameObject& inset = AddCanvasRect("inset", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-20, -20});
    inset.AddComponent<CanvasImage>().SetColor(kRedColor);

    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f);
    const Rect rect = panel.GetComponent<CanvasRect>()->ScreenRect().value();
    EXPECT_NEAR(rect.x, c.corner.x, 1e-2f);
    EXPECT_NEAR(rect.y, c.corner.y, 1e-2f);
    EXPECT_NEAR(rect.width, c.corner.width, 1e-2f);
    EXPECT_NEAR(rect.height, c.corner.height, 1e-2f);
    const Rect inner = inset.GetComponent<CanvasRect>()->ScreenRect().value();
    EXPECT_NEAR(inner.x, rect.x + 10 * c.scale, 1e-2f);
    EXPECT_NEAR(inner.YMax(), rect.YMax() - 10 * c.scale, 1e-2f);

    Frame();
    const Vector2 centre = rect.Center();
    EXPECT_EQ(PixelAt(static_cast<int>(centre.x), static_cast<int>(centre.y)), kRed);
    EXPECT_EQ(PixelAt(static_cast<int>(rect.x + 2), static_cast<int>(centre.y)), kWhite);
    EXPECT_EQ(PixelAt(static_cast<int>(rect.x - 2), static_cast<int>(centre.y)), kBlack);
    EXPECT_EQ(PixelAt(static_cast<int>(centre.x), static_cast<int>(rect.y - 2)), kBlack);
}

// Expected rectangles: canvas area = screen / scale; panel max corner = area - (20, 30).
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScaleTest,
    ::testing::Values(ScaleCase{"Reference", 1080, 1920, 1.0f, {860, 1790, 200, 100}},
                      // 720 / 1080 > 1000 / 1920: height decides, the canvas is 1382.4 wide.
                      ScaleCase{"WiderPhone",
                                720,
                                1000,
                                1000.0f / 1920.0f,
                                {1162.4f * 1000 / 1920, 1790.0f * 1000 / 1920, 200.0f * 1000 / 1920,
                                 100.0f * 1000 / 1920}},
                      // 400 / 1080 < 900 / 1920: width decides, the canvas is 2430 tall.
                      ScaleCase{"Taller",
                                400,
                                900,
                                400.0f / 1080.0f,
                                {860.0f * 400 / 1080, 2300.0f * 400 / 1080, 200.0f * 400 / 1080,
                                 100.0f * 400 / 1080}}),
    CaseName<ScaleCase>);

TEST_F(RenderTest, ObjectScaleGrowsAnElementAndItsChildrenAboutThePivot) {
    Open(1080, 1920);
    GameObject& canvasObject = runtime.CreateObject("canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& panel =
        AddCanvasRect("panel", canvasObject, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 100});
    GameObject& child = AddCanvasRect("child", panel, {1, 1}, {1, 1}, {1, 1}, {}, {50, 50});
    panel.GetTransform().SetLocalScale({2, 3, 1});
    EXPECT_EQ(panel.GetComponent<CanvasRect>()->ScreenRect(), (Rect{100, 200, 600, 300}));
    // The child sat at the panel's top-right corner and still does.
    EXPECT_EQ(child.GetComponent<CanvasRect>()->ScreenRect(), (Rect{600, 350, 100, 150}));
    // Its own half scale applies about its own pivot, inside the panel's.
    child.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(child.GetComponent<CanvasRect>()->ScreenRect(), (Rect{650, 425, 50, 75}));
}

TEST_F(RenderTest, AnImageTurnsAboutItsPivotByItsOwnRotationAlone) {
    Open(1080, 1920);  // one screen pixel per reference pixel
    GameObject& canvasObject = runtime.CreateObject("canvas");
    canvasObject.AddComponent<Canvas>();
    // A needle 200 long and 20 wide, pointing right from its pivot at the screen's centre.
    GameObject& needle = AddCanvasRect("needle", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {0.0f, 0.5f}, {}, {200, 20});
    CanvasImage& image = needle.AddComponent<CanvasImage>();
    image.SetImage("images/square.png");
    image.SetColor(kRedColor);
    GameObject& child = AddCanvasRect("child", needle, {1, 1}, {1, 1}, {1, 1}, {}, {10, 10});
    child.AddComponent<CanvasImage>().SetColor(kGreenColor);
    needle.GetTransform().SetLocalEulerAngles({0, 0, 90});  // counter-clockwise: points up
    Frame();
    EXPECT_EQ(PixelAt(540, 960 + 150), kRed);
    EXPECT_EQ(PixelAt(540 + 150, 960), kBlack);
    // The rectangle itself, and what is below it, stay where they were.
    EXPECT_EQ(needle.GetComponent<CanvasRect>()->ScreenRect(), (Rect{540, 950, 200, 20}));
    EXPECT_EQ(PixelAt(735, 965), kGreen);
}

TEST_F(RenderTest, CanvasSkeletonDrawsInReferencePixelsAboutItsPivot) {
    Open(540, 960);  // the default canvas: half a screen pixel per reference pixel
    GameObject& canvasObject = runtime.CreateObject("canvas");
    canvasObject.AddComponent<Canvas>();
    // The pivot at (540 + 200, 960) reference pixels: (370, 480) on the picture.
    GameObject& face =
        AddCanvasRect("face", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 0}, {});
    face.GetTransform().SetLocalScale({2, 2, 1});
    SkeletonGraphic& graphic = face.AddComponent<SkeletonGraphic>();
    graphic.SetColor(kRedColor);
    std::string error;
    graphic.SetSkeletonData(SkeletonData::Parse(R"({
      "bones": [{"name": "root"}, {"name": "body", "parent": "root", "x": 40}],
      "slots": [{"name": "body", "bone": "body", "attachment": "body"}],
      "skins": {"default": {"body": {"body": {"image": "images/square.png", "width": 100, "height": 60}}}}
    })",
                                                "face.json", &error));
    ASSERT_TRUE(error.empty()) << error;
    graphic.Pose();
    Frame();
    // 40 units right of the pivot at twice the size and half a pixel each: centred at (410, 480),
    // 100 by 60 pixels.
    EXPECT_EQ(PixelAt(410, 480), kRed);
    EXPECT_EQ(PixelAt(362, 480), kRed);
    EXPECT_EQ(PixelAt(357, 480), kBlack);
    EXPECT_EQ(PixelAt(457, 480), kRed);
    EXPECT_EQ(PixelAt(463, 480), kBlack);
    EXPECT_EQ(PixelAt(410, 507), kRed);
    EXPECT_EQ(PixelAt(410, 513), kBlack);
    EXPECT_EQ(renderer->LastFrameStats().canvasGraphics, 1);
}

TEST_F(RenderTest, CanvasGroupAlphasMultiply) {
    Open(100, 100);  // no camera: the world is black
    GameObject& canvasObject = runtime.CreateObject("canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    GameObject& panel = runtime.CreateObject("panel", &canvasObject);
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    panel.AddComponent<CanvasImage>().SetColor(Color::White);
    Frame();
    const std::uint32_t pixel = PixelAt(50, 50);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 64, 1);  // a quarter of white over black
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 64, 1);
}

TEST_F(RenderTest, TextIsRasterisedOnceUntilItChanges) {
    Open(270, 480);
    GameObject& canvasObject = runtime.CreateObject("canvas");
    canvasObject.AddComponent<Canvas>();
    CanvasText& text = canvasObject.AddComponent<CanvasText>();
    text.SetText("Reception");
    text.SetFontSize(200);
    Frame();
    Frame();
    EXPECT_EQ(renderer->TextRasterizations(), 1u);
    text.SetColor(kRedColor);
    Frame();
    EXPECT_EQ(renderer->TextRasterizations(), 1u);
    bool red = false;
    for (std::uint32_t pixel : display->Capture().pixels) {
        red = red || pixel == kRed;
    }
    EXPECT_TRUE(red);
    text.SetText("Lobby");
    Frame();
    EXPECT_EQ(renderer->TextRasterizations(), 2u);
    text.SetEnabled(false);
    Frame();
    for (std::uint32_t pixel : display->Capture().pixels) {
        ASSERT_EQ(pixel, kBlack);
    }
}

struct HitCase {
    const char* name;
    bool outerInteractable;
    bool outerBlocks;
    bool innerEnabled;
    bool innerInteractable;
    bool innerBlocks;
    bool raycastTarget;
    Vector2 point;
    bool expected;
};

class InteractiveTest : public RenderTest, public ::testing::WithParamInterface<HitCase> {};

// A 400 x 200 button in the middle of a 1080 x 1920 screen, below an inner and an outer group.
TEST_P(InteractiveTest, OnlyTargetsBelowInteractiveBlockingGroupsCount) {
    const HitCase& c = GetParam();
    Open(1080, 1920);
    GameObject& canvasObject = runtime.CreateObject("canvas");
    canvasObject.AddComponent<Canvas>();
    CanvasGroup& outer = canvasObject.AddComponent<CanvasGroup>();
    outer.SetInteractable(c.outerInteractable);
    outer.SetBlocksRaycasts(c.outerBlocks);
    GameObject& panel = runtime.CreateObject("panel", &canvasObject);
    CanvasGroup& inner = panel.AddComponent<CanvasGroup>();
    inner.SetEnabled(c.innerEnabled);
    inner.SetInteractable(c.innerInteractable);
    inner.SetBlocksRaycasts(c.innerBlocks);
    GameObject& button =
        AddCanvasRect("button", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200});
    button.AddComponent<CanvasImage>().SetRaycastTarget(c.raycastTarget);
    EXPECT_EQ(UiHitTest::IsOverInteractive(c.point), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InteractiveTest,
    ::testing::Values(
        HitCase{"Inside", true, true, true, true, true, true, {540, 960}, true},
        HitCase{"NearTheMinimumCorner", true, true, true, true, true, true, {341, 861}, true},
        HitCase{"Outside", true, true, true, true, true, true, {339, 960}, false},
        HitCase{"NotATarget", true, true, true, true, true, false, {540, 960}, false},
        HitCase{"InnerNotInteractable", true, true, true, false, true, true, {540, 960}, false},
        HitCase{"InnerLetsRaysThrough", true, true, true, true, false, true, {540, 960}, false},
        HitCase{
            "DisabledInnerGroupHasNoSay", true, true, false, false, false, true, {540, 960}, true},
        HitCase{"OuterNotInteractable", false, true, true, true, true, true, {540, 960}, false},
        HitCase{"OuterLetsRaysThrough", true, false, true, true, true, true, {540, 960}, false}),
    CaseName<HitCase>);

TEST_F(RenderTest, InteractiveQueryIgnoresDisabledGraphicsAndCanvases) {
    Open(1080, 1920);
    GameObject& canvasObject = runtime.CreateObject("canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    GameObject& label =
        AddCanvasRect("label", canvasObject, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 100});
    CanvasText& text = label.AddComponent<CanvasText>();
    text.SetText("Tap");
    EXPECT_TRUE(UiHitTest::IsOverInteractive({10, 10}));
    text.SetEnabled(false);
    EXPECT_FALSE(UiHitTest::IsOverInteractive({10, 10}));
    text.SetEnabled(true);
    canvas.SetEnabled(false);
    EXPECT_FALSE(UiHitTest::IsOverInteractive({10, 10}));
}

// --- Registration ------------------------------------------------------------------

TEST(RenderComponents, SceneFilesCanMakeThemByName) {
    RegisterRenderComponents();
    for (const char* name :
         {"Engine::Camera", "Engine::SpriteRenderer", "Engine::Canvas", "Engine::CanvasRect",
          "Engine::CanvasGroup", "Engine::CanvasImage", "Engine::CanvasText"}) {
        const ComponentType* type = TypeRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->create) << name;
    }
}

}  // namespace
