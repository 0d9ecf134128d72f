#include "tests/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Services/Paths.h"

namespace {

using HotelTests::TestWorld;

// Writes down the presses and releases of the pointer that game code sees, frame by frame.
class PointerProbe : public Engine::Component {
public:
    std::vector<std::string> seen;

protected:
    void Update(float) override {
        const Engine::Vector3 at = Engine::Input::MousePosition();
        const std::string where = std::to_string(at.x) + " " + std::to_string(at.y);
        if (Engine::Input::GetMouseButtonDown(0)) {
            seen.push_back("down " + where);
        }
        if (Engine::Input::GetMouseButtonUp(0)) {
            seen.push_back("up " + where);
        }
    }
};

TEST(TestWorld, StepUntilCountsFramesAndThrowsNamingWhatWhenTheBoundIsHit) {
    TestWorld world(TestWorld::Options().Step(0.25));
    const double start = world.Runtime().GetClock().Time();
    EXPECT_EQ(world.StepUntil("a second passes", 10,
                              [&] { return world.Runtime().GetClock().Time() - start >= 1.0; }),
              4);
    EXPECT_EQ(world.Frames(), 4);
    EXPECT_EQ(world.TryStepUntil(3, [] { return false; }), std::nullopt);
    EXPECT_EQ(world.Frames(), 7);
    try {
        world.StepUntil("the moon rises", 2, [] { return false; });
        ADD_FAILURE() << "no throw";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "'the moon rises' did not happen within 2 frames (0.500000 s)");
    }
}

// A tap is seen by game code as a press in one frame and a release in the next, where the
// camera shows the object.
TEST(TestWorld, TapReachesTheInputAsDownThenUpAtTheObjectsScreenPoint) {
    TestWorld world(TestWorld::Options().Screen(200, 100));
    world.LoadSceneText(R"({"name": "Bell", "objects": [
        {"name": "Camera", "position": [0, 0, -10],
         "components": [{"type": "Engine::Camera", "fields": {"size": 5}}]},
        {"name": "Bell", "position": [5, 2.5, 0]}]})");
    const PointerProbe& probe = world.Runtime().CreateObject("Probe").AddComponent<PointerProbe>();
    world.TapObject("Bell");
    // Size 5 on an aspect of 2 shows 20 x 10 units: (5, 2.5) is three quarters across and up.
    EXPECT_EQ(probe.seen,
              (std::vector<std::string>{"down 150.000000 75.000000", "up 150.000000 75.000000"}));
}

TEST(TestWorld, OwnFoldersTakeWrittenFilesAndLoadErrorsAreThrownWhole) {
    std::filesystem::path assets;
    {
        TestWorld world;
        assets = world.AssetsFolder();
        EXPECT_EQ(Engine::Paths::PersistentDataPath(), world.DataFolder());
        // The tests' own scenes are there, copied: written files stay out of the source tree.
        EXPECT_TRUE(std::filesystem::exists(assets / "scenes/reception-desk.json"));
        world.WriteFile("scenes/reception-desk.json", "{}");
        EXPECT_NE(
            std::filesystem::file_size(HotelTests::kTestAssets / "scenes/reception-desk.json"), 2u);

        world.LoadSceneText(R"({"name": "Hall", "objects": [{"name": "Door"}]})");
        EXPECT_EQ(world.Object("Door").GetScene()->Name(), "Hall");
        EXPECT_THROW(world.Object("Window"), std::runtime_error);
        try {
            world.LoadSceneText(R"({"name": "Bad", "objects": [{"name": "A", "id": "x"},
                                                              {"name": "B", "id": "x"}]})");
            ADD_FAILURE() << "no throw";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("scenes/text-2.json"), std::string::npos)
                << error.what();
        }
    }
    EXPECT_FALSE(std::filesystem::exists(assets));
}

}  // namespace
