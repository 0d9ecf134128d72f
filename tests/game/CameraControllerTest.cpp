/*
 * Checks how the world-map camera settles frame by frame: a test loads the rig, writes a wanted
 * size or position or starts a scripted move, steps frames and compares the controller with the
 * real camera. Written values stay as they are until a frame, which clamps the position with the
 * view rectangle of the frame before and then refreshes that rectangle, so the number of frames
 * run is part of each expectation. Zoom and glide moves go through the pinch-zoom component, which
 * drives the same controller values. Tests that load several scenes unload each one before the
 * next, because the components are reached through Instance().
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/CameraRig.h"

namespace CameraRigTests {
namespace {

// Records each notification with where the camera was at that moment.
class Recorder : public WorldMap::IWorldCameraUpdatedListener {
public:
    // The position is stored by value during the callback. Reading the camera after the frame
    // could not show whether it had moved before or after the listener was told.
    struct Call {
        int who;
        Rect rect;
        Vector3 cameraPosition;
    };
    // Keeps references to the camera and the shared list, so both must outlive the recorder.
    // Several recorders append to one list, which is what makes their relative order visible.
    Recorder(int who, const Engine::Camera& camera, std::vector<Call>& calls)
        : who_(who), camera_(camera), calls_(calls) {}
    void OnCameraUpdated(const Rect& cameraRect) override {
        calls_.push_back({who_, cameraRect, camera_.GetTransform().LocalPosition()});
    }

private:
    int who_;
    const Engine::Camera& camera_;
    std::vector<Call>& calls_;
};

}  // namespace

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
    // The default bounds are 2 to 6. One rig serves all cases, since each case overwrites the
    // wanted size left by the one before.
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

// No frame is run here: the clamp from 10 to 6 has to happen while the rig is being created, for
// the camera as well as for the stored value.
TEST_F(CameraControllerTest, StartSizeOutOfBoundsIsClampedAtCreation) {
    RigSetup setup;
    setup.size = 10.0f;
    WorldMapCameraController& controller = Load(setup);
    EXPECT_FLOAT_EQ(controller.OrthographicSize(), 6.0f);
    EXPECT_FLOAT_EQ(camera_->Size(), 6.0f);
}

// --- Position clamp ------------------------------------------------------------------------

TEST_F(CameraControllerTest, CreationAndFirstFrameHoldOnlyTheCentreInsideTheLimit) {
    RigSetup setup;  // size 3: a 12 x 6 view
    // Outside the 40 x 20 limit on the left and at the top, with a z that must give way to the
    // rig's own.
    setup.travel = {-5.0f, 30.0f, 7.0f};
    WorldMapCameraController& controller = Load(setup);

    // Placed at creation, before any frame; the rectangle is still zero.
    ExpectNear(CameraPosition(), {0.0f, 20.0f, kCameraZ});
    ExpectNear(controller.CameraRect(), {});

    // The clamp still works with the zero rectangle, so its half extents are 0 and the centre may
    // sit on the limit's corner (0, 20). Only afterwards is the rectangle filled in: 0 - 6 = -6
    // and 20 - 3 = 17.
    RunFrames(1);
    ExpectNear(CameraPosition(), {0.0f, 20.0f, kCameraZ});
    ExpectNear(controller.CameraRect(), {-6.0f, 17.0f, 12.0f, 6.0f});

    // With half extents 6 and 3 now known, x may go no lower than 0 + 6 = 6 and y no higher than
    // 20 - 3 = 17.
    RunFrames(1);  // from now on the whole view stays inside
    ExpectNear(CameraPosition(), {6.0f, 17.0f, kCameraZ});
    ExpectNear(controller.TravelCameraPosition(), {6.0f, 17.0f, kCameraZ});
    ExpectNear(controller.CameraRect(), {0.0f, 14.0f, 12.0f, 6.0f});
}

// When the view does not fit, the lower bound exceeds the upper one and must win from either side.
// For a limit 10 wide and a view 24 wide the bounds are 0 + 12 = 12 and 10 - 12 = -2, and the
// result is 12. In the last case the limit's origin counts too: 5 + 12 = 17 and -4 + 6 = 2.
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
        // The first frame knows no view size yet and the second clamps with it; the third shows
        // that the result then stays put.
        RunFrames(3);
        ExpectNear(CameraPosition(), c.expected);
        ExpectNear(controller.TravelCameraPosition(), c.expected);
        // Each case needs a rig with its own limit. The old scene goes, and a frame passes, before
        // the next Load looks the controller up again.
        world_.Runtime().UnloadScene(world_.Runtime().SceneAt(0));
        RunFrames(1);
    }
}

TEST_F(CameraControllerTest, WrittenPositionKeepsItsValueUntilTheFrameAndLosesItsZ) {
    WorldMapCameraController& controller = Load({});
    // After two frames the full view is in force, leaving x from 6 to 34 and y from 3 to 17. The
    // point written next lies inside, so z is the only part a frame may change.
    RunFrames(2);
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
    RunFrames(2);
    ExpectNear(CameraPosition(), {35.0f, 10.0f, kCameraZ});

    controller.SetOrthographicSize(6.0f);  // a 24 x 12 view: its right edge would be at 47
    RunFrames(1);
    EXPECT_FLOAT_EQ(camera_->Size(), 6.0f);
    ExpectNear(CameraPosition(), {35.0f, 10.0f, kCameraZ});  // clamped with the old view
    ExpectNear(controller.CameraRect(), {23.0f, 4.0f, 24.0f, 12.0f});

    // The 24 x 12 rectangle from the last frame now bounds x to 12..28, which pulls 35 back to 28.
    RunFrames(1);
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

    // Inside the limit, so it arrives unclamped and the rectangle starts at 30 - 6 = 24 and 12 - 3
    // = 9.
    controller.SetTravelCameraPosition({30.0f, 12.0f, 0.0f});
    RunFrames(1);
    // Fatal on a mismatch, because the loop below indexes the three-element order array by the
    // number of calls.
    ASSERT_EQ(calls.size(), 3u);
    const int order[] = {1, 2, 1};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].who, order[i]);
        ExpectNear(calls[i].cameraPosition, {30.0f, 12.0f, kCameraZ});
        ExpectNear(calls[i].rect, {24.0f, 9.0f, 12.0f, 6.0f});
    }

    calls.clear();
    // The list goes from 1, 2, 1 to 2, 1. Removing the last match or all matches would give a
    // different order or count.
    controller.RemoveUpdateListener(&first);  // the first registration only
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
    // Fills the rectangle at size 3, which is 12 x 6. Enabling the controller later clamps with
    // exactly this one.
    RunFrames(1);

    controller.DisableController();
    EXPECT_FLOAT_EQ(camera_->Size(), 5.0f);
    calls.clear();
    // Both values are out of bounds on purpose: if a disabled controller still processed its
    // frames, they would be clamped, and the size would no longer read 100.
    controller.SetTravelCameraPosition({-50.0f, 8.0f, 0.0f});
    controller.SetOrthographicSize(100.0f);
    RunFrames(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_FLOAT_EQ(camera_->Size(), 5.0f);
    ExpectNear(CameraPosition(), {20.0f, 10.0f, kCameraZ});
    EXPECT_FLOAT_EQ(controller.OrthographicSize(), 100.0f);

    controller.SetOrthographicSize(3.5f);
    // The position is clamped with the old half width, giving x = 6. The view of the new size 3.5
    // is 14 wide and would have given 7.
    controller.EnableController();  // applied at once, not on the next frame
    EXPECT_FLOAT_EQ(camera_->Size(), 3.5f);
    ExpectNear(CameraPosition(), {6.0f, 8.0f, kCameraZ});  // rectangle of the last frame: 12 wide
    // The count covers the enabling and the frame together, so one notification from each would
    // fail.
    RunFrames(1);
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
        // The camera matches after the same single frame, so the follow step has to write its
        // position before the controller applies it.
        ExpectNear(CameraPosition(), c.afterOneFrame);
        world_.Runtime().UnloadScene(world_.Runtime().SceneAt(0));
        RunFrames(1);
    }
}

// --- Scripted moves --------------------------------------------------------------------------

// The out-flash ease of the focus moves, with one flash.
float OutFlash(float t) {
    // At a third of the time this gives 1 - 4/9 = 5/9, so more than half of the way is already
    // covered.
    return 1.0f - (1.0f - t) * (1.0f - t);
}

TEST_F(CameraControllerTest, FocusTwiceWithinItsTimeStartsTheSecondFromWhereTheFirstGot) {
    WorldMapCameraController& controller = Load({});  // size 3, focus size 2.5
    WorldMapCameraPinchZoom& zoom = *WorldMapCameraPinchZoom::Instance();
    const float third = OutFlash(1.0f / 3.0f);  // a third of the 0.15 s in each frame

    zoom.Focus();
    EXPECT_TRUE(zoom.IsMoving());
    // The usual step of 0.125 s would use up most of the 0.15 s at once, hence the shorter frames.
    // The size goes from 3 to about 2.722.
    world_.StepFrame(0.05);
    const float reached = 3.0f + (2.5f - 3.0f) * third;
    EXPECT_NEAR(controller.OrthographicSize(), reached, 1e-4f);

    // Restarts both the clock and the start value: from 2.722 another 5/9 of the remaining way
    // leads to about 2.599. A first move still running would end sooner and spoil this value.
    zoom.Focus();
    world_.StepFrame(0.05);
    EXPECT_NEAR(controller.OrthographicSize(), reached + (2.5f - reached) * third, 1e-4f);
    EXPECT_NEAR(camera_->Size(), controller.OrthographicSize(), 1e-6f);

    world_.StepFrame(0.1);
    EXPECT_FLOAT_EQ(controller.OrthographicSize(), 2.5f);
    EXPECT_FALSE(zoom.IsMoving());
}

// The goal is 2.5 + 4 = 6.5, approached from below, from the goal itself and from above. The
// maximum is raised to 8 because the default of 6 would clamp both the goal and the larger starts.
TEST_F(CameraControllerTest, UnFocusTargetsTheFocusSizePlusFourWhateverTheSizeWas) {
    for (const float start : {2.2f, 6.5f, 7.9f}) {
        SCOPED_TRACE(start);
        RigSetup setup;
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
    // Two frames are 0.25 s of 0.5 s, halfway from (20, 10) to (30, 4).
    RunFrames(2);
    ExpectNear(controller.TravelCameraPosition(), {25.0f, 7.0f, kCameraZ});
    const Vector3 target = world.TransformPoint({15.0f, 8.0f, 3.0f}) + Vector3::Up;
    Engine::Task<void> move = zoom.LookAtPositionSmoothAsync(target, 0.5f, Engine::Ease::Linear);
    // The second move starts from (25, 7), and a quarter of the way to (15, 8) is (22.5, 7.25).
    // The target's z of 3 has no effect.
    RunFrames(1);
    EXPECT_TRUE(replaced.IsCompleted());
    EXPECT_FALSE(move.IsCompleted());
    ExpectNear(controller.TravelCameraPosition(), {22.5f, 7.25f, kCameraZ});

    RunFrames(4);
    ExpectNear(controller.TravelCameraPosition(), {15.0f, 8.0f, kCameraZ});
    ExpectNear(CameraPosition(), {15.0f, 8.0f, kCameraZ});
    EXPECT_FALSE(zoom.IsMoving());
    // The move's end is visible in IsMoving first; its task is checked after one further frame.
    RunFrames(1);
    EXPECT_TRUE(move.IsCompleted());
}

TEST_F(CameraControllerTest, DeactivateAndActivateStopMovesWhereTheyAre) {
    WorldMapCameraController& controller = Load({});
    WorldMapCameraPinchZoom& zoom = *WorldMapCameraPinchZoom::Instance();
    EXPECT_TRUE(zoom.Activated());  // from its creation
    // The second pass begins with the component still deactivated by the first, so Activate is
    // tested as a real change of state.
    for (const bool deactivate : {true, false}) {
        SCOPED_TRACE(deactivate ? "Deactivate" : "Activate");
        // The first pass left the size and position partway through their moves, so both are put
        // back.
        controller.SetOrthographicSize(3.0f);
        controller.SetTravelCameraPosition({20.0f, 10.0f, 0.0f});
        RunFrames(1);
        zoom.Focus();
        Engine::Task<void> look = zoom.LookAtPositionSmoothAsync(
            Object("Target").GetTransform().Position(), 1.0f, Engine::Ease::Linear);
        // Short enough to catch both moves unfinished: a third of the focus time and a twentieth
        // of the glide.
        world_.StepFrame(0.05);
        const float size = controller.OrthographicSize();
        const Vector3 travel = controller.TravelCameraPosition();
        if (deactivate) {
            zoom.Deactivate();
        } else {
            zoom.Activate();
        }
        EXPECT_EQ(zoom.Activated(), !deactivate);
        EXPECT_FALSE(zoom.IsMoving());
        // At 0.25 s this is longer than the whole focus move, so one that had not been stopped
        // would show in the size.
        RunFrames(2);
        EXPECT_FLOAT_EQ(controller.OrthographicSize(), size);
        ExpectNear(controller.TravelCameraPosition(), travel);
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

    Object("Holder").GetTransform().SetLocalEulerAngles({0.0f, -60.0f, 20.0f});
    // Proves that turning the parent really carried the sign away. Without this the last check
    // could pass even if enabling did nothing.
    ASSERT_FALSE(Engine::ApproxEqual(sign.Rotation(), world.Rotation(), 1e-3f));
    Object("Sign").SetActive(false);
    Object("Sign").SetActive(true);
    EXPECT_TRUE(Engine::ApproxEqual(sign.Rotation(), world.Rotation(), 1e-4f));
}

TEST_F(CameraControllerTest, WaveAnimationBobsAroundItsStartHeightAndKeepsXAndZ) {
    Load({});  // amplitude 2, a quarter turn per frame, start at local (3, 1, 4)
    Engine::Transform& marker = Object("Marker").GetTransform();
    // A quarter turn puts the sine at 1, so the height is 1 + 2 = 3.
    RunFrames(1);
    ExpectNear(marker.LocalPosition(), {3.0f, 3.0f, 4.0f});
    marker.SetLocalPosition({7.0f, 3.0f, -2.0f});  // moved sideways by other code
    // Two more quarter turns bring the sine to -1 and the height to 1 - 2 = -1. The centre is
    // still the starting height 1, while x and z are taken from where the marker is now.
    RunFrames(2);
    ExpectNear(marker.LocalPosition(), {7.0f, -1.0f, -2.0f});
}

}  // namespace CameraRigTests
