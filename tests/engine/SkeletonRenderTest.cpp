/*
 * Runs skeleton animations through the engine's frame loop and checks what the renderer counts and
 * draws. SkeletonRenderTest sets up a display on SDL's dummy video driver, a renderer and a
 * camera; AddGuest places a configured SkeletonAnimation in the shared Runtime, and Frames moves
 * time on. The tests then read quad counts from the renderer's last frame, captured log text, or
 * pixels against a stored image. The counts describe the latest frame, so a frame has to run after
 * a change before they show it.
 */
#include <gtest/gtest.h>

#include "tests/engine/SkeletonFixture.h"

namespace SkeletonTests {
namespace {

// --- The component and the renderer ----------------------------------------------------------

class SkeletonRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The drivers are chosen before Display is built, because SDL reads these variables when
        // its subsystems start.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        display = std::make_unique<Display>(DisplayOptions{true, 270, 360, "test"});
        renderer = std::make_unique<Renderer>(runtime, *display, kAssets);
        GameObject& cameraObject = runtime.CreateObject("camera");
        cameraObject.GetTransform().SetPosition({0, 1.0f, -10});
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.SetSize(1.2f);
        camera.SetBackgroundColor(Color{0.85f, 0.88f, 0.80f, 1});
    }

    // A guest set up as a scene file would: fields first, then the object is activated.
    SkeletonAnimation& AddGuest(const char* name, Vector3 position, const char* skin,
                                const char* animation, bool loop) {
        GameObject& object = runtime.CreateObject(name);
        object.SetActive(false);
        object.GetTransform().SetPosition(position);
        auto& guest = object.AddComponent<SkeletonAnimation>();
        guest.SetSkeletonDataAsset("skeletons/guest.json");
        guest.SetInitialSkin(skin);
        guest.SetInitialAnimation("skeletons/guest.json", animation);
        guest.SetLoop(loop);
        object.SetActive(true);
        return guest;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The step is fixed, so animation time follows from the frame count and not from the
            // machine's speed: 30 frames are 0.5 s.
            runtime.RunFrame(1.0 / 60.0);
        }
    }

    AssetStore assets{kAssets};
    // Members are destroyed in reverse order, so the renderer goes first, then the display, and
    // the runtime outlives both.
    Runtime runtime;
    std::unique_ptr<Display> display;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(SkeletonRenderTest, ComponentPlaysItsInitialAnimationAndCompletesOnce) {
    SkeletonAnimation& guest = AddGuest("guest", {0, 0, 0}, "guest2", "clean", false);
    ASSERT_TRUE(guest.GetSkeleton());
    EXPECT_EQ(guest.GetSkeleton()->SkinName(), "guest2");
    auto entry = guest.GetAnimationState()->GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->AnimationName(), "clean");
    int completions = 0;
    entry->Complete.Add([&] { ++completions; });
    // Taken before the entry can finish, so the callback and the task both watch the same
    // completion.
    const Task<void> done = entry->AwaitComplete();

    guest.SetTimeScale(2.0f);
    Frames(44);  // 0.733 s at double speed: just short of the 1.5 s animation
    EXPECT_EQ(completions, 0);
    // 46 frames at double speed make 1.533 s, just past the end at 1.5 s.
    Frames(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(done.Status(), TaskStatus::RanToCompletion);
    // One more second of animation time shows that an entry that does not loop reports its end
    // once.
    Frames(30);
    EXPECT_EQ(completions, 1);

    // The broom shows while cleaning only; hidden, nothing is drawn but time goes on.
    EXPECT_EQ(renderer->LastFrameStats().sourceQuads, 7);  // 8 slots, the broom gone
    guest.Hide();
    Frames(1);
    EXPECT_EQ(renderer->LastFrameStats().sourceQuads, 0);
    // Shown again first, so the next empty frame is due to the inactive object and not to Hide.
    guest.Show();
    guest.GetGameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(renderer->LastFrameStats().sourceQuads, 0);
}

TEST_F(SkeletonRenderTest, ABrokenFieldIsLoggedAndDrawsNothing) {
    // Capturing starts before AddGuest, since the errors are logged while the guest is being set
    // up.
    LogCapture log;
    SkeletonAnimation& guest = AddGuest("guest", {0, 0, 0}, "guest9", "dance", true);
    ASSERT_TRUE(guest.GetSkeleton());
    EXPECT_EQ(guest.GetAnimationState()->GetCurrent(0), nullptr);
    const auto errors = log.Texts(LogLevel::Error);
    // Asserted before errors[0] and errors[1] are indexed; the third message is counted but its
    // text is not checked.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0],
              "SkeletonAnimation on 'guest': initialSkin 'guest9' is not in "
              "skeletons/guest.json");
    EXPECT_NE(errors[1].find("no animation 'dance'"), std::string::npos) << errors[1];
    Frames(1);
    EXPECT_EQ(renderer->LastFrameStats().sourceQuads, 3);  // the default skin's legs and eyes
}

TEST_F(SkeletonRenderTest, SampleGuestsMatchTheStoredScreenshot) {
    // A sprite behind and one in front show that skeletons sort with the world's drawables.
    GameObject& back = runtime.CreateObject("back");
    // Seen from the camera at z = -10, z = 1 is behind the guests at 0, and the desk at -1 is in
    // front of them.
    back.GetTransform().SetPosition({0, 1.2f, 1});
    SpriteRenderer& wall = back.AddComponent<SpriteRenderer>();
    wall.SetSprite("images/tile.svg");
    wall.SetSize({2.4f, 1.0f});
    AddGuest("guest1", {-0.55f, 0.05f, 0}, "guest1", "walk", true);
    SkeletonAnimation& cleaner = AddGuest("guest2", {0.55f, 0.05f, 0}, "guest2", "clean", false);
    cleaner.GetSkeleton()->SetScaleX(-1);  // faces the other guest
    GameObject& front = runtime.CreateObject("front");
    front.GetTransform().SetPosition({0, 0.15f, -1});
    SpriteRenderer& desk = front.AddComponent<SpriteRenderer>();
    desk.SetSprite("images/block.svg");
    desk.SetSize({0.7f, 0.3f});

    Frames(30);
    EXPECT_EQ(renderer->LastFrameStats().sprites, 2);
    EXPECT_EQ(renderer->LastFrameStats().sourceQuads, 15);  // 7 + 8 with the broom
    const std::filesystem::path shot =
        std::filesystem::temp_directory_path() / "skeleton_guests.png";
    // No frame runs between this and Capture below, so the saved file and the compared pixels show
    // the same moment.
    ASSERT_TRUE(display->SaveScreenshot(shot));

    const std::filesystem::path golden = kFixtures / "skeleton" / "guests.png";
    EXPECT_TRUE(MatchesGolden(display->Capture(), shot, golden));
}

TEST(SkeletonAnimation, IsRegisteredForSceneFiles) {
    RegisterRenderComponents();
    RegisterSkeletonComponents();
    EXPECT_TRUE(TypeRegistry::Find("Engine::SkeletonAnimation"));
}

}  // namespace
}  // namespace SkeletonTests
