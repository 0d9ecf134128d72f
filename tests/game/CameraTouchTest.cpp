#include <gtest/gtest.h>

#include <vector>

#include "tests/game/CameraRig.h"

namespace CameraRigTests {

// --- Touches, wheel and trackpad --------------------------------------------------------------

// The rig under an untilted root with a UI event system. At size 3 on the 100-pixel-high
// screen one pixel is 0.06 world units; the glide halves each frame (decrease speed 4 at
// 1/8 s) and so does the distance to a passed zoom limit. The left 50 pixels are "UI".
class CameraTouchTest : public CameraControllerTest {
protected:
    CameraTouchTest() {
        input_.SetUiHitTest([](Engine::Vector2 p) { return p.x < 50.0f; });
        RigSetup setup;
        setup.worldTilt = 0.0f;
        setup.decreaseSpeed = 4.0f;
        setup.zoomLimitSpeed = 4.0f;
        setup.eventSystem = true;
        Load(setup);
        zoom_ = WorldMapCameraPinchZoom::Instance();
        RunFrames(1);
    }

    // Back to the start: size 3 at (20, 10), no touch state left over.
    void Reset(float size = 3.0f) {
        zoom_->Activate();
        controller_->SetOrthographicSize(size);
        controller_->SetTravelCameraPosition(kStart);
        RunFrames(1);
    }
    Vector3 Moved() const { return controller_->TravelCameraPosition() - kStart; }
    // The world point (in travel coordinates) shown at `pixel` of the 200 x 100 screen.
    Engine::Vector2 Under(Engine::Vector2 pixel) const {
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
    const Case cases[] = {
        {"in, past the lower limit", 3.0f, 40.0f, 50.0f, 2.4f, 2.45f},
        {"out, past the upper limit", 4.5f, 40.0f, 32.0f, 5.625f, 5.3125f},
        {"out, to the controller's bound", 3.0f, 40.0f, 15.0f, 6.0f, 5.5f},
        {"from one pixel", 3.0f, 0.0f, 40.0f, 3.0f, 3.0f},
        {"onto one pixel", 3.0f, 40.0f, 0.0f, 3.0f, 3.0f},
    };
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
        ExpectNear(Moved(), {});  // the first pinch frame moves nothing
        EXPECT_FLOAT_EQ(controller_->OrthographicSize(), c.size);

        const Engine::Vector2 before = Under({150.0f, 60.0f});
        std::tie(a, b) = fingers(c.toDistance);
        input_.FingerMove(1, a);
        input_.FingerMove(2, b);
        RunFrames(1);
        EXPECT_NEAR(controller_->OrthographicSize(), c.pinched, 1e-4f);
        if (c.pinched < 6.0f) {  // a size held by the bound moves the point, as it should
            const Engine::Vector2 after = Under({150.0f, 60.0f});
            EXPECT_NEAR(after.x, before.x, 1e-4f);
            EXPECT_NEAR(after.y, before.y, 1e-4f);
        }

        // One finger lifts: the other holds the view still until it lifts too.
        const Vector3 pinchedAt = controller_->TravelCameraPosition();
        input_.FingerUp(2, b);
        RunFrames(1);
        input_.FingerMove(1, {20.0f, 10.0f});
        RunFrames(1);
        input_.FingerUp(1, {20.0f, 10.0f});
        RunFrames(1);
        ExpectNear(controller_->TravelCameraPosition(), pinchedAt);
        EXPECT_NEAR(controller_->OrthographicSize(), c.pinched, 1e-4f);

        RunFrames(1);
        EXPECT_NEAR(controller_->OrthographicSize(), c.released, 1e-4f);
        if (c.pinched != c.released) {
            const float limit = c.pinched < 2.5f ? 2.5f : 5.0f;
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
        RunFrames(2);  // gliding and springing back
        ASSERT_GT(controller_->OrthographicSize(), 2.0f);

        if (c.blocked) {
            blocker.AddRestriction(zoom_);
        }
        const Vector3 at = controller_->TravelCameraPosition();
        const float size = controller_->OrthographicSize();
        input_.PointerDown(c.down);
        RunFrames(1);
        if (c.blocked) {
            blocker.RemoveRestriction(zoom_);  // the decision holds for the whole sequence
        }
        input_.PointerMove(c.down + Engine::Vector2{60.0f, 30.0f});
        RunFrames(1);
        input_.PointerUp(c.down + Engine::Vector2{60.0f, 30.0f});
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
        if (c.size == 3.0f) {
            ExpectNear(Moved(), {});
        }
        RunFrames(1);
        EXPECT_NEAR(controller_->OrthographicSize(), c.released, 1e-4f);
        blocker.RemoveRestriction(zoom_);
    }
}

}  // namespace CameraRigTests
