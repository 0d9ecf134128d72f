/*
 * Builds small scenes of cameras and canvas elements and checks where things land on the screen. A
 * canvas test opens a screen of a chosen size, hangs objects below one Canvas, and then either
 * draws a frame and reads single pixels back or asks for screen rectangles and hit tests, which
 * need no frame. Screen coordinates start at the bottom-left with y going up. The canvas is laid
 * out against 1080 x 1920 reference pixels, so tests that open exactly that size can state
 * expected rectangles without any scaling. The last test looks the component types up by name.
 */
#include "tests/engine/RenderFixture.h"

using namespace Engine;

namespace {

// The camera and canvas tests draw in the same way as the sprite tests.
class CanvasTest : public RenderTest {};

// --- Camera ----------------------------------------------------------------------------------

TEST_F(CanvasTest, TiltedCameraScreenPointsAndRaysRoundTrip) {
    Screen::SetSize(540, 960);
    Camera& camera = AddCamera({3, 8, -6}, {35, -20, 10}, 6.0f);
    camera.SetClipPlanes(0.5f, 100.0f);
    const Transform& t = camera.GetTransform();
    // The view reaches 6 units up and down from its middle, and sideways by the screen's aspect: 6
    // * 540 / 960 = 3.375 units. Both directions therefore have 80 pixels per unit.
    const float halfWidth = 6.0f * 540.0f / 960.0f;

    // The corners of the view land on the corners of the screen, bottom-left at (0, 0).
    EXPECT_TRUE(ApproxEqual(camera.WorldToScreenPoint(t.Position() + t.Forward() * 5),
                            Vector3{270, 480, 5}, 1e-3f));
    // The corner points lie in the plane through the camera itself, so their depth, the third
    // component, is 0. That is nearer than the near plane at 0.5, and they must still be projected
    // rather than clipped.
    EXPECT_TRUE(
        ApproxEqual(camera.WorldToScreenPoint(t.Position() - t.Right() * halfWidth - t.Up() * 6.0f),
                    Vector3{0, 0, 0}, 1e-3f));
    EXPECT_TRUE(
        ApproxEqual(camera.WorldToScreenPoint(t.Position() + t.Right() * halfWidth + t.Up() * 6.0f),
                    Vector3{540, 960, 0}, 1e-3f));

    // The screen point keeps the depth in z, which is what lets ScreenToWorldPoint recover the one
    // world point among all those that share a pixel.
    for (const Vector3& world : {Vector3{0, 0, 0}, Vector3{4, -1, 7}, Vector3{-5, 2, 12}}) {
        const Vector3 screen = camera.WorldToScreenPoint(world);
        EXPECT_TRUE(ApproxEqual(camera.ScreenToWorldPoint(screen), world, 1e-3f));
        const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
        // With this parallel projection the ray has the camera's forward direction whatever the
        // pixel; only its origin moves.
        EXPECT_TRUE(ApproxEqual(ray.direction, t.Forward(), 1e-5f));
        EXPECT_NEAR(camera.Depth(ray.origin), 0.5f, 1e-4f);  // starts on the near plane
        // The dot product is a distance along the ray because the direction has unit length.
        // Walking that far from the origin must meet the world point again, which shows that the
        // ray passes through it.
        const float along = Vector3::Dot(world - ray.origin, ray.direction);
        EXPECT_TRUE(ApproxEqual(ray.GetPoint(along), world, 1e-3f));
    }
}

// Without a marked camera the choice follows the order in which cameras were enabled, not the
// order in which they were created, so switching one off and on again sends it to the back.
TEST_F(CanvasTest, MainCameraIsTheMarkedOneElseTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = AddCamera({});
    Camera& second = AddCamera({});
    EXPECT_EQ(Camera::Main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    first.SetEnabled(true);  // enabled again, now after the second
    EXPECT_EQ(Camera::Main(), &second);
    // Added last, this camera would lose by order alone, so its win can only come from the mark.
    Camera& marked = AddCamera({});
    marked.SetIsMain(true);
    EXPECT_EQ(Camera::Main(), &marked);
    // An inactive object takes its camera out of the choice although the mark is still set. The
    // fallback is the second camera, since the first one was enabled again after it.
    marked.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &second);
}

// --- Canvas ----------------------------------------------------------------------------------

struct ScaleCase {
    // Becomes part of the test's name through CaseName, so it has to be unique in the table and
    // made of characters that GoogleTest accepts in names.
    const char* name;
    int width;
    int height;
    float scale;
    Rect corner;  // the top-right panel on screen
};

// RenderTest is already a fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second testing::Test base.
class CanvasScaleTest : public RenderTest, public ::testing::WithParamInterface<ScaleCase> {};

// A 200 x 100 panel pinned 20 and 30 reference pixels in from the top-right corner, and a child
// stretched over it inset by 10 on every side.
TEST_P(CanvasScaleTest, LayoutScalesByTheSmallerRatioAndDrawsThere) {
    const ScaleCase& c = GetParam();
    Open(c.width, c.height);
    GameObject& canvasObject = runtime.CreateObject("canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    // After the parent come the minimum anchor, maximum anchor, pivot, position and size. Anchors
    // and pivot all at (1, 1) measure the position from the parent's top-right corner to the
    // panel's own, hence the negative offsets.
    GameObject& panel =
        AddCanvasRect("panel", canvasObject, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
    panel.AddComponent<CanvasImage>().SetColor(Color::White);
    // With the anchors spread over the whole parent, the size is added to the parent's size: 200 -
    // 20 by 100 - 20 gives 180 x 80, and the centred pivot leaves 10 on every side.
    GameObject& inset = AddCanvasRect("inset", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-20, -20});
    inset.AddComponent<CanvasImage>().SetColor(kRedColor);

    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f);
    // Read before any frame is drawn, so the layout must be worked out on request. For WiderPhone
    // the left edge is 1382.4 - 20 - 200 = 1162.4 reference pixels, about 605.4 on screen.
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
    // Panel and inset both cover the centre, so red there also proves that a child is drawn over
    // its parent.
    EXPECT_EQ(PixelAt(static_cast<int>(centre.x), static_cast<int>(centre.y)), kRed);
    // Two pixels in from the left is still the white border in every case: at the smallest scale,
    // 400 / 1080, the inset starts 10 * 0.37 = 3.7 pixels in. Two pixels outside the panel must be
    // untouched background.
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

TEST_F(CanvasTest, ObjectScaleGrowsAnElementAndItsChildrenAboutThePivot) {
    Open(1080, 1920);
    GameObject& canvasObject = runtime.CreateObject("canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& panel =
        AddCanvasRect("panel", canvasObject, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 100});
    GameObject& child = AddCanvasRect("child", panel, {1, 1}, {1, 1}, {1, 1}, {}, {50, 50});
    // The pivot is the bottom-left corner, so the panel grows up and to the right from (100, 200):
    // 300 * 2 = 600 wide and 100 * 3 = 300 high. The child inherits the factors and becomes 100 x
    // 150, its top-right corner at (700, 500).
    panel.GetTransform().SetLocalScale({2, 3, 1});
    EXPECT_EQ(panel.GetComponent<CanvasRect>()->ScreenRect(), (Rect{100, 200, 600, 300}));
    // The child sat at the panel's top-right corner and still does.
    EXPECT_EQ(child.GetComponent<CanvasRect>()->ScreenRect(), (Rect{600, 350, 100, 150}));
    // Its own half scale applies about its own pivot, inside the panel's.
    child.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // The scales multiply: 50 * 2 * 0.5 = 50 wide and 50 * 3 * 0.5 = 75 high, with the top-right
    // corner, the child's pivot, still at (700, 500).
    EXPECT_EQ(child.GetComponent<CanvasRect>()->ScreenRect(), (Rect{650, 425, 50, 75}));
}

TEST_F(CanvasTest, AnImageTurnsAboutItsPivotByItsOwnRotationAlone) {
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
    // Turned, the needle covers y from 960 to 1160 around x = 540. The second point lies where it
    // would have been without the turn and must be empty.
    EXPECT_EQ(PixelAt(540, 960 + 150), kRed);
    EXPECT_EQ(PixelAt(540 + 150, 960), kBlack);
    // The rectangle itself, and what is below it, stay where they were.
    EXPECT_EQ(needle.GetComponent<CanvasRect>()->ScreenRect(), (Rect{540, 950, 200, 20}));
    // The child keeps its place in the corner of the unturned rectangle, x 730 to 740 and y 960 to
    // 970, so its middle is (735, 965).
    EXPECT_EQ(PixelAt(735, 965), kGreen);
}

TEST_F(CanvasTest, CanvasSkeletonDrawsInReferencePixelsAboutItsPivot) {
    Open(540, 960);  // the default canvas: half a screen pixel per reference pixel
    GameObject& canvasObject = runtime.CreateObject("canvas");
    canvasObject.AddComponent<Canvas>();
    // The pivot at (540 + 200, 960) reference pixels: (370, 480) on the picture.
    GameObject& face =
        AddCanvasRect("face", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 0}, {});
    face.GetTransform().SetLocalScale({2, 2, 1});
    // The rectangle was given no size, so it only supplies the pivot; the extent of the picture
    // comes from the attachment in the skeleton data.
    SkeletonGraphic& graphic = face.AddComponent<SkeletonGraphic>();
    graphic.SetColor(kRedColor);
    std::string error;
    graphic.SetSkeletonData(SkeletonData::Parse(R"({
      "bones": [{"name": "root"}, {"name": "body", "parent": "root", "x": 40}],
      "slots": [{"name": "body", "bone": "body", "attachment": "body"}],
      "skins": {"default": {"body": {"body": {"image": "images/square.png", "width": 100, "height": 60}}}}
    })",
                                                "face.json", &error));
    // Stops here with the parser's message, since a skeleton that failed to parse would only show
    // up below as puzzling pixel mismatches.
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

TEST_F(CanvasTest, CanvasGroupAlphasMultiply) {
    Open(100, 100);  // no camera: the world is black
    GameObject& canvasObject = runtime.CreateObject("canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    GameObject& panel = runtime.CreateObject("panel", &canvasObject);
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    panel.AddComponent<CanvasImage>().SetColor(Color::White);
    Frame();
    const std::uint32_t pixel = PixelAt(50, 50);
    // 0.5 * 0.5 * 255 = 63.75, and the tolerance of 1 covers the rounding. If only one of the
    // groups counted, the value would be near 128.
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 64, 1);  // a quarter of white over black
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 64, 1);
}

TEST_F(CanvasTest, TextIsRasterisedOnceUntilItChanges) {
    Open(270, 480);
    GameObject& canvasObject = runtime.CreateObject("canvas");
    canvasObject.AddComponent<Canvas>();
    CanvasText& text = canvasObject.AddComponent<CanvasText>();
    text.SetText("Reception");
    text.SetFontSize(200);
    Frame();
    Frame();
    // The second frame must reuse the first one's raster. A change of colour must reuse it too,
    // while new text needs a new one.
    EXPECT_EQ(renderer->TextRasterizations(), 1u);
    text.SetColor(kRedColor);
    Frame();
    EXPECT_EQ(renderer->TextRasterizations(), 1u);
    bool red = false;
    for (std::uint32_t pixel : display->Capture().pixels) {
        // Only a pixel wholly covered by a glyph equals the colour exactly, as blended edges
        // differ; one such pixel is enough to show that the new colour reached the screen without
        // rasterising again.
        red = red || pixel == kRed;
    }
    EXPECT_TRUE(red);
    text.SetText("Lobby");
    Frame();
    EXPECT_EQ(renderer->TextRasterizations(), 2u);
    text.SetEnabled(false);
    Frame();
    for (std::uint32_t pixel : display->Capture().pixels) {
        // ASSERT ends the test at the first wrong pixel instead of reporting up to 270 * 480 =
        // 129600 of them.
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
    // A disabled group is left out of the decision, so its two flags below must then have no
    // effect, even when both are false.
    inner.SetEnabled(c.innerEnabled);
    inner.SetInteractable(c.innerInteractable);
    inner.SetBlocksRaycasts(c.innerBlocks);
    // Covers x 340 to 740 and y 860 to 1060, so the table's (341, 861) is just inside the minimum
    // corner and (339, 960) just left of the edge.
    GameObject& button =
        AddCanvasRect("button", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200});
    button.AddComponent<CanvasImage>().SetRaycastTarget(c.raycastTarget);
    EXPECT_EQ(UiHitTest::IsOverInteractive(c.point), c.expected);
}

// Each case that expects false differs from Inside in a single value, so a failure points at the
// one rule that broke.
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

TEST_F(CanvasTest, InteractiveQueryIgnoresDisabledGraphicsAndCanvases) {
    Open(1080, 1920);
    GameObject& canvasObject = runtime.CreateObject("canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    GameObject& label =
        AddCanvasRect("label", canvasObject, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 100});
    CanvasText& text = label.AddComponent<CanvasText>();
    text.SetText("Tap");
    // The text counts as a target without being told to, and before any frame has drawn it.
    EXPECT_TRUE(UiHitTest::IsOverInteractive({10, 10}));
    text.SetEnabled(false);
    EXPECT_FALSE(UiHitTest::IsOverInteractive({10, 10}));
    // Enabled again so that the disabled canvas is the only thing left that can make the next
    // query fail.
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
        // Must be an ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->create) << name;
    }
}

}  // namespace
