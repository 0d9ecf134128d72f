/*
 * Checks the world map's camera rig by building a small scene from text, stepping frames of known
 * length and comparing travel position, camera position, view size and view rectangle with numbers
 * worked out by hand. A RigSetup is turned into scene text, Load puts it into the test world and
 * keeps the controller and camera pointers, and the tests then write values or feed input and run
 * frames. Most written values take effect on the next frame, so the number of frames run is part
 * of what is checked. The position clamp uses the view rectangle left by the previous frame, which
 * is why several tests need two frames to settle. The touch fixture adds pointer input and a UI
 * event system on top of the same scene.
 */
#include <gtest/gtest.h>

#include <numbers>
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
#include "tests/TestWorld.h"

namespace {

using Engine::Rect;
using Engine::Vector3;
using WorldMap::WorldMapCameraController;
using WorldMap::WorldMapCameraPinchZoom;

// A power of two, so that phases and follow fractions are exact.
constexpr double kStep = 0.125;
// Goes into the scene and into nearly all expected positions. The tests write other z values (0,
// 7, 99) on purpose, to show that the frame puts this one back.
constexpr float kCameraZ = -10.0f;

// What the designer sets on the rig. The screen is 200 x 100 pixels (aspect 2), so a size s
// shows 4s x 2s world units.
struct RigSetup {
    float size = 3.0f;
    float minSize = 2.0f;
    float maxSize = 6.0f;
    // Lower left corner, then width and height, so the view may cover x 0 to 40 and y 0 to 20. At
    // size 3 the centre may then lie in x 6 to 34 and y 3 to 17.
    Rect limit{0.0f, 0.0f, 40.0f, 20.0f};
    // The middle of the limit, so a test that leaves it alone starts clear of the clamp at every
    // allowed size.
    Vector3 travel{20.0f, 10.0f, 0.0f};
    float followSpeed = -1.0f;  // below 0: no follow component
    float minZoomLimit = 2.5f;  // of the pinch-zoom component on the rig
    float maxZoomLimit = 5.0f;
    float decreaseSpeed = 0.0f;
    float zoomLimitSpeed = 0.0f;
    float worldTilt = 30.0f;  // the world root's rotation about x [degrees]
    bool eventSystem = false;
};

// std::to_string prints six decimals, so a value reaches the scene rounded to a millionth, well
// under the 1e-4 tolerance of the comparisons.
std::string Num(float value) {
    return std::to_string(value);
}
std::string Vec(const Vector3& v) {
    return "[" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + "]";
}

// The world root (moved and tilted, so local and world coordinates differ) holds the camera,
// the rig with the controller, a follow target and a sign that turns with the root.
std::string SceneText(const RigSetup& s) {
    // Begins with a comma because it is appended after the world object in the "objects" array.
    // When empty, the scene has no event system and the array still closes correctly.
    const std::string ui = s.eventSystem
                               ? R"(, {"name": "UI", "components": [{"type": "Engine::EventSystem"},
                           {"type": "Utils::EventBlocker::EventSystemIntreruption"}]})"
                               : "";
    std::string follow;
    // Zero still adds the component, which the "stays at zero speed" case depends on; a negative
    // value leaves it out, so nothing competes with the position a test writes.
    if (s.followSpeed >= 0.0f) {
        follow = R"(, {"type": "WorldMap::WorldMapFollow", "fields": {"_followSpeed": )" +
                 Num(s.followSpeed) + R"(, "_target": {"ref": "target"}}})";
    }
    // The component fields refer to other objects by id ("camera", "world", "target"), so an id
    // changed here must be changed in its "ref" too. The optional pieces bring their own leading
    // commas. Camera, rig and target are siblings under the root, which gives them the same local
    // coordinates.
    return R"({"name": "Map", "objects": [
      {"id": "world", "name": "World", "position": [100, 0, 0], "rotation": [)" +
           Num(s.worldTilt) + R"(, 0, 0],
       "children": [
         {"name": "Camera", "components": [{"type": "Engine::Camera", "id": "camera"}]},
         {"name": "Rig", "components": [
            {"type": "WorldMap::WorldMapCameraController", "fields": {
               "_trevelCamera": {"ref": "camera"}, "_travelCameraZ": )" +
           Num(kCameraZ) + R"(, "_root": {"ref": "world"},
               "_minOrtographicSize": )" +
           Num(s.minSize) + R"(, "_maxOrtographicSize": )" + Num(s.maxSize) +
           R"(, "_orthographicSize": )" + Num(s.size) + R"(,
               "_worldLimit": [)" +
           Num(s.limit.x) + ", " + Num(s.limit.y) + ", " + Num(s.limit.width) + ", " +
           Num(s.limit.height) + R"(], "_travelCameraPosition": )" + Vec(s.travel) + "}}" + follow +
           R"(, {"type": "WorldMap::WorldMapCameraPinchZoom", "fields": {"_minZoomLimit": )" +
           Num(s.minZoomLimit) + R"(, "_maxZoomLimit": )" + Num(s.maxZoomLimit) +
           R"(, "_decreaseSpeed": )" + Num(s.decreaseSpeed) + R"(, "_zoomLimitSpeed": )" +
           Num(s.zoomLimitSpeed) + R"(}}]},
         {"name": "Target", "id": "target", "position": [10, 5, 3]},
         {"name": "Holder", "rotation": [0, 45, 10], "children": [
            {"name": "Sign", "components": [{"type": "Utils::LookCamera"}]},
            {"name": "Marker", "position": [3, 1, 4], "components": [
               {"type": "Utils::WaveAnimation",
                "fields": {"_amplitude": 2, "_speed": )" +
           Num(4.0f * std::numbers::pi_v<float>) + R"(}}]}]}]})" + ui + "]}";
}

// Records each notification with where the camera was at that moment.
class Recorder : public WorldMap::IWorldCameraUpdatedListener {
public:
    struct Call {
        int who;
        Rect rect;
        Vector3 cameraPosition;
    };
    // Keeps references, so the camera and the vector must outlive the recorder. Several recorders
    // share one vector, which makes the order between listeners visible and not just the count of
    // each.
    Recorder(int who, const Engine::Camera& camera, std::vector<Call>& calls)
        : who_(who), camera_(camera), calls_(calls) {}
    void OnCameraUpdated(const Rect& cameraRect) override {
        // Reads the camera during the call and not afterwards; a notification sent before the
        // camera moved would record the old position and fail the test.
        calls_.push_back({who_, cameraRect, camera_.GetTransform().LocalPosition()});
    }

private:
    int who_;
    const Engine::Camera& camera_;
    std::vector<Call>& calls_;
};

// Compares each component with an absolute tolerance, enough to absorb the rounding of turning
// points through the tilted root. A mismatch does not end the test, so all wrong components are
// reported.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}
void ExpectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.width, expected.width, 1e-4f);
    EXPECT_NEAR(actual.height, expected.height, 1e-4f);
}

// The rig's scene on a screen of 200 x 100 pixels.
class CameraControllerTest : public ::testing::Test {
protected:
    // Runs no frame, so a test can look at the state right after creation. The returned reference
    // and both pointers belong to the scene just loaded and are stale once it is unloaded; the
    // next Load replaces them.
    WorldMapCameraController& Load(const RigSetup& setup) {
        world_.LoadSceneText(SceneText(setup));
        controller_ = WorldMapCameraController::Instance();
        camera_ = &world_.Get<Engine::Camera>("Camera");
        // Throwing makes the test fail with a message; returning the reference would dereference a
        // null pointer.
        if (!controller_) {
            throw std::runtime_error("no controller");
        }
        return *controller_;
    }

    Engine::GameObject& Object(const char* name) { return world_.Object(name); }
    Vector3 CameraPosition() const { return camera_->GetTransform().LocalPosition(); }
    // Each frame lasts kStep, 0.125 s. Tests that need another length call world_.StepFrame with
    // it.
    void RunFrames(int count) { world_.Step(count); }

    // Declared before log_, whose initializer calls into it: members are initialized in the order
    // of declaration.
    HotelTests::TestWorld world_{HotelTests::TestWorld::Options().Step(kStep).Screen(200, 100)};
    Engine::LogCapture& log_ = world_.Log();
    WorldMapCameraController* controller_ = nullptr;
    Engine::Camera* camera_ = nullptr;
};

// --- Size bounds ----------------------------------------------------------------------------

TEST_F(CameraControllerTest, WantedSizeIsClampedOnTheNextFrameAndWrittenBack) {
    struct Case {
        const char* name;
        float wanted;
        float applied;
    };
    const Case cases[] = {
        {"below the minimum", 0.5f, 2.0f},
        {"above the maximum", 9.0f, 6.0f},
        {"inside", 4.5f, 4.5f},
        {"on the minimum", 2.0f, 2.0f},
    };
    // One controller serves all cases, so each starts from the size the previous one left.
    // "Inside" therefore also shows that the size comes back from the maximum.
    WorldMapCameraController& controller = Load({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller.SetOrthographicSize(c.wanted);
        EXPECT_FLOAT_EQ(controller.OrthographicSize(), c.wanted);  // kept until the frame
        RunFrames(1);
        EXPECT_FLOAT_EQ(controller.OrthographicSize(), c.applied);
        EXPECT_FLOAT_EQ(camera_->Size(), c.applied);
    }
}

TEST_F(CameraControllerTest, StartSizeOutOfBoundsIsClampedAtCreation) {
    RigSetup setup;
    setup.size = 10.0f;
    WorldMapCameraController& controller = Load(setup);
    // No frame has run since Load, so this is the work of creation itself: 10 is cut to the
    // maximum of 6 and the camera already has it.
    EXPECT_FLOAT_EQ(controller.OrthographicSize(), 6.0f);
    EXPECT_FLOAT_EQ(camera_->Size(), 6.0f);
}

// --- Position clamp ------------------------------------------------------------------------

TEST_F(CameraControllerTest, CreationAndFirstFrameHoldOnlyTheCentreInsideTheLimit) {
    RigSetup setup;  // size 3: a 12 x 6 view
    // Left of and above the limit, so both axes are clamped: x from -5 up to 0, y from 30 down to
    // 20. The z of 7 must disappear as well.
    setup.travel = {-5.0f, 30.0f, 7.0f};
    WorldMapCameraController& controller = Load(setup);

    // Placed at creation, before any frame; the rectangle is still zero.
    ExpectNear(CameraPosition(), {0.0f, 20.0f, kCameraZ});
    // With a zero rectangle half the view is 0 wide and 0 high, so the clamp can hold nothing but
    // the centre.
    ExpectNear(controller.CameraRect(), {});

    RunFrames(1);
    ExpectNear(CameraPosition(), {0.0f, 20.0f, kCameraZ});
    // Computed after the position was clamped with the old zero rectangle: the corner is the
    // centre less half the view, 0 - 6 and 20 - 3. It reaches outside the limit until the next
    // frame.
    ExpectNear(controller.CameraRect(), {-6.0f, 17.0f, 12.0f, 6.0f});

    RunFrames(1);  // from now on the whole view stays inside
    // Now half the view counts: x is at least 0 + 6 and y at most 20 - 3.
    ExpectNear(CameraPosition(), {6.0f, 17.0f, kCameraZ});
    ExpectNear(controller.TravelCameraPosition(), {6.0f, 17.0f, kCameraZ});
    ExpectNear(controller.CameraRect(), {0.0f, 14.0f, 12.0f, 6.0f});
}

TEST_F(CameraControllerTest, ViewLargerThanTheLimitSitsOnItsLeftOrBottomEdge) {
    struct Case {
        const char* name;
        Rect limit;
        Vector3 travel;
        Vector3 expected;
    };
    // Size 6: a 24 x 12 view.
    const Case cases[] = {
        {"wider, from the left", {0, 0, 10, 20}, {-30, 10, 0}, {12, 10, kCameraZ}},
        {"wider, from the right", {0, 0, 10, 20}, {30, 10, 0}, {12, 10, kCameraZ}},
        {"taller, from below", {0, 0, 40, 8}, {20, -30, 0}, {20, 6, kCameraZ}},
        {"taller, from above", {0, 0, 40, 8}, {20, 30, 0}, {20, 6, kCameraZ}},
        {"both, limit off the origin", {5, -4, 10, 8}, {50, 50, 0}, {17, 2, kCameraZ}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RigSetup setup;
        setup.size = 6.0f;
        setup.limit = c.limit;
        setup.travel = c.travel;
        WorldMapCameraController& controller = Load(setup);
        // The first frame clamps with the zero rectangle, the second with the full view, and the
        // third shows that the position rests there and does not jump between the two edges.
        RunFrames(3);
        ExpectNear(CameraPosition(), c.expected);
        ExpectNear(controller.TravelCameraPosition(), c.expected);
        // Takes this case's rig away before the next Load, which looks up the controller by
        // Instance() and the camera by name and so expects one of each.
        world_.Runtime().UnloadScene(world_.Runtime().SceneAt(0));
        RunFrames(1);
    }
}

TEST_F(CameraControllerTest, WrittenPositionKeepsItsValueUntilTheFrameAndLosesItsZ) {
    WorldMapCameraController& controller = Load({});
    // Two frames get past the zero rectangle of the start, so the position is at rest before it is
    // written.
    RunFrames(2);
    // x 25 and y 8 are within what a 12 x 6 view allows, so the clamp leaves them alone and z is
    // the one component that changes.
    controller.SetTravelCameraPosition({25.0f, 8.0f, 99.0f});
    ExpectNear(controller.TravelCameraPosition(), {25.0f, 8.0f, 99.0f});
    ExpectNear(CameraPosition(), {20.0f, 10.0f, kCameraZ});  // not moved yet

    RunFrames(1);
    ExpectNear(controller.TravelCameraPosition(), {25.0f, 8.0f, kCameraZ});
    ExpectNear(CameraPosition(), {25.0f, 8.0f, kCameraZ});
}

TEST_F(CameraControllerTest, SizeChangeIsHonouredByThePositionClampOneFrameLater) {
    RigSetup setup;
    setup.size = 2.0f;  // an 8 x 4 view
    setup.travel = {35.0f, 10.0f, 0.0f};
    WorldMapCameraController& controller = Load(setup);
    // The centre of an 8 x 4 view may go up to x 36, so 35 stays as it is.
    RunFrames(2);
    ExpectNear(CameraPosition(), {35.0f, 10.0f, kCameraZ});

    controller.SetOrthographicSize(6.0f);  // a 24 x 12 view: its right edge would be at 47
    RunFrames(1);
    EXPECT_FLOAT_EQ(camera_->Size(), 6.0f);
    ExpectNear(CameraPosition(), {35.0f, 10.0f, kCameraZ});  // clamped with the old view
    // The position was clamped first and the rectangle then built from the new size: 35 - 12 = 23
    // and 10 - 6 = 4. This is the rectangle the next frame clamps with.
    ExpectNear(controller.CameraRect(), {23.0f, 4.0f, 24.0f, 12.0f});

    RunFrames(1);
    // The right edge is pulled back to 40, so the centre goes to 40 - 12 = 28. y stays at 10,
    // within 6 to 14.
    ExpectNear(CameraPosition(), {28.0f, 10.0f, kCameraZ});
}

// --- Listeners -----------------------------------------------------------------------------

TEST_F(CameraControllerTest, ListenersAreToldInOrderAfterTheCameraMoved) {
    WorldMapCameraController& controller = Load({});
    std::vector<Recorder::Call> calls;
    Recorder first(1, *camera_, calls);
    Recorder second(2, *camera_, calls);
    controller.AddUpdateListener(&first);
    controller.AddUpdateListener(&second);
    controller.AddUpdateListener(&first);  // duplicates are kept

    controller.SetTravelCameraPosition({30.0f, 12.0f, 0.0f});
    RunFrames(1);
    // Must stop the test on a mismatch, because the loop below reads order[] with an index that
    // runs up to calls.size().
    ASSERT_EQ(calls.size(), 3u);
    const int order[] = {1, 2, 1};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].who, order[i]);
        ExpectNear(calls[i].cameraPosition, {30.0f, 12.0f, kCameraZ});
        ExpectNear(calls[i].rect, {24.0f, 9.0f, 12.0f, 6.0f});
    }

    calls.clear();
    controller.RemoveUpdateListener(&first);  // the first registration only
    // Nothing was written before this frame and the listeners are still told: notification follows
    // the frame, not a change of position or size.
    RunFrames(1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].who, 2);
    EXPECT_EQ(calls[1].who, 1);

    calls.clear();
    controller.RemoveUpdateListener(&first);
    controller.RemoveUpdateListener(&first);  // absent: no effect
    controller.RemoveUpdateListener(&second);
    RunFrames(1);
    EXPECT_TRUE(calls.empty());
}

// --- Enabling and disabling ----------------------------------------------------------------

TEST_F(CameraControllerTest, DisabledControllerShowsDefaultSizeAndReenablingRestoresTheWanted) {
    WorldMapCameraController& controller = Load({});
    std::vector<Recorder::Call> calls;
    Recorder listener(1, *camera_, calls);
    controller.AddUpdateListener(&listener);
    RunFrames(1);

    controller.DisableController();
    // This size comes from neither the setup nor the last wanted size, and it is on the camera
    // before a frame has run.
    EXPECT_FLOAT_EQ(camera_->Size(), 5.0f);
    calls.clear();
    // Both values are far out of bounds. While disabled the controller stores them without
    // clamping or showing them, so the size still reads 100 two frames later.
    controller.SetTravelCameraPosition({-50.0f, 8.0f, 0.0f});
    controller.SetOrthographicSize(100.0f);
    RunFrames(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_FLOAT_EQ(camera_->Size(), 5.0f);
    ExpectNear(CameraPosition(), {20.0f, 10.0f, kCameraZ});
    EXPECT_FLOAT_EQ(controller.OrthographicSize(), 100.0f);

    // Replaces the stored 100, whereas the position written while disabled is kept and shows up on
    // enabling.
    controller.SetOrthographicSize(3.5f);
    controller.EnableController();  // applied at once, not on the next frame
    EXPECT_FLOAT_EQ(camera_->Size(), 3.5f);
    // x -50 becomes 0 + 6, half of the 12 wide rectangle. Half of the new view, 14 wide at size
    // 3.5, would have given 7.
    ExpectNear(CameraPosition(), {6.0f, 8.0f, kCameraZ});  // rectangle of the last frame: 12 wide
    RunFrames(1);
    // The list was empty before enabling, so this one call belongs to the frame; applying the
    // values at once tells the listeners nothing.
    EXPECT_EQ(calls.size(), 1u);
}

// --- Follow ----------------------------------------------------------------------------------

TEST_F(CameraControllerTest, FollowCoversItsShareOfTheWayInTheParentsCoordinates) {
    struct Case {
        const char* name;
        float followSpeed;
        Vector3 afterOneFrame;
    };
    // The target sits at (10, 5, 3) under the moved and tilted world root; the rig starts at
    // (20, 10). Frame time 0.125.
    const Case cases[] = {
        {"a quarter of the way", 2.0f, {17.5f, 8.75f, kCameraZ}},
        {"snaps at a share of one", 8.0f, {10.0f, 5.0f, kCameraZ}},
        {"snaps beyond one", 40.0f, {10.0f, 5.0f, kCameraZ}},
        {"stays at zero speed", 0.0f, {20.0f, 10.0f, kCameraZ}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RigSetup setup;
        setup.followSpeed = c.followSpeed;
        WorldMapCameraController& controller = Load(setup);
        RunFrames(1);
        ExpectNear(controller.TravelCameraPosition(), c.afterOneFrame);
        // Equal to the travel position after a single frame, so the follow step has to run before
        // the controller places the camera; the other order would show it a frame late.
        ExpectNear(CameraPosition(), c.afterOneFrame);
        world_.Runtime().UnloadScene(world_.Runtime().SceneAt(0));
        RunFrames(1);
    }
}

// --- Scripted moves --------------------------------------------------------------------------

// The out-flash ease of the focus moves, with one flash.
float OutFlash(float t) {
    // Rises fast and flattens out: a third of the time covers 1 - (2/3)^2 = 5/9 of the way.
    return 1.0f - (1.0f - t) * (1.0f - t);
}

TEST_F(CameraControllerTest, FocusTwiceWithinItsTimeStartsTheSecondFromWhereTheFirstGot) {
    WorldMapCameraController& controller = Load({});  // size 3, focus size 2.5
    WorldMapCameraPinchZoom& zoom = *WorldMapCameraPinchZoom::Instance();
    const float third = OutFlash(1.0f / 3.0f);  // a third of the 0.15 s in each frame

    zoom.Focus();
    EXPECT_TRUE(zoom.IsMoving());
    // Steps of 0.05 s catch the move at a third of its time; one ordinary frame of 0.125 s would
    // nearly finish it.
    world_.StepFrame(0.05);
    const float reached = 3.0f + (2.5f - 3.0f) * third;
    EXPECT_NEAR(controller.OrthographicSize(), reached, 1e-4f);

    // The second move starts at about 2.722 and covers 5/9 of the remaining 0.222, reaching about
    // 2.599. Had it started again from 3, the size would be back at 2.722.
    zoom.Focus();
    world_.StepFrame(0.05);
    EXPECT_NEAR(controller.OrthographicSize(), reached + (2.5f - reached) * third, 1e-4f);
    EXPECT_NEAR(camera_->Size(), controller.OrthographicSize(), 1e-6f);

    // Adds up to the full 0.15 s of the second move, so the end value must be exact and the moving
    // flag cleared.
    world_.StepFrame(0.1);
    EXPECT_FLOAT_EQ(controller.OrthographicSize(), 2.5f);
    EXPECT_FALSE(zoom.IsMoving());
}

TEST_F(CameraControllerTest, UnFocusTargetsTheFocusSizePlusFourWhateverTheSizeWas) {
    // Below, on and above the target of 2.5 + 4 = 6.5. Adding 4 to the current size would give
    // 6.2, 10.5 and 11.9.
    for (const float start : {2.2f, 6.5f, 7.9f}) {
        SCOPED_TRACE(start);
        RigSetup setup;
        // The usual maximum of 6 would cut off the target and two of the start sizes. The zoom
        // limit speed is 0 here, so the upper zoom limit of 5 does not pull the size back either.
        setup.maxSize = 8.0f;
        WorldMapCameraController& controller = Load(setup);
        controller.SetOrthographicSize(start);  // as a pinch may leave it
        RunFrames(1);
        WorldMapCameraPinchZoom::Instance()->UnFocus();
        RunFrames(2);
        EXPECT_FLOAT_EQ(controller.OrthographicSize(), 6.5f);
        world_.Runtime().UnloadScene(world_.Runtime().SceneAt(0));
        RunFrames(1);
    }
}

TEST_F(CameraControllerTest, LookAtGlidesToOneUnitBelowTheTargetInTheRootsCoordinates) {
    WorldMapCameraController& controller = Load({});
    WorldMapCameraPinchZoom& zoom = *WorldMapCameraPinchZoom::Instance();
    const Engine::Transform& world = Object("World").GetTransform();
    RunFrames(1);

    // The first move is replaced halfway; its task completes all the same.
    Engine::Task<void> replaced = zoom.LookAtPositionSmoothAsync(
        world.TransformPoint({30.0f, 4.0f, 0.0f}) + Vector3::Up, 0.5f, Engine::Ease::Linear);
    RunFrames(2);
    // Two of the four frames in 0.5 s, with a linear ease: halfway from (20, 10) to (30, 4).
    ExpectNear(controller.TravelCameraPosition(), {25.0f, 7.0f, kCameraZ});
    const Vector3 target = world.TransformPoint({15.0f, 8.0f, 3.0f}) + Vector3::Up;
    Engine::Task<void> move = zoom.LookAtPositionSmoothAsync(target, 0.5f, Engine::Ease::Linear);
    RunFrames(1);
    EXPECT_TRUE(replaced.IsCompleted());
    EXPECT_FALSE(move.IsCompleted());
    // A quarter of the way from (25, 7), where the first move was replaced, to (15, 8). The
    // target's z of 3 plays no part.
    ExpectNear(controller.TravelCameraPosition(), {22.5f, 7.25f, kCameraZ});

    // Three frames finish the move, and the fourth shows that it stays at its end.
    RunFrames(4);
    ExpectNear(controller.TravelCameraPosition(), {15.0f, 8.0f, kCameraZ});
    ExpectNear(CameraPosition(), {15.0f, 8.0f, kCameraZ});
    EXPECT_FALSE(zoom.IsMoving());
    // The move is over already; the task is given one more frame before its completion is checked.
    RunFrames(1);
    EXPECT_TRUE(move.IsCompleted());
}

TEST_F(CameraControllerTest, DeactivateAndActivateStopMovesWhereTheyAre) {
    WorldMapCameraController& controller = Load({});
    WorldMapCameraPinchZoom& zoom = *WorldMapCameraPinchZoom::Instance();
    EXPECT_TRUE(zoom.Activated());  // from its creation
    // The order matters: the second pass finds the component still deactivated by the first, so
    // Activated() has to turn true again.
    for (const bool deactivate : {true, false}) {
        SCOPED_TRACE(deactivate ? "Deactivate" : "Activate");
        controller.SetOrthographicSize(3.0f);
        controller.SetTravelCameraPosition({20.0f, 10.0f, 0.0f});
        RunFrames(1);
        zoom.Focus();
        Engine::Task<void> look = zoom.LookAtPositionSmoothAsync(
            Object("Target").GetTransform().Position(), 1.0f, Engine::Ease::Linear);
        world_.StepFrame(0.05);
        // Taken before the stop, so that a stop which jumped to the end or back to the start would
        // be noticed.
        const float size = controller.OrthographicSize();
        const Vector3 travel = controller.TravelCameraPosition();
        if (deactivate) {
            zoom.Deactivate();
        } else {
            zoom.Activate();
        }
        EXPECT_EQ(zoom.Activated(), !deactivate);
        EXPECT_FALSE(zoom.IsMoving());
        // 0.25 s is more than the 0.1 s a running focus would have left, so an unchanged size
        // means that the move really ended.
        RunFrames(2);
        EXPECT_FLOAT_EQ(controller.OrthographicSize(), size);
        ExpectNear(controller.TravelCameraPosition(), travel);
        // Stopping a look completes its task, so code waiting for it goes on although the target
        // was not reached.
        EXPECT_TRUE(look.IsCompleted());
    }
}

// --- World-view helpers ----------------------------------------------------------------------

TEST_F(CameraControllerTest, LookCameraCopiesTheRootsWorldRotationOnStartAndOnEnable) {
    Load({});
    Engine::Transform& sign = Object("Sign").GetTransform();
    Engine::Transform& world = Object("World").GetTransform();
    RunFrames(1);
    EXPECT_TRUE(Engine::ApproxEqual(sign.Rotation(), world.Rotation(), 1e-4f));

    // Turns the sign away through its parent. No frame runs until the final check, so the match
    // found there can come from the enabling alone.
    Object("Holder").GetTransform().SetLocalEulerAngles({0.0f, -60.0f, 20.0f});
    // Without a visible difference here, the check after the toggle would pass even if enabling
    // did nothing.
    ASSERT_FALSE(Engine::ApproxEqual(sign.Rotation(), world.Rotation(), 1e-3f));
    Object("Sign").SetActive(false);
    Object("Sign").SetActive(true);
    EXPECT_TRUE(Engine::ApproxEqual(sign.Rotation(), world.Rotation(), 1e-4f));
}

TEST_F(CameraControllerTest, WaveAnimationBobsAroundItsStartHeightAndKeepsXAndZ) {
    // The height is 1 + 2 * sin(phase): 3 after the first frame, then 1 at half a turn and -1 at
    // three quarters.
    Load({});  // amplitude 2, a quarter turn per frame, start at local (3, 1, 4)
    Engine::Transform& marker = Object("Marker").GetTransform();
    RunFrames(1);
    ExpectNear(marker.LocalPosition(), {3.0f, 3.0f, 4.0f});
    // y keeps its current value while x and z change. The next frames must replace y from the
    // remembered start height and leave the written x and z alone.
    marker.SetLocalPosition({7.0f, 3.0f, -2.0f});  // moved sideways by other code
    RunFrames(2);
    ExpectNear(marker.LocalPosition(), {7.0f, -1.0f, -2.0f});
}

// --- Touches, wheel and trackpad --------------------------------------------------------------

// The rig under an untilted root with a UI event system. At size 3 on the 100-pixel-high
// screen one pixel is 0.06 world units; the glide halves each frame (decrease speed 4 at
// 1/8 s) and so does the distance to a passed zoom limit. The left 50 pixels are "UI".
class CameraTouchTest : public CameraControllerTest {
protected:
    CameraTouchTest() {
        // Decides by x alone, so cursor (20, 50) is over UI and (100, 50) is not.
        input_.SetUiHitTest([](Engine::Vector2 p) { return p.x < 50.0f; });
        RigSetup setup;
        setup.worldTilt = 0.0f;
        setup.decreaseSpeed = 4.0f;
        setup.zoomLimitSpeed = 4.0f;
        setup.eventSystem = true;
        Load(setup);
        zoom_ = WorldMapCameraPinchZoom::Instance();
        // Gives the controller a real view rectangle, so the first test frame clamps with the
        // whole view and not just the centre.
        RunFrames(1);
    }

    // Back to the start: size 3 at (20, 10), no touch state left over.
    void Reset(float size = 3.0f) {
        // Activating stops scripted moves and leftover gliding, so it comes before the size and
        // position are written; a move still running would change them again.
        zoom_->Activate();
        controller_->SetOrthographicSize(size);
        controller_->SetTravelCameraPosition(kStart);
        RunFrames(1);
    }
    // kStart carries the camera's z, so the difference has z 0 once a frame has run and {} can
    // stand for "did not move".
    Vector3 Moved() const { return controller_->TravelCameraPosition() - kStart; }
    // The world point (in travel coordinates) shown at `pixel` of the 200 x 100 screen.
    Engine::Vector2 Under(Engine::Vector2 pixel) const {
        // The size is half the visible height, hence the 2. At size 3 and travel (20, 10), pixel
        // (150, 60) shows 20 + 50 * 0.06 = 23 and 10 + 10 * 0.06 = 10.6.
        const float perPixel = 2.0f * controller_->OrthographicSize() / 100.0f;
        const Vector3 travel = controller_->TravelCameraPosition();
        return {travel.x + (pixel.x - 100.0f) * perPixel, travel.y + (pixel.y - 50.0f) * perPixel};
    }

    static constexpr Vector3 kStart{20.0f, 10.0f, kCameraZ};
    Engine::Input& input_ = world_.Input();
    WorldMapCameraPinchZoom* zoom_ = nullptr;
};

// One frame of pointer events: where it goes down, moves or lifts (negative x: nothing).
struct PointerFrame {
    // None sends no event at all, which is how a resting finger and the glide after a lift are
    // written.
    enum Kind { None, Down, Move, Up } kind;
    Engine::Vector2 at;
    Vector3 moved;  // travel from the start after the frame
};

TEST_F(CameraTouchTest, DragPansFromItsSecondFrameAndGlidesFromItsLastMovingFrame) {
    using F = PointerFrame;
    struct Case {
        const char* name;
        bool finger;  // else the mouse
        std::vector<PointerFrame> frames;
    };
    // The view moves against the pointer: 10 pixels to the left at 0.06 each are 0.6 to the right.
    // The frame of the lift adds nothing, then the last moving step is halved: 0.3, then 0.15. In
    // the second case that step is 20 pixels or 1.2, and the resting frames do not wipe it, so the
    // first glide step is 0.6.
    const Case cases[] = {
        {"drag and lift",
         false,
         {{F::Down, {100, 50}, {}},
          {F::Move, {90, 40}, {0.6f, 0.6f, 0}},
          {F::Up, {90, 40}, {0.6f, 0.6f, 0}},
          {F::None, {}, {0.9f, 0.9f, 0}},
          {F::None, {}, {1.05f, 1.05f, 0}}}},
        {"pause, then lift",
         true,
         {{F::Down, {100, 50}, {}},
          {F::Move, {90, 50}, {0.6f, 0, 0}},
          {F::Move, {70, 50}, {1.8f, 0, 0}},
          {F::None, {}, {1.8f, 0, 0}},
          {F::None, {}, {1.8f, 0, 0}},
          {F::Up, {70, 50}, {1.8f, 0, 0}},
          {F::None, {}, {2.4f, 0, 0}}}},
        {"a tap", true, {{F::Down, {100, 50}, {}}, {F::Up, {100, 50}, {}}, {F::None, {}, {}}}},
    };
    for (const Case& c : cases) {
        // Ends the glide the previous case left running, which would otherwise be added to this
        // one.
        Reset();
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const PointerFrame& f = c.frames[i];
            if (f.kind == F::Down) {
                c.finger ? input_.FingerDown(1, f.at) : input_.PointerDown(f.at);
            } else if (f.kind == F::Move) {
                c.finger ? input_.FingerMove(1, f.at) : input_.PointerMove(f.at);
            } else if (f.kind == F::Up) {
                c.finger ? input_.FingerUp(1, f.at) : input_.PointerUp(f.at);
            }
            RunFrames(1);
            SCOPED_TRACE(std::string(c.name) + ", frame " + std::to_string(i));
            ExpectNear(Moved(), f.moved);
        }
    }
}

TEST_F(CameraTouchTest, PinchZoomsAboutTheMidpointAndSpringsBackIntoTheLimits) {
    struct Case {
        const char* name;
        float size;
        float fromDistance;  // the fingers on a horizontal line through (150, 60)
        float toDistance;
        float pinched;   // size after the pinch (the controller holds 2 to 6)
        float released;  // after the first frame without fingers
    };
    // The size is multiplied by old distance over new: 3 * 40 / 50 = 2.4, and 3 * 40 / 15 = 8 is
    // held at 6. Without fingers half the excess goes each frame: 2.4 to 2.45, 5.625 to 5.3125, 6
    // to 5.5. A distance of 0 gives no usable ratio (0 / 40 or 40 / 0), so the size stays.
    const Case cases[] = {
        {"in, past the lower limit", 3.0f, 40.0f, 50.0f, 2.4f, 2.45f},
        {"out, past the upper limit", 4.5f, 40.0f, 32.0f, 5.625f, 5.3125f},
        {"out, to the controller's bound", 3.0f, 40.0f, 15.0f, 6.0f, 5.5f},
        {"from one pixel", 3.0f, 0.0f, 40.0f, 3.0f, 3.0f},
        {"onto one pixel", 3.0f, 40.0f, 0.0f, 3.0f, 3.0f},
    };
    // Spreads both fingers equally, so the midpoint stays on pixel (150, 60) and the point under
    // it can be compared before and after.
    const auto fingers = [](float distance) {
        return std::pair{Engine::Vector2{150.0f - distance / 2, 60.0f},
                         Engine::Vector2{150.0f + distance / 2, 60.0f}};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset(c.size);
        auto [a, b] = fingers(c.fromDistance);
        input_.FingerDown(1, a);
        input_.FingerDown(2, b);
        RunFrames(1);
        // This frame just takes the finger distance to measure the next one against.
        ExpectNear(Moved(), {});  // the first pinch frame moves nothing
        EXPECT_FLOAT_EQ(controller_->OrthographicSize(), c.size);

        const Engine::Vector2 before = Under({150.0f, 60.0f});
        std::tie(a, b) = fingers(c.toDistance);
        input_.FingerMove(1, a);
        input_.FingerMove(2, b);
        RunFrames(1);
        EXPECT_NEAR(controller_->OrthographicSize(), c.pinched, 1e-4f);
        // In the first case the point is (23, 10.6). At size 2.4 a pixel is 0.048 units, so the
        // travel has to shift to (20.6, 10.12) to keep it there.
        if (c.pinched < 6.0f) {  // a size held by the bound moves the point, as it should
            const Engine::Vector2 after = Under({150.0f, 60.0f});
            EXPECT_NEAR(after.x, before.x, 1e-4f);
            EXPECT_NEAR(after.y, before.y, 1e-4f);
        }

        // One finger lifts: the other holds the view still until it lifts too.
        const Vector3 pinchedAt = controller_->TravelCameraPosition();
        input_.FingerUp(2, b);
        RunFrames(1);
        // A long jump with the remaining finger; if it were taken for a drag, the view would move
        // visibly.
        input_.FingerMove(1, {20.0f, 10.0f});
        RunFrames(1);
        input_.FingerUp(1, {20.0f, 10.0f});
        RunFrames(1);
        ExpectNear(controller_->TravelCameraPosition(), pinchedAt);
        // Still past the limit: the spring-back waits while a finger is down and has not begun in
        // the frame of the last lift either.
        EXPECT_NEAR(controller_->OrthographicSize(), c.pinched, 1e-4f);

        RunFrames(1);
        EXPECT_NEAR(controller_->OrthographicSize(), c.released, 1e-4f);
        if (c.pinched != c.released) {
            const float limit = c.pinched < 2.5f ? 2.5f : 5.0f;
            // The largest distance left, 0.5, is halved twenty times to less than a millionth. The
            // one-sided checks in the loop also catch a step that swings past the limit and
            // returns.
            for (int i = 0; i < 20; ++i) {
                RunFrames(1);
                if (c.pinched < limit) {
                    EXPECT_LE(controller_->OrthographicSize(), limit);  // toward it, not beyond
                } else {
                    EXPECT_GE(controller_->OrthographicSize(), limit);
                }
            }
            EXPECT_NEAR(controller_->OrthographicSize(), limit, 1e-3f);
        }
        ExpectNear(controller_->TravelCameraPosition(), pinchedAt);  // no glide after a pinch

        // A new drag starts afresh.
        input_.FingerDown(1, {100.0f, 50.0f});
        RunFrames(1);
        ExpectNear(controller_->TravelCameraPosition(), pinchedAt);
        input_.FingerUp(1, {100.0f, 50.0f});
        RunFrames(1);
    }
}

TEST_F(CameraTouchTest, SequenceBegunOverUiOrWhileBlockedNeitherMovesNorLetsAGlideOn) {
    auto& blocker = *Utils::EventBlocker::EventSystemIntreruption::Instance();
    struct Case {
        const char* name;
        Engine::Vector2 down;
        bool blocked;
    };
    const Case cases[] = {
        {"over UI", {20.0f, 50.0f}, false},
        {"while blocked", {100.0f, 50.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset(2.0f);  // below the zoom limit: a running spring-back would grow it
        input_.PointerDown({150.0f, 50.0f});
        RunFrames(1);
        input_.PointerMove({140.0f, 50.0f});
        RunFrames(1);
        input_.PointerUp({140.0f, 50.0f});
        // The first of these frames handles the lift, and the second makes the first glide and
        // spring-back steps.
        RunFrames(2);  // gliding and springing back
        // Proves that something is in motion, without which the "unchanged" checks below would
        // mean nothing.
        ASSERT_GT(controller_->OrthographicSize(), 2.0f);

        if (c.blocked) {
            blocker.AddRestriction(zoom_);
        }
        // Read before the press, so the frame of the press already may not glide or spring back
        // any further.
        const Vector3 at = controller_->TravelCameraPosition();
        const float size = controller_->OrthographicSize();
        input_.PointerDown(c.down);
        RunFrames(1);
        if (c.blocked) {
            blocker.RemoveRestriction(zoom_);  // the decision holds for the whole sequence
        }
        // In the first case this leads from the UI to (80, 80), outside it, and still must not
        // pan: where the sequence began decides.
        input_.PointerMove(c.down + Engine::Vector2{60.0f, 30.0f});
        RunFrames(1);
        input_.PointerUp(c.down + Engine::Vector2{60.0f, 30.0f});
        // The lift and two frames more, in which neither a new glide nor the interrupted one may
        // appear. The size stays below the zoom limit as well.
        RunFrames(3);
        ExpectNear(controller_->TravelCameraPosition(), at);
        EXPECT_FLOAT_EQ(controller_->OrthographicSize(), size);
    }
}

TEST_F(CameraTouchTest, DragDuringAScriptedMoveDoesNothing) {
    zoom_->Focus();  // to 2.5 over 0.15 s
    input_.FingerDown(1, {100.0f, 50.0f});
    RunFrames(1);
    input_.FingerMove(1, {60.0f, 20.0f});
    // The focus ends within this second frame, at 0.15 of 0.25 s, while the finger is still down.
    RunFrames(1);
    EXPECT_FLOAT_EQ(controller_->OrthographicSize(), 2.5f);
    ExpectNear(Moved(), {});
    // The press began during the move and was never judged: it does not drag after it either.
    input_.FingerMove(1, {20.0f, 20.0f});
    RunFrames(1);
    ExpectNear(Moved(), {});
    input_.FingerUp(1, {20.0f, 20.0f});
    RunFrames(1);
    // The next press decides again.
    input_.FingerDown(1, {100.0f, 50.0f});
    RunFrames(1);
    input_.FingerMove(1, {90.0f, 50.0f});
    RunFrames(1);
    ExpectNear(Moved(), {0.5f, 0.0f, 0.0f});  // 10 pixels at size 2.5
}

TEST_F(CameraTouchTest, WheelAndTrackpadZoomAboutTheCursorUnlessOverUiOrBlocked) {
    auto& blocker = *Utils::EventBlocker::EventSystemIntreruption::Instance();
    struct Case {
        const char* name;
        Engine::Vector2 cursor;
        float notches;
        float magnify;
        bool blocked;
        float size;      // after the frame of the turn
        float released;  // one frame later
    };
    // A notch in multiplies the size by 0.9 and a notch out divides by it: 3 * 0.9^3 = 2.187. The
    // trackpad divides by 1 + 0.25, giving 2.4. Past the limit of 2.5, half the distance is made
    // up one frame later: 2.187 to 2.3435. Sizes within the limits stay.
    const Case cases[] = {
        {"a notch in", {150.0f, 60.0f}, 1.0f, 0.0f, false, 2.7f, 2.7f},
        {"three notches in, past the limit", {80.0f, 20.0f}, 3.0f, 0.0f, false, 2.187f, 2.3435f},
        {"a notch out", {180.0f, 90.0f}, -1.0f, 0.0f, false, 3.0f / 0.9f, 3.0f / 0.9f},
        {"trackpad apart", {120.0f, 40.0f}, 0.0f, 0.25f, false, 2.4f, 2.45f},
        {"a notch over UI", {20.0f, 50.0f}, 1.0f, 0.0f, false, 3.0f, 3.0f},
        {"trackpad over UI", {20.0f, 50.0f}, 0.0f, 0.25f, false, 3.0f, 3.0f},
        {"a notch while blocked", {150.0f, 60.0f}, 1.0f, 0.0f, true, 3.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // The cursor gets a frame of its own before the turn; moving it with no button down pans
        // nothing.
        input_.PointerMove(c.cursor);
        RunFrames(1);
        if (c.blocked) {
            blocker.AddRestriction(zoom_);
        }
        const Engine::Vector2 before = Under(c.cursor);
        input_.Scroll({0.0f, c.notches});
        input_.Magnify(c.magnify);
        RunFrames(1);
        EXPECT_NEAR(controller_->OrthographicSize(), c.size, 1e-4f);
        const Engine::Vector2 after = Under(c.cursor);
        EXPECT_NEAR(after.x, before.x, 1e-4f);
        EXPECT_NEAR(after.y, before.y, 1e-4f);
        // Picks the cases over UI or blocked, whose expected size is the same literal 3. There the
        // travel may not move either.
        if (c.size == 3.0f) {
            ExpectNear(Moved(), {});
        }
        RunFrames(1);
        EXPECT_NEAR(controller_->OrthographicSize(), c.released, 1e-4f);
        // Done in each case, so a block cannot carry over into the next one.
        blocker.RemoveRestriction(zoom_);
    }
}

}  // namespace
