/*
 * Tests rich text in three stages: the parser's split of tagged text into runs, the dropping of
 * sprite runs whose index is out of range, and the pixels that canvas and world labels leave in a
 * captured picture. The drawing tests share a fixture and follow one path: open a display and
 * renderer, add a label, run a frame, capture the picture, then measure it by colour. Text and
 * sprites get different hues, so the bounding box of a hue stands for the place of a run. Open has
 * to come before the label helpers and the capture, since the canvas helper and the capture use
 * the display it creates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/TypeRegistry.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Canvas.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Render/Display.h"
#include "engine/Render/PixelImage.h"
#include "engine/Render/RenderComponents.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/RichText.h"
#include "engine/Render/RichTextLabel.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Render/WorldRichTextLabel.h"
#include "engine/Services/Log.h"
#include "engine/UI/UiHitTest.h"

using namespace Engine;

namespace {

// HOTEL_SOURCE_DIR has to be defined by the build. The renderer gets this folder as its asset
// root, and sprite paths such as kCoin are relative to it.
const std::filesystem::path kFixtures =
    std::filesystem::path(HOTEL_SOURCE_DIR) / "tests" / "fixtures" / "richtext";
// Works for a case struct with a name member. GoogleTest accepts only letters, digits and
// underscores in these names, and they must be unique within a suite.
template <class T>
std::string CaseName(const ::testing::TestParamInfo<T>& info) {
    return info.param.name;
}

// A blue text run would be measured together with the coin, so tests with blue text put no sprite
// tag in the same label.
constexpr const char* kCoin = "images/coin.png";  // 32 x 16, opaque pure blue

// --- Parsing ---------------------------------------------------------------------------------

RichTextRun Plain(std::string text) {
    // nullopt means that no colour tag is open, so the label's base colour applies. That differs
    // from a tag that asks for white, as in the OneColour case.
    return {RichTextRun::Kind::Text, std::move(text), std::nullopt, -1};
}
RichTextRun Colored(std::string text, Color color) {
    return {RichTextRun::Kind::Text, std::move(text), color, -1};
}
// A sprite run carries no colour, even between colour tags; the SpriteInsideColour case relies on
// this.
RichTextRun Sprite(int index) {
    return {RichTextRun::Kind::Sprite, {}, std::nullopt, index};
}
RichTextRun Break() {
    return {RichTextRun::Kind::LineBreak, {}, std::nullopt, -1};
}

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

struct ParseCase {
    const char* name;
    const char* text;
    std::vector<RichTextRun> expected;
};

class RichTextParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParseTest, GivesTheRunsOfTheText) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(RichText::Parse(c.text), c.expected) << c.text;
}

// Two hex digits become a channel by dividing by 255: 40 is 64, so 64 / 255, and an alpha of 80 is
// 128 / 255. Closing a nested tag brings back the outer colour, which is why "d" is red again. A
// tag that doesn't parse stays in the text and joins its neighbours in a single run, so four bad
// sprite tags in a row give one Plain run. 99999999999 is above 2147483647, the largest 32-bit
// int. The bytes C3 A9 are one UTF-8 letter and must come through unchanged.
INSTANTIATE_TEST_SUITE_P(
    RichText, RichTextParseTest,
    ::testing::Values(
        ParseCase{"Empty", "", {}}, ParseCase{"Plain", "Lobby 12", {Plain("Lobby 12")}},
        ParseCase{"OneColour",
                  "<color=#FF4040>120</color>/<color=#FFFFFF>200</color>",
                  {Colored("120", Color{1, 64 / 255.0f, 64 / 255.0f, 1}), Plain("/"),
                   Colored("200", Color::White)}},
        ParseCase{"WithAlpha", "<color=#00FF0080>a", {Colored("a", {0, 1, 0, 128 / 255.0f})}},
        ParseCase{
            "NestedInnermostWins",
            "a<color=#FF0000>b<color=#00FF00>c</color>d</color>e",
            {Plain("a"), Colored("b", kRed), Colored("c", kGreen), Colored("d", kRed), Plain("e")}},
        ParseCase{"UnclosedRunsToTheEnd",
                  "<color=#0000FF>blue\nstill",
                  {Colored("blue", kBlue), Break(), Colored("still", kBlue)}},
        ParseCase{"EmptyTagsLeaveNoRun", "<color=#FF0000></color>x", {Plain("x")}},
        ParseCase{"StrayCloseIsText", "a</color>b", {Plain("a</color>b")}},
        ParseCase{"BadHexIsText", "<color=#GG0000>x", {Plain("<color=#GG0000>x")}},
        ParseCase{"NamedColourIsText", "<color=red>x</color>", {Plain("<color=red>x</color>")}},
        ParseCase{"UnterminatedTagIsText", "5 <color=#FF0000", {Plain("5 <color=#FF0000")}},
        ParseCase{"LoneBracketsAreText", "a < b > c <", {Plain("a < b > c <")}},
        ParseCase{
            "TagAfterStrayBracketCounts", "<<color=#FF0000>x", {Plain("<"), Colored("x", kRed)}},
        ParseCase{"UnknownTagIsText", "<b>bold</b>", {Plain("<b>bold</b>")}},
        ParseCase{"Sprites",
                  "+25<sprite=0> <sprite=12>",
                  {Plain("+25"), Sprite(0), Plain(" "), Sprite(12)}},
        ParseCase{"SpriteInsideColour",
                  "<color=#FF0000>a<sprite=1>b</color>",
                  {Colored("a", kRed), Sprite(1), Colored("b", kRed)}},
        ParseCase{"BadSpriteIndicesAreText",
                  "<sprite=-1><sprite=><sprite=x><sprite=1 >",
                  {Plain("<sprite=-1><sprite=><sprite=x><sprite=1 >")}},
        ParseCase{
            "IndexTooLongForAnIntIsText", "<sprite=99999999999>", {Plain("<sprite=99999999999>")}},
        ParseCase{"Utf8PassesThrough", "caf\xC3\xA9<sprite=0>", {Plain("caf\xC3\xA9"), Sprite(0)}}),
    CaseName<ParseCase>);

TEST(RichTextRuns, DropsSpritesOutOfRangeAndWarnsOncePerText) {
    RichText parsed;
    LogCapture log;
    const std::string text = "<sprite=0>x<sprite=3>";
    // The second argument is the number of sprites. With 1 only index 0 is in range, so sprite=3
    // goes; with 4 the range is 0 to 3 and it stays.
    std::vector<RichTextRun> runs = parsed.Runs(text, 1, "price");
    EXPECT_EQ(runs, (std::vector<RichTextRun>{Sprite(0), Plain("x")}));
    // Asking again with the same text and count must not add a warning, because a label asks for
    // its runs repeatedly while it is on screen.
    parsed.Runs(text, 1, "price");
    parsed.Runs(text, 1, "price");
    const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
    // Must be an ASSERT, since the next lines read warnings[0].
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("price"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("sprite=3"), std::string::npos) << warnings[0];
    // A longer sprite list takes the sprite back.
    EXPECT_EQ(parsed.Runs(text, 4, "price"),
              (std::vector<RichTextRun>{Sprite(0), Plain("x"), Sprite(3)}));
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}

// --- Drawing ---------------------------------------------------------------------------------

// Colour classes of drawn pixels over a black background.
enum class Hue { Red, Green, Blue, White };

// Shifts of 16, 8 and 0 pick red, green and blue. For 0xFF0000FF a shift of 0 gives 255 and a
// shift of 16 gives 0.
std::uint32_t Channel(std::uint32_t argb, int shift) {
    return (argb >> shift) & 0xFFu;
}

// Compares channels by ratio, because fading or antialiasing over black scales them together and
// keeps the hue. The floor of 60 leaves out dark pixels, yet still admits pure blue at a quarter
// opacity, about 64. Multiplying instead of dividing keeps the test in whole numbers.
bool IsHue(std::uint32_t argb, Hue hue) {
    const std::uint32_t r = Channel(argb, 16);
    const std::uint32_t g = Channel(argb, 8);
    const std::uint32_t b = Channel(argb, 0);
    switch (hue) {
        case Hue::Red:
            return r > 60 && g * 4 < r && b * 4 < r;
        case Hue::Green:
            return g > 60 && r * 4 < g && b * 4 < g;
        case Hue::Blue:
            return b > 60 && r * 4 < b && g * 4 < b;
        case Hue::White:
            return r > 60 && g * 10 > r * 9 && b * 10 > r * 9;
    }
    // Reached only when hue is none of the four enumerators.
    return false;
}

// The bounding box of the pixels of one hue, in picture pixels (top-left origin, inclusive).
struct Box {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    int count = 0;
    // Both edges belong to the box, hence the + 1: left 10 and right 12 make 3 columns. The
    // default box has a width of 0.
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

Box BoxOf(const PixelImage& image, Hue hue) {
    // Starts inside out, so that the first matching pixel sets all four edges. With no match the
    // edges keep these values and Width() is negative, so they mean something only when count is
    // above 0.
    Box box{image.width, image.height, -1, -1, 0};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (IsHue(image.At(x, y), hue)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
        }
    }
    return box;
}

class RichTextDrawTest : public ::testing::Test {
protected:
    // SDL reads these variables when it starts its video and audio, so they are set before Open
    // creates the display. The dummy drivers need neither a screen nor a sound device, and the
    // last argument replaces a value already in the environment.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    void Open(int width, int height) {
        // The display has to exist first, because the renderer is built from a reference to it.
        display = std::make_unique<Display>(DisplayOptions{true, width, height, "test"});
        renderer = std::make_unique<Renderer>(runtime, *display, kFixtures);
    }

    // A canvas at one screen pixel per reference pixel, its label filling the screen.
    RichTextLabel& AddCanvasLabel(const std::string& text, float fontSize = 40.0f) {
        GameObject& canvasObject = runtime.CreateObject("canvas");
        canvasObject.AddComponent<Canvas>().SetReferenceResolution(
            {static_cast<float>(display->Width()), static_cast<float>(display->Height())});
        // The group sits on the canvas object, above the label, so its alpha reaches the label
        // through the hierarchy. The pointer is kept for the fade tests.
        canvasGroup = &canvasObject.AddComponent<CanvasGroup>();
        GameObject& object = runtime.CreateObject("label", &canvasObject);
        CanvasRect& rect = object.AddComponent<CanvasRect>();
        // Anchors at opposite corners with a size delta of zero stretch the rect over its whole
        // parent.
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        RichTextLabel& label = object.AddComponent<RichTextLabel>();
        label.SetText(text);
        label.SetFontSize(fontSize);
        // With one sprite only <sprite=0> is in range; the out-of-range test depends on that.
        label.SetSprites({kCoin});
        return label;
    }

    // 20 picture pixels per world unit on a 200 x 200 picture.
    WorldRichTextLabel& AddWorldLabel(const std::string& text) {
        GameObject& cameraObject = runtime.CreateObject("camera");
        // The label stays at z 0, ten units in front of the camera. A larger z is farther away,
        // which the sorting test uses.
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        Camera& camera = cameraObject.AddComponent<Camera>();
        // The size is half the visible height: 10 units over 200 pixels gives the 20 pixels per
        // unit.
        camera.SetSize(5.0f);
        // The hue tests and the expected fade values both assume black behind the label.
        camera.SetBackgroundColor(Color::Black);
        GameObject& object = runtime.CreateObject("label");
        WorldRichTextLabel& label = object.AddComponent<WorldRichTextLabel>();
        label.SetText(text);
        label.SetFontSize(2.0f);  // 40 pixels per line
        label.SetSprites({kCoin});
        return label;
    }

    // A change to a label shows in Picture() only after another Frame().
    void Frame() { runtime.RunFrame(1.0 / 60.0); }
    PixelImage Picture() const { return display->Capture(); }

    // The order matters at the end of a test: members are destroyed in reverse, so the renderer
    // goes before the display and the runtime it was built from.
    Runtime runtime;
    std::unique_ptr<Display> display;
    std::unique_ptr<Renderer> renderer;
    // Not owned; null until AddCanvasLabel has run.
    CanvasGroup* canvasGroup = nullptr;
};

TEST_F(RichTextDrawTest, CanvasAmountThenSpriteOneLineHighKeepingItsAspect) {
    // Sets neither colour nor alignment, so it also pins the defaults: white text, centred both
    // ways.
    Open(400, 200);
    AddCanvasLabel("+25<sprite=0>");
    Frame();
    const PixelImage picture = Picture();
    const Box text = BoxOf(picture, Hue::White);
    const Box coin = BoxOf(picture, Hue::Blue);
    ASSERT_GT(text.count, 0);
    ASSERT_GT(coin.count, 0);
    EXPECT_LT(text.right, coin.left);      // the sprite follows the amount
    EXPECT_LE(coin.left - text.right, 8);  // and follows it closely
    // One line of a 40-pixel font is about 47 pixels; the 2:1 coin keeps its aspect.
    EXPECT_NEAR(coin.Height(), 47, 3);
    // The image is 32 x 16, so a height of 47 should give a width of about 94.
    EXPECT_NEAR(coin.Width(), 2 * coin.Height(), 2);
    EXPECT_EQ(coin.count, coin.Width() * coin.Height());  // whole, opaque
    // MiddleCenter: the whole block is centred in the screen.
    EXPECT_NEAR(text.left + coin.right, 400 - 1, 6);  // the '+' has a side bearing
    // In a picture 200 rows high, a centred span has edges that add up to 199, for example 80 and
    // 119. This checks centring without knowing the height.
    EXPECT_NEAR(coin.top + coin.bottom, 200 - 1, 3);
    EXPECT_TRUE(text.top >= coin.top && text.bottom <= coin.bottom);
}

TEST_F(RichTextDrawTest, CanvasRunsTakeTheirTagColoursAndTheRestTheBaseColour) {
    Open(400, 200);
    RichTextLabel& label =
        AddCanvasLabel("<color=#FF0000>120</color>/<color=#0000FF>200</color>", 60.0f);
    // Only the slash lies outside the tags, so it alone should turn green, and no white from the
    // default colour may remain.
    label.SetColor(kGreen);
    label.SetAlignment(TextAlignment::UpperLeft);
    Frame();
    const PixelImage picture = Picture();
    const Box red = BoxOf(picture, Hue::Red);
    const Box slash = BoxOf(picture, Hue::Green);
    const Box blue = BoxOf(picture, Hue::Blue);
    ASSERT_GT(red.count, 0);
    ASSERT_GT(slash.count, 0);
    ASSERT_GT(blue.count, 0);
    EXPECT_EQ(BoxOf(picture, Hue::White).count, 0);
    EXPECT_LT(red.right, slash.left);
    EXPECT_LT(slash.right, blue.left);
    // "120" and "200" are the same height; the three sit on one line in the upper left.
    EXPECT_NEAR(red.top, blue.top, 1);
    EXPECT_NEAR(red.bottom, blue.bottom, 1);
    EXPECT_LT(red.left, 10);
    EXPECT_LT(red.top, 25);
}

TEST_F(RichTextDrawTest, LinesBreakAtNewlineAndLineUpByTheColumn) {
    Open(400, 300);
    RichTextLabel& label =
        AddCanvasLabel("<color=#FF0000>1</color>\n<color=#0000FF>22222</color>", 50.0f);
    // The lines differ in width, so their right edges meet only if each line is aligned by itself.
    // Centred or left-aligned lines would end far apart.
    label.SetAlignment(TextAlignment::MiddleRight);
    Frame();
    const PixelImage picture = Picture();
    const Box first = BoxOf(picture, Hue::Red);
    const Box second = BoxOf(picture, Hue::Blue);
    ASSERT_GT(first.count, 0);
    ASSERT_GT(second.count, 0);
    EXPECT_LT(first.bottom, second.top);
    EXPECT_NEAR(first.right, second.right, 6);  // both end at the right edge
    EXPECT_GT(second.right, 400 - 12);
}

TEST_F(RichTextDrawTest, ColourAndAlphaChangesDoNotRasteriseAgain) {
    Open(400, 200);
    RichTextLabel& label = AddCanvasLabel("<color=#FF0000>12</color> of 20<sprite=0>");
    Frame();
    const std::uint64_t first = renderer->TextRasterizations();
    // The runs are "12" and " of 20"; the sprite adds no text rasterization.
    EXPECT_EQ(first, 2u);  // one per text run
    Frame();
    label.SetColor(kGreen);
    Frame();
    EXPECT_GT(BoxOf(Picture(), Hue::Red).count, 0);  // the tag still wins over the new base
    label.SetAlpha(0.5f);
    Frame();
    canvasGroup->SetAlpha(0.3f);
    Frame();
    // Covers an unchanged frame, a new base colour, a label alpha and a group alpha: colour and
    // opacity must be applied when drawing, not baked into the rasterized text.
    EXPECT_EQ(renderer->TextRasterizations(), first);
    label.SetText("<color=#FF0000>13</color> of 20<sprite=0>");
    Frame();
    EXPECT_GT(renderer->TextRasterizations(), first);
    // A new baseline, so that the font size has to cause a rasterization of its own.
    const std::uint64_t second = renderer->TextRasterizations();
    label.SetFontSize(30.0f);
    Frame();
    EXPECT_GT(renderer->TextRasterizations(), second);
}

struct FadeCase {
    const char* name;
    float groupAlpha;
    float labelAlpha;
};

// Adds the parameter through WithParamInterface, because the drawing fixture already derives from
// ::testing::Test and TestWithParam would bring in a second copy of that base.
class RichTextFadeTest : public RichTextDrawTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(RichTextFadeTest, OpacityFadesTheSpriteAsWellAsTheText) {
    const FadeCase& c = GetParam();
    Open(400, 200);
    RichTextLabel& label = AddCanvasLabel("<color=#FF0000>9</color><sprite=0>");
    canvasGroup->SetAlpha(c.groupAlpha);
    label.SetAlpha(c.labelAlpha);
    Frame();
    const PixelImage picture = Picture();
    const Box coin = BoxOf(picture, Hue::Blue);
    ASSERT_GT(coin.count, 0);
    // Over black, a full channel shows the opacity directly: 0.5 * 0.5 * 255 is 63.75. That is
    // just above the floor of 60 in IsHue; a product of 0.2 would give 51 and the coin would no
    // longer be found.
    const double expected = 255.0 * c.groupAlpha * c.labelAlpha;
    const std::uint32_t centre =
        picture.At((coin.left + coin.right) / 2, (coin.top + coin.bottom) / 2);
    EXPECT_NEAR(Channel(centre, 0), expected, 2.0);
    // Glyph edges are only partly covered and so darker, which is why the brightest pixel is
    // taken. The blue coin adds no red.
    std::uint32_t brightestRed = 0;
    for (std::uint32_t pixel : picture.pixels) {
        brightestRed = std::max(brightestRed, Channel(pixel, 16));
    }
    EXPECT_NEAR(brightestRed, expected, 2.0);  // a glyph's full-coverage pixels
}

// Two halves tell a product from a minimum: multiplying gives about 64, while taking the smaller
// alpha would give about 128.
INSTANTIATE_TEST_SUITE_P(RichText, RichTextFadeTest,
                         ::testing::Values(FadeCase{"Opaque", 1.0f, 1.0f},
                                           FadeCase{"GroupHalf", 0.5f, 1.0f},
                                           FadeCase{"LabelHalf", 1.0f, 0.5f},
                                           FadeCase{"BothMultiply", 0.5f, 0.5f}),
                         CaseName<FadeCase>);

TEST_F(RichTextDrawTest, SpriteOutOfRangeIsLoggedOnceAndSkipped) {
    Open(400, 200);
    AddCanvasLabel("<color=#FF0000>7</color><sprite=1><sprite=0>");
    // Created before the first frame, so a warning given while drawing is captured. Three frames
    // follow to show that it isn't repeated.
    LogCapture log;
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    const PixelImage picture = Picture();
    const Box digit = BoxOf(picture, Hue::Red);
    const Box coin = BoxOf(picture, Hue::Blue);
    ASSERT_GT(coin.count, 0);
    EXPECT_LE(coin.left - digit.right, 8);  // no gap where the missing sprite would be
}

TEST_F(RichTextDrawTest, CanvasLabelCountsForTouchesLikeOtherGraphics) {
    Open(400, 200);
    RichTextLabel& label = AddCanvasLabel("Tap");
    Frame();
    // The label's rect fills the screen, so this corner counts although the centred glyphs are far
    // from it.
    EXPECT_TRUE(UiHitTest::IsOverInteractive({10, 10}));
    label.SetRaycastTarget(false);
    // No frame runs in between: the hit test has to see the changed flag at once.
    EXPECT_FALSE(UiHitTest::IsOverInteractive({10, 10}));
}

TEST_F(RichTextDrawTest, WorldLabelLiesInItsObjectsPlaneAtItsLineHeight) {
    Open(200, 200);
    WorldRichTextLabel& label = AddWorldLabel("<color=#FF0000>88</color><sprite=0>");
    Frame();
    PixelImage picture = Picture();
    Box digits = BoxOf(picture, Hue::Red);
    Box coin = BoxOf(picture, Hue::Blue);
    ASSERT_GT(digits.count, 0);
    ASSERT_GT(coin.count, 0);
    EXPECT_LT(digits.right, coin.left);
    // In the world the line height equals the font size, 2 units * 20 = 40 pixels, whereas a
    // canvas line at size 40 is about 47 pixels high.
    EXPECT_NEAR(coin.Height(), 40, 2);  // 2 world units
    EXPECT_NEAR(coin.Width(), 80, 2);
    EXPECT_NEAR(digits.left + coin.right, 200 - 1, 3);  // centred on the object
    EXPECT_NEAR(coin.top + coin.bottom, 200 - 1, 2);

    // Turned a quarter about its z axis, the line reads upwards.
    label.GetTransform().SetEulerAngles({0, 0, 90});
    Frame();
    picture = Picture();
    digits = BoxOf(picture, Hue::Red);
    coin = BoxOf(picture, Hue::Blue);
    // The quarter turn swaps the coin's sides from 80 x 40 to 40 x 80. Picture rows count
    // downwards, so a larger top means lower in the picture.
    EXPECT_NEAR(coin.Width(), 40, 2);
    EXPECT_NEAR(coin.Height(), 80, 2);
    EXPECT_GT(digits.top, coin.bottom);  // the digits are below the coin

    // UpperLeft puts the block's top-left corner at the object.
    label.GetTransform().SetEulerAngles({0, 0, 0});
    label.SetAlignment(TextAlignment::UpperLeft);
    Frame();
    picture = Picture();
    digits = BoxOf(picture, Hue::Red);
    coin = BoxOf(picture, Hue::Blue);
    // The object is at the world origin, which the camera shows at pixel (100, 100). The digits
    // get more tolerance than the coin because a glyph doesn't start exactly at the block's edge.
    EXPECT_NEAR(digits.left, 100, 6);
    EXPECT_NEAR(coin.top, 100, 1);
}

TEST_F(RichTextDrawTest, WorldLabelSortsWithSpritesAndFadesItsSprite) {
    Open(200, 200);
    WorldRichTextLabel& label = AddWorldLabel("<sprite=0>");
    GameObject& cover = runtime.CreateObject("cover");
    cover.GetTransform().SetPosition({0, 0, 1});  // farther than the label
    SpriteRenderer& sprite = cover.AddComponent<SpriteRenderer>();
    sprite.SetSprite(kCoin);
    // The tint multiplies each channel, so the centre pixel tells which one is on top: blue for
    // the label, black for the cover. At 160 pixels square the cover lies behind the whole 80 x 40
    // coin.
    sprite.SetColor(kRed);  // blue times red: black
    sprite.SetSize({8, 8});
    Frame();
    EXPECT_EQ(Picture().At(100, 100), 0xFF0000FFu);  // the nearer label draws last

    sprite.SetSortingOrder(1);
    Frame();
    EXPECT_EQ(Picture().At(100, 100), 0xFF000000u);  // a higher order wins over depth

    // With the cover gone the label blends with the black background, so half opacity gives about
    // 128.
    sprite.SetEnabled(false);
    label.SetAlpha(0.5f);
    Frame();
    EXPECT_NEAR(Channel(Picture().At(100, 100), 0), 128.0, 2.0);
}

TEST(RichTextComponents, SceneFilesCanMakeThemByName) {
    // The types have to be registered before they can be looked up by name.
    RegisterRenderComponents();
    for (const char* name : {"Engine::RichTextLabel", "Engine::WorldRichTextLabel"}) {
        const ComponentType* type = TypeRegistry::Find(name);
        // Stops the test on a missing type, as the next line dereferences the pointer.
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->create) << name;
    }
}

}  // namespace
