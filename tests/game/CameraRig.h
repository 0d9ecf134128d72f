#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Input/Input.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Rect.h"
#include "engine/Math/Vector3.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Screen.h"
#include "engine/Services/Log.h"
#include "engine/Tasks/Task.h"
#include "engine/Tween/Easing.h"
#include "game/Utils/EventBlocker/EventSystemIntreruption.h"
#include "game/WorldMap/IWorldCameraUpdatedListener.h"
#include "game/WorldMap/WorldMapCameraController.h"
#include "game/WorldMap/WorldMapCameraPinchZoom.h"
#include "tests/InstanceScene.h"
#include "tests/TestWorld.h"

// The camera rig of the world map, loaded from its fixture with the designer values of a
// RigSetup; shared by the controller tests and the touch tests.
namespace CameraRigTests {

using Engine::Rect;
using Engine::Vector3;
using WorldMap::WorldMapCameraController;
using WorldMap::WorldMapCameraPinchZoom;

// A power of two, so that phases and follow fractions are exact.
constexpr double kStep = 0.125;
constexpr float kCameraZ = -10.0f;  // the rig's _travelCameraZ in its fixture

// What the designer sets on the rig. The screen is 200 x 100 pixels (aspect 2), so a size s
// shows 4s x 2s world units.
struct RigSetup {
    float size = 3.0f;
    float minSize = 2.0f;
    float maxSize = 6.0f;
    Rect limit{0.0f, 0.0f, 40.0f, 20.0f};
    Vector3 travel{20.0f, 10.0f, 0.0f};
    float followSpeed = -1.0f;  // below 0: the follow component is off
    float minZoomLimit = 2.5f;  // of the pinch-zoom component on the rig
    float maxZoomLimit = 5.0f;
    float decreaseSpeed = 0.0f;
    float zoomLimitSpeed = 0.0f;
    float worldTilt = 30.0f;  // the world root's rotation about x [degrees]
    bool eventSystem = false;
};

// The world root (moved and tilted, so local and world coordinates differ) holds the camera,
// the rig with the controller, a follow target and a sign that turns with the root
// (templates/camera-rig.json, its follow switched off); beside it, the UI's event system
// (templates/ui-events.json) when asked for.
inline std::string SceneText(const RigSetup& s) {
    using Json = nlohmann::ordered_json;
    std::vector<HotelTests::Instance> instances{
        {"templates/camera-rig.json",
         "",
         {{".", "", {{"rotation", {s.worldTilt, 0, 0}}}},
          {"Rig",
           "WorldMap::WorldMapCameraController",
           {{"_minOrtographicSize", s.minSize},
            {"_maxOrtographicSize", s.maxSize},
            {"_orthographicSize", s.size},
            {"_worldLimit", Json::array({s.limit.x, s.limit.y, s.limit.width, s.limit.height})},
            {"_travelCameraPosition", Json::array({s.travel.x, s.travel.y, s.travel.z})}}},
          {"Rig",
           "WorldMap::WorldMapCameraPinchZoom",
           {{"_minZoomLimit", s.minZoomLimit},
            {"_maxZoomLimit", s.maxZoomLimit},
            {"_decreaseSpeed", s.decreaseSpeed},
            {"_zoomLimitSpeed", s.zoomLimitSpeed}}}}}};
    if (s.followSpeed >= 0.0f) {
        instances[0].overrides.push_back({"Rig",
                                          "WorldMap::WorldMapFollow",
                                          {{"enabled", true}, {"_followSpeed", s.followSpeed}}});
    }
    if (s.eventSystem) {
        instances.push_back({"templates/ui-events.json", "", {}});
    }
    return HotelTests::SceneOf("Map", instances);
}

inline void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}
inline void ExpectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.width, expected.width, 1e-4f);
    EXPECT_NEAR(actual.height, expected.height, 1e-4f);
}

// The rig's scene on a screen of 200 x 100 pixels.
class CameraControllerTest : public ::testing::Test {
protected:
    WorldMapCameraController& Load(const RigSetup& setup) {
        world_.LoadSceneText(SceneText(setup));
        controller_ = WorldMapCameraController::Instance();
        camera_ = &world_.Get<Engine::Camera>("Camera");
        if (!controller_) {
            throw std::runtime_error("no controller");
        }
        return *controller_;
    }

    Engine::GameObject& Object(const char* name) { return world_.Object(name); }
    Vector3 CameraPosition() const { return camera_->GetTransform().LocalPosition(); }
    void RunFrames(int count) { world_.Step(count); }

    HotelTests::TestWorld world_{HotelTests::TestWorld::Options().Step(kStep).Screen(200, 100)};
    Engine::LogCapture& log_ = world_.Log();
    WorldMapCameraController* controller_ = nullptr;
    Engine::Camera* camera_ = nullptr;
};

}  // namespace CameraRigTests
