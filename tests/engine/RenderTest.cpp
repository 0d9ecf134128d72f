/*
 * Draws small scenes and checks the result by single pixels, stored pictures and the renderer's
 * frame statistics. Most tests use the software renderer through RenderTest; those on
 * GpuRenderTest open an accelerated one offscreen and are skipped without it. The usual path is
 * Open, a camera, some sprites or canvas graphics, Frame, then the checks. Parameterised tests
 * pair a case struct, a fixture class and a table of cases, and the expected numbers follow from
 * the camera's scale. The statistics describe the latest frame, so they are read or copied before
 * the next one.
 */
#include "tests/engine/RenderFixture.h"

#ifdef __SANITIZE_ADDRESS__
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>
#endif

using namespace Engine;

namespace {

#ifdef __SANITIZE_ADDRESS__
// Once SDL unloads Mesa's driver, the leak check at the program's exit may read the driver's
// stale thread-local block and crash (gcc 12's sanitizer on this glibc), failing a test that
// passed. The drivers loaded so far are kept in memory until the end.
void KeepGlDriversLoaded() {
    // Works in two steps: the walk over the loaded libraries copies the matching paths, and the
    // libraries are reopened once it has ended.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/")) {
                static_cast<std::vector<std::string>*>(found)->emplace_back(info->dlpi_name);
            }
            // Zero goes on to the next library; any other value would end the walk early.
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers) {
        // NOLOAD takes hold of a library only if it is still loaded, and NODELETE keeps it in
        // memory from then on. The handle is not needed, since nothing is to be closed.
        dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}
#endif

// --- The picture's size and density ----------------------------------------------------------

TEST_F(RenderTest, DisplayKeepsScreenSizeAndDensityCurrent) {
    DisplayOptions options{true, 1080, 1920, "test"};
    options.dpi = 420.0f;
    // Built by hand and not through Open, because the density is an extra option and nothing is
    // drawn.
    display = std::make_unique<Display>(options);
    EXPECT_EQ(display->Capture().width, 1080);
    EXPECT_EQ(display->Capture().height, 1920);
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_FLOAT_EQ(Screen::Dpi(), 420.0f);

    // Destroys the old display before the next is built. Assigning alone would create the new one
    // first and let the old one's destructor run after it.
    display.reset();
    display = std::make_unique<Display>(DisplayOptions{true, 270, 480, "test"});
    EXPECT_EQ(Screen::Dpi(), 0.0f);  // headless, none given: unknown
    for (const float bad :
         {-3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // A density that is negative or not finite reads back as 0, the value that stands for
        // unknown.
        Screen::SetDpi(bad);
        EXPECT_EQ(Screen::Dpi(), 0.0f) << bad;
    }
}

// --- The fixture scene, against the stored picture -------------------------------------------

TEST_F(RenderTest, FixtureSceneMatchesStoredScreenshotAndRepeatsByteForByte) {
    Open(270, 480);
    AddCamera({0, 0, -10}, {}, 5.0f, Color{0.10f, 0.14f, 0.25f, 1.0f});
    // The camera looks along +z from -10, so z = 2, 1 and 0 put the three sprites from back to
    // front. Between them they cover a PNG, a turned quad and a half-transparent SVG.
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
    // A child of the bar and not of the canvas, so its rectangle is worked out from the bar's.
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
    // Asserted, because ReadBytes gives an empty result for a file that was not written, and two
    // empty results would count as equal.
    ASSERT_TRUE(display->SaveScreenshot(first));
    // Nothing in the scene changes between the two frames, so the files must agree to the last
    // byte.
    Frame();
    ASSERT_TRUE(display->SaveScreenshot(second));
    EXPECT_EQ(ReadBytes(first), ReadBytes(second));
    EXPECT_EQ(renderer->LastFrameStats().sprites, 3);
    // The bar, its fill and the label.
    EXPECT_EQ(renderer->LastFrameStats().canvasGraphics, 3);

    const std::filesystem::path golden = kFixtures / "scene.png";
    EXPECT_TRUE(MatchesGolden(display->Capture(), first, golden));
}

// --- What a frame costs: blending, culling --------------------------------------------------

TEST_F(RenderTest, OnlyQuadsWithSomethingTransparentAreBlended) {
    // Four quads take different paths: an opaque image, the same image faded by its colour, an
    // image with soft edges, and a panel with no image.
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
    // The panel's area is taken from its real screen rectangle, not from the 100 x 100 it was
    // given, so the sum does not depend on the canvas scale. The two-pixel minimum makes sure that
    // pixel (1, 1), read below, lies on it.
    const std::optional<Rect> rect = image.ScreenRect();
    ASSERT_TRUE(rect && rect->width >= 2.0f && rect->height >= 2.0f);
    EXPECT_NEAR(stats.coveredPixels, 3 * 1600 + rect->width * rect->height, 0.5);
    // Blended are the faded sprite and the circle. Textured are the three sprites, since the panel
    // is drawn from its colour alone.
    EXPECT_NEAR(stats.blendedPixels, 2 * 1600, 0.5);
    EXPECT_NEAR(stats.texturedPixels, 3 * 1600, 0.5);
    // The faded sprite still lets the black background through.
    const std::uint32_t faded = PixelAt(150, 50);
    // Half of white over black is 127.5; the tolerance of 2 allows for rounding. The shift by 8
    // picks the green channel.
    EXPECT_NEAR(static_cast<int>((faded >> 8) & 0xFF), 128, 2);
    // The opaque sprite's centre: -2.5 units at 20 pixels each is 50 pixels left of and below the
    // middle, 100.
    EXPECT_EQ(PixelAt(50, 50), kWhite);
    EXPECT_EQ(PixelAt(1, 1), kWhite);
}

// Where a single 2 x 2 sprite stands and what the statistics must say about it.
struct CullCase {
    const char* name;
    Vector3 position;
    float turn;      // about the view axis [degrees]
    double visible;  // of the sprite's 1,600 pixels
    int culled;
};

class CullTest : public RenderTest, public ::testing::WithParamInterface<CullCase> {};

// The view spans -5 to 5 on both axes, at 20 pixels per unit. Covered pixels must count the part
// inside the picture, not the whole quad.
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
    // With one quad in the scene there is one batch when it shows and none when it is culled.
    EXPECT_EQ(stats.geometryBatches, 1 - c.culled);
}

// At x = 5 half of the sprite shows, 800 pixels; centred on a corner a quarter does, 400. Turned
// by 45 degrees, a quad reaches 1.41 units from its centre instead of 1, so at 6.5 it ends near
// 5.09, just past the edge at 5.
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
    // Does not call the base version, which would choose the dummy driver. A skip raised here
    // keeps the test body from running, but TearDown still follows.
    void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
        // Mesa keeps a few allocations of its own after SDL unloads it; what these tests
        // allocate is not checked for leaks (everything else the sanitizers check still is).
        __lsan_disable();
#endif
        // Has to be set before the Display is created, as SDL picks its driver when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        try {
            display = std::make_unique<Display>(DisplayOptions{false, 256, 256, "test"});
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no offscreen window: " << e.what();
        }
#ifdef __SANITIZE_ADDRESS__
        KeepGlDriversLoaded();
#endif
        SDL_RendererInfo info{};
        // SDL may hand out its software renderer here, which would not exercise the accelerated
        // path these tests are about.
        if (SDL_GetRendererInfo(display->NativeRenderer(), &info) != 0 ||
            (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
            GTEST_SKIP() << "no accelerated renderer";
        }
        renderer = std::make_unique<Renderer>(runtime, *display, kFixtures);
    }
    void TearDown() override {
        // The renderer uses the display and so goes first. Both are released here and not by the
        // member destructors, which run only after the leak check is back on. After a skip either
        // may be null, which reset accepts.
        renderer.reset();
        display.reset();
#ifdef __SANITIZE_ADDRESS__
        __lsan_enable();
#endif
    }

    // Draws one frame and returns it as a picture, by way of a temporary file. The process id in
    // the name keeps test processes running side by side from overwriting each other.
    PixelImage Draw() {
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() /
            ("gpu_render_" + std::to_string(static_cast<long>(getpid())) + ".png");
        // Asked for before the frame, because the file is written while that frame is drawn.
        display->RequestScreenshot(file);
        Frame();
        std::optional<PixelImage> picture = PixelImage::Load(file);
        std::filesystem::remove(file);
        // If the file could not be loaded the result is an empty picture, which the caller notices
        // by its width.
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

// The largest gap between two pixels in any of the four channels. 0xFF102030 against 0xFF112830
// differs by 0, 1, 8 and 0, so the result is 8. Each channel becomes an int before the
// subtraction, since an unsigned difference below zero would wrap round.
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
    // An orange square behind the tested sprite, so that a see-through or faded middle has
    // something to show.
    AddSprite("behind", "images/square.png", {0, 0, 1}, Color{0.9f, 0.6f, 0.1f, 1}, {3, 3});
    SpriteRenderer& sprite = AddSprite("framed", c.image, c.position, c.color, {8, 8});
    sprite.SetFlip(c.flipX, false);
    sprite.GetTransform().SetEulerAngles({0, 0, c.turn});

    const PixelImage cut = Draw();
    // A copy, not a reference, because the second Draw replaces the renderer's statistics.
    const Renderer::FrameStats cutStats = renderer->LastFrameStats();
    // Only the image changes; place, colour, flip and turn stay, so any difference comes from how
    // the quad is drawn.
    sprite.SetSprite(c.dotted);
    const PixelImage whole = Draw();
    const Renderer::FrameStats wholeStats = renderer->LastFrameStats();
    ASSERT_EQ(cut.width, 256);
    ASSERT_EQ(whole.width, 256);

    // Proves that cutting took place. Without it two uncut drawings would match and the test would
    // pass for nothing.
    EXPECT_LT(cutStats.texturedPixels, 0.75 * wholeStats.texturedPixels);
    const Vector3 middle = camera.WorldToScreenPoint(c.position);
    int differing = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // The middle is in screen coordinates counted from the bottom, while rows of the
            // picture run from the top, hence 255 - y.
            const float dx = static_cast<float>(x) - middle.x;
            const float dy = static_cast<float>(255 - y) - middle.y;
            // Pixels within 24 of the sprite's centre are left out, because the dot makes them
            // differ on purpose.
            if (dx * dx + dy * dy > 24.0f * 24.0f &&
                ChannelDifference(cut.At(x, y), whole.At(x, y)) > c.tolerance) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

// The picture shows 10 units over 256 pixels, 25.6 each, so the 8-unit sprite is about 205 pixels
// wide. PartlyOutside moves its right edge to 7.5 and its top to 6.5, both past the border at 5.
// Turned alone allows a difference of one level; the other cases must match exactly.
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
    // Two overlapping sprites, the order in which they are made, and the colour that must end up
    // on top.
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
    // Wrapped in lambdas so that a case can make the sprites in either order; creation order must
    // not decide which one is in front.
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
    // Both sprites are centred on the view axis and cover this pixel, so its colour tells which
    // was drawn last.
    EXPECT_EQ(PixelAtWorld(camera, c.nearPosition), c.expected);
}

// The first two cases differ only in which sprite is made first and must both give red. In
// SortingOrderOverridesDepth the far sprite has order 1 against 0 and covers the nearer one.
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

// A rotation with one point the square must cover and one it must not. A square seen edge-on
// covers nothing, so it has no first point.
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

// Turned by 45 degrees the square reaches 2.83 units along x, so (2.5, 0) is inside, while (1.8,
// 1.8) lies beyond the slanted edge. Tipped by 60 degrees its half height is 2 * cos 60 = 1, which
// puts 0.8 inside and 1.5 outside.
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
    // The fill is set through each sprite's own material. A quarter of a bar 4 units wide,
    // starting at -2, ends at -1; three quarters end at 1. The pixels below are read 0.1 units to
    // either side of those edges.
    quarter.GetMaterial().SetFloat("_FillAmount", 0.25f);
    most.GetMaterial().SetFloat("_FillAmount", 0.75f);
    none.GetMaterial().SetFloat("_FillAmount", 0.0f);
    // Flipping mirrors the picture, not the direction of the fill.
    most.SetFlip(true, false);
    // All four sprites use the same image, so this shows that a value set on one material does not
    // reach another.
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
    // The sprite with a fill of 0 is not counted as drawn.
    EXPECT_EQ(renderer->LastFrameStats().sprites, 3);
}

TEST_F(RenderTest, SpriteWithoutSizeTakesSvgDeclaredSizeOverPixelsPerUnit) {
    Open(200, 200);
    Camera& camera = AddCamera({0, 0, -10});
    // The size {0, 0} makes the sprite take its size from the image.
    SpriteRenderer& circle = AddSprite("c", "images/circle.svg", {}, Color::White, {0, 0});
    circle.SetPixelsPerUnit(16.0f);  // 64 declared pixels: 4 units across, radius 30/16
    Frame();
    ASSERT_EQ(renderer->ImageSize("images/circle.svg"), (Vector2{64, 64}));
    EXPECT_EQ(PixelAtWorld(camera, {0, 0, 0}), kWhite);
    EXPECT_EQ(PixelAtWorld(camera, {1.75f, 0, 0}), kWhite);
    EXPECT_EQ(PixelAtWorld(camera, {-1.75f, 0, 0}), kWhite);
    EXPECT_EQ(PixelAtWorld(camera, {2.1f, 0, 0}), kBlack);
    // This point is 2.26 units from the centre, past the radius of 1.875 but within the quad,
    // which ends at 2. It shows that the corners of the image stay transparent.
    EXPECT_EQ(PixelAtWorld(camera, {1.6f, 1.6f, 0}), kBlack);  // outside the circle
}

TEST_F(RenderTest, MissingOrBrokenImageIsLoggedOnceAndDrawsNothing) {
    Open(100, 100);
    Camera& camera = AddCamera({0, 0, -10}, {}, 5.0f, Color::Black);
    AddSprite("missing", "images/missing.png", {0, 0, 0}, Color::White);
    AddSprite("broken", "images/broken.png", {0, 0, 1}, Color::White);
    GameObject& canvasObject = runtime.CreateObject("canvas");
    canvasObject.AddComponent<Canvas>();
    // A second user of the same absent file, on the canvas this time, so the single message has to
    // hold across sprites and canvas images.
    canvasObject.AddComponent<CanvasImage>().SetImage("images/missing.png");
    // Starts before the first frame, when the images are first asked for.
    LogCapture log;
    Frame();
    Frame();
    Frame();
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    // Three users over three frames may log two messages, one for each file.
    ASSERT_EQ(errors.size(), 2u);
    int missing = 0;
    int broken = 0;
    // The total alone would also fit two messages about one file, so they are counted by path.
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

// Frames are numbered whether drawn or not: the four frames here are skipped, drawn, skipped and
// drawn, so the last drawn one reads 0, 2, 2 and 4.
TEST_F(RenderTest, DrawsOnlyTheFramesThatAreDueAndKeepsTheLastPicture) {
    Open(64, 64);
    Camera& camera = AddCamera({0, 0, -10}, {}, 5.0f, kRedColor);
    bool due = false;
    // The condition captures the flag by reference, so changing it below takes effect on the next
    // frame.
    renderer->DrawOnlyWhen([&] { return due; });
    Frame();
    EXPECT_EQ(renderer->LastDrawnFrame(), 0u);
    EXPECT_NE(PixelAt(32, 32), kRed);

    due = true;
    Frame();
    EXPECT_EQ(renderer->LastDrawnFrame(), 2u);
    EXPECT_EQ(PixelAt(32, 32), kRed);

    due = false;
    // The new background must not show yet, since the frame that follows is not due.
    camera.SetBackgroundColor(kGreenColor);
    Frame();
    EXPECT_EQ(renderer->LastDrawnFrame(), 2u);
    EXPECT_EQ(PixelAt(32, 32), kRed);

    // Taking the condition away makes frames draw again, although the flag is still false.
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

// Whether the background loading has finished when the images are first drawn, or may still be
// under way.
struct PrepareCase {
    const char* name;
    bool workersFirst;  // wait until every prepared image has its texture before drawing
};

class PreparedImageTest : public RenderTest, public ::testing::WithParamInterface<PrepareCase> {
protected:
    // Places match kPreparedImages by index, so an image added to that list needs a place here
    // too. With size {0, 0}, the sprites also show a wrongly learnt image size.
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
    // A file that does not exist must still leave the count of images in preparation, or the wait
    // below would not end in success.
    prepared.push_back("images/missing.svg");
    renderer->PrepareImages(prepared);
    if (GetParam().workersFirst) {
        // Sleeps a millisecond per pass and gives up after 10000 passes, so a stuck worker fails
        // the test instead of hanging it. RenderFrame is called in between to let the renderer
        // take up what the workers have finished.
        for (int i = 0; i < 10000 && renderer->PreparingImages() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            renderer->RenderFrame();
        }
        ASSERT_EQ(renderer->PreparingImages(), 0u);
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);  // the missing one, once
    }
    AddImages();
    Frame();
    // The picture and the sizes are kept before the renderer that made them is replaced.
    const PixelImage drawn = display->Capture();
    std::vector<std::optional<Vector2>> sizes;
    for (const std::string& path : kPreparedImages) {
        sizes.push_back(renderer->ImageSize(path));
    }
    EXPECT_EQ(renderer->LastFrameStats().sprites, 4);

    // Nothing was prepared on this renderer, so the same scene now goes through the ordinary
    // loading path.
    renderer = std::make_unique<Renderer>(runtime, *display, kFixtures);  // loads on first use
    Frame();
    EXPECT_EQ(display->Capture().pixels, drawn.pixels);
    for (std::size_t i = 0; i < kPreparedImages.size(); ++i) {
        EXPECT_EQ(renderer->ImageSize(kPreparedImages[i]), sizes[i]) << kPreparedImages[i];
    }
    // Indices follow kPreparedImages: 1 is the wide image, 2 the one sized in inches.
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
    // Destroyed right after the request, while work may still be queued or running. Doing so
    // inside the test keeps the log capture alive to catch an error raised on the way out.
    renderer.reset();
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

}  // namespace
