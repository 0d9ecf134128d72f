#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Transform.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Display.h"
#include "engine/Render/ImageCache.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Scene/SceneImages.h"

using namespace Engine;

namespace {

const std::filesystem::path kFixtures =
    std::filesystem::path(HOTEL_SOURCE_DIR) / "tests" / "fixtures" / "render";

class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        display = std::make_unique<Display>(DisplayOptions{true, 200, 200, "test"});
        renderer = std::make_unique<Renderer>(runtime, *display, kFixtures);
        GameObject& object = runtime.CreateObject("camera");
        object.GetTransform().SetPosition({0, 0, -10});
        camera = &object.AddComponent<Camera>();
        camera->SetSize(5.0f);  // 20 pixels to the unit
    }

    SpriteRenderer& AddSprite(const std::string& name, const std::string& image, Vector3 position,
                              Vector2 size) {
        GameObject& object = runtime.CreateObject(name);
        object.GetTransform().SetPosition(position);
        SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
        sprite.SetSprite(image);
        sprite.SetSize(size);
        return sprite;
    }

    void Frame() { runtime.RunFrame(1.0 / 60.0); }
    // Frames until `done`, sleeping between them while workers rasterise; false on giving up.
    template <class F>
    bool FramesUntil(F done) {
        for (int i = 0; i < 5000; ++i) {
            Frame();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    Runtime runtime;
    std::unique_ptr<Display> display;
    std::unique_ptr<Renderer> renderer;
    Camera* camera = nullptr;
};

struct RasterCase {
    const char* name;
    const char* image;
    ImageCache::Sizing sizing;
    std::vector<ImageCache::Want> wants;  // asked one after another
    std::vector<int> longer;              // the raster's longer side after each
};

class RasterSizeTest : public ImageCacheTest, public ::testing::WithParamInterface<RasterCase> {};

// An SVG is rasterised at the largest size it has been asked for, in whole steps, within the
// picture's size; asking for less keeps it; a PNG has its own size only.
TEST_P(RasterSizeTest, FollowsTheLargestWant) {
    const RasterCase& c = GetParam();
    ImageCache cache(display->NativeRenderer(), kFixtures);
    cache.SetSizing(c.sizing);
    ASSERT_EQ(c.wants.size(), c.longer.size());
    for (std::size_t i = 0; i < c.wants.size(); ++i) {
        const ImageCache::Image* image = cache.Get(c.image, c.wants[i]);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->texture, nullptr);
        EXPECT_EQ(image->rasterLonger, c.longer[i]) << "want " << i;
        cache.EndFrame();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Images, RasterSizeTest,
    ::testing::Values(
        // circle.svg is 64 x 64.
        RasterCase{"GrowsInStepsAndNeverShrinks",
                   "images/circle.svg",
                   {},
                   {{{40, 40}}, {{100, 100}}, {{50, 50}}, {{}, 3.0f}},
                   {64, 128, 128, 192}},
        // wide.svg is 100 x 30: fitted in a square, its width counts; filling it, its height.
        RasterCase{"FittedOrFilled",
                   "images/wide.svg",
                   {},
                   {{{100, 100}, 0.0f, true}, {{100, 100}}},
                   {128, 352}},
        RasterCase{"NoLargerThanThePicture", "images/circle.svg", {1.0f, 96}, {{{400, 400}}}, {96}},
        RasterCase{
            "NothingAskedTakesTheDefaultScale", "images/circle.svg", {2.0f, 2048}, {{}}, {128}},
        RasterCase{"APngKeepsItsOwnSize", "images/marker.png", {}, {{{400, 400}}, {}}, {0, 0}}),
    [](const ::testing::TestParamInfo<RasterCase>& param) { return param.param.name; });

// One image drawn at two sizes in one frame: the texture of the first quad, replaced by a
// larger one while the frame collects its quads, stays valid until the frame is handed over.
TEST_F(ImageCacheTest, AnImageGrownInTheMiddleOfAFrameDrawsBothQuads) {
    AddSprite("small", "images/circle.svg", {-3, 0, 0}, {1, 1});
    AddSprite("large", "images/circle.svg", {1, 0, 0}, {6, 6});
    Frame();
    EXPECT_EQ(renderer->LastFrameStats().sprites, 2);
    const Vector3 small = camera->WorldToScreenPoint({-3, 0, 0});
    const std::uint32_t middle =
        display->Capture().At(static_cast<int>(small.x), 199 - static_cast<int>(small.y));
    EXPECT_NE(middle, display->Capture().At(0, 0)) << "the small circle was not drawn";
}

// Not waiting, a missing image is left out of the frames until a worker has rasterised it, and
// one drawn larger than its raster keeps being drawn while the larger one is made; what is
// drawn in the end is what a waiting renderer draws.
TEST_F(ImageCacheTest, NotWaitingNoFrameStallsAndTheImageComesWhenReady) {
    SpriteRenderer& sprite = AddSprite("circle", "images/circle.svg", {0, 0, 0}, {2, 2});
    renderer->WaitForImages(false);
    Frame();
    EXPECT_EQ(renderer->LastFrameStats().sprites, 0);
    ASSERT_TRUE(FramesUntil([&] { return renderer->LastFrameStats().sprites == 1; }));

    sprite.SetSize({8, 8});
    Frame();
    EXPECT_EQ(renderer->LastFrameStats().sprites, 1);  // the smaller raster, meanwhile
    ASSERT_TRUE(FramesUntil([&] { return renderer->PreparingImages() == 0; }));
    Frame();
    const std::vector<std::uint32_t> drawn = display->Capture().pixels;

    renderer = std::make_unique<Renderer>(runtime, *display, kFixtures);  // waits
    Frame();
    EXPECT_EQ(display->Capture().pixels, drawn);
}

// What is about to show (an inactive object) is rasterised ahead, at the size it will be drawn
// at, so that its first frame draws it although the renderer does not wait.
TEST_F(ImageCacheTest, PreparedToDrawShowsInItsFirstFrame) {
    SpriteRenderer& sprite = AddSprite("next", "images/circle.svg", {0, 0, 0}, {4, 4});
    sprite.GetGameObject().SetActive(false);
    Frame();
    renderer->PrepareToDraw(sprite.GetGameObject());
    EXPECT_EQ(renderer->PreparingImages(), 0u) << "a waiting renderer prepares nothing";

    renderer->WaitForImages(false);
    renderer->PrepareToDraw(sprite.GetGameObject());
    EXPECT_EQ(renderer->PreparingImages(), 1u);
    ASSERT_TRUE(FramesUntil([&] { return renderer->PreparingImages() == 0; }));
    sprite.GetGameObject().SetActive(true);
    Frame();
    EXPECT_EQ(renderer->LastFrameStats().sprites, 1);
    EXPECT_EQ(renderer->PreparingImages(), 0u) << "prepared smaller than it is drawn";
}

// The game's start-up prepares the images its scene shows on one hotel: the scene's own, those
// of the templates and skeletons it names, and none of the other hotel's.
TEST(SceneImages, NamesTheImagesOfTheSceneAndWhatItInstancesLeavingOutObjects) {
    AssetStore assets(std::filesystem::path(HOTEL_SOURCE_DIR) / "assets");
    EXPECT_EQ(SceneImages::Refs(assets, "scenes/game.json", "Gameplay::Game", "_levels"),
              (std::vector<std::string>{"hotel1", "hotel2"}));
    const std::vector<std::string> all = SceneImages::Of(assets, "scenes/game.json");
    const std::vector<std::string> first = SceneImages::Of(assets, "scenes/game.json", {"hotel2"});
    auto has = [](const std::vector<std::string>& images, const std::string& image) {
        return std::find(images.begin(), images.end(), image) != images.end();
    };
    for (const char* image : {"images/items/bed-3.svg", "images/skeleton/head1.svg",
                              "images/car1.svg", "images/ui/panel.svg"}) {
        EXPECT_TRUE(has(first, image)) << image;
    }
    EXPECT_TRUE(has(all, "images/items/buffet-1.svg"));
    EXPECT_FALSE(has(first, "images/items/buffet-1.svg"));
    EXPECT_FALSE(has(all, "images/splash-logo.svg")) << "the start-up scene's own";
    EXPECT_TRUE(SceneImages::Of(assets, "scenes/missing.json").empty());
}

}  // namespace
