/*
 * Feeds finger, mouse, wheel, key and gesture events into the input system and compares them with
 * what the following frames report. Events go in through input directly, or through sdl as SDL
 * events that are translated first. Frame() then advances one frame and returns a line with the
 * touches as id, phase and position, followed after the bar by the pointer state; the static Input
 * queries read that same frame. Fingers left down carry over to later steps of a test, so the
 * steps cannot be reordered.
 */
#include <gtest/gtest.h>

#include "tests/engine/InputFixture.h"

namespace Engine::InputTests {
namespace {

TEST_F(InputTest, TouchGoesThroughItsPhasesAndEndedIsReportedOnce) {
    input.FingerDown(7, {10, 20});
    EXPECT_EQ(Frame(), "0 Began (10,20) | down");
    EXPECT_EQ(Frame(), "0 Stationary (10,20) | held");
    input.FingerMove(7, {15, 20});
    // Both moves fall in one frame and fold into one Moved at the last position. The delta spans
    // the whole frame: from (10,20) to (30,25) gives (20,5), not the last step alone.
    input.FingerMove(7, {30, 25});
    EXPECT_EQ(Frame(), "0 Moved (30,25) | held");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{20, 5}));
    EXPECT_EQ(Frame(), "0 Stationary (30,25) | held");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2{});
    input.FingerUp(7, {31, 25});
    // A release may carry movement of its own: from (30,25) to (31,25) the delta is (1,0), in the
    // same frame that reports Ended.
    EXPECT_EQ(Frame(), "0 Ended (31,25) | up");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{1, 0}));
    EXPECT_EQ(Frame(), "");
    // The touch is gone by now, but the pointer stays where it was released.
    EXPECT_EQ(Input::MousePosition(), (Vector3{31, 25, 0}));

    input.FingerDown(7, {1, 1});
    Frame();
    input.FingerCancel(7, {2, 2});
    // A cancel releases the pointer just as a lift does; the phase alone tells them apart.
    EXPECT_EQ(Frame(), "0 Canceled (2,2) | up");
    EXPECT_EQ(Frame(), "");
}

TEST_F(InputTest, NewTouchesTakeTheLowestFreeIdsAcrossGaps) {
    for (std::int64_t finger = 10; finger < 14; ++finger) {
        input.FingerDown(finger, {1, 1});
    }
    Frame();
    // The four fingers hold ids 0 to 3. Lifting 10 and 12 frees 0 and 2 once the next frame has
    // reported their end.
    input.FingerUp(10, {1, 1});
    input.FingerUp(12, {1, 1});
    Frame();
    for (std::int64_t finger = 20; finger < 23; ++finger) {
        input.FingerDown(finger, {2, 2});
    }
    // The new presses take 0 and 2 and then 4, since 1 and 3 are still held. The list follows the
    // order of pressing, not the ids.
    EXPECT_EQ(Frame(),
              "1 Stationary (1,1); 3 Stationary (1,1); 0 Began (2,2); 2 Began (2,2); 4 Began (2,2) "
              "| down");
}

TEST_F(InputTest, TouchesKeepTouchDownOrderAndReuseFreedIds) {
    input.FingerDown(100, {1, 1});
    input.FingerDown(200, {2, 2});
    EXPECT_EQ(Frame(), "0 Began (1,1); 1 Began (2,2) | down");
    input.FingerUp(100, {1, 1});
    EXPECT_EQ(Frame(), "0 Ended (1,1); 1 Stationary (2,2) | up");
    // The first finger owned the pointer; the second one does not take it over.
    input.FingerDown(300, {3, 3});
    EXPECT_EQ(Frame(), "1 Stationary (2,2); 0 Began (3,3) | down");
    EXPECT_EQ(Input::MousePosition(), (Vector3{3, 3, 0}));
    input.FingerMove(200, {5, 5});
    input.FingerMove(300, {4, 4});
    EXPECT_EQ(Frame(), "1 Moved (5,5); 0 Moved (4,4) | held");
    // Both fingers moved, yet the pointer follows finger 300, which pressed it, although finger
    // 200 comes first in the list.
    EXPECT_EQ(Input::MousePosition(), (Vector3{4, 4, 0}));
    // Two touches are live, so 2 is past the end and throws instead of yielding an empty touch.
    EXPECT_THROW(Input::GetTouch(2), std::out_of_range);
}

TEST_F(InputTest, SecondFingerNeverPressesThePointer) {
    input.FingerDown(1, {1, 1});
    Frame();
    input.FingerDown(2, {2, 2});
    EXPECT_EQ(Frame(), "0 Stationary (1,1); 1 Began (2,2) | held");
    input.FingerUp(1, {1, 1});
    EXPECT_EQ(Frame(), "0 Ended (1,1); 1 Stationary (2,2) | up");
    // With finger 1 gone the pointer is neither down nor held, though finger 2 still touches.
    EXPECT_EQ(Frame(), "1 Stationary (2,2)");
    EXPECT_EQ(Input::MousePosition(), (Vector3{1, 1, 0}));
}

// A quick tap whose down and up arrive between two frames must still show both phases, and
// so must several presses of one finger in one frame; other fingers are not held back.
TEST_F(InputTest, PressesWithinOneFrameAreSpreadOverFrames) {
    input.FingerDown(1, {10, 10});
    input.FingerUp(1, {10, 10});
    EXPECT_EQ(Frame(), "0 Began (10,10) | down");
    EXPECT_EQ(Frame(), "0 Ended (10,10) | up");
    EXPECT_EQ(Frame(), "");

    input.FingerDown(1, {1, 1});
    input.FingerUp(1, {2, 2});
    input.FingerDown(2, {50, 50});
    // This second press has to wait for the first release of finger 1, which itself waits a frame
    // behind the first press, so the four events of that finger take four frames.
    input.FingerDown(1, {3, 3});
    // Finger 2 has no release pending, so this move joins its press in the first frame and Began
    // shows (60,50) rather than (50,50).
    input.FingerMove(2, {60, 50});
    input.FingerUp(1, {4, 4});
    EXPECT_EQ(Frame(), "0 Began (1,1); 1 Began (60,50) | down");
    EXPECT_EQ(Frame(), "0 Ended (2,2); 1 Stationary (60,50) | up");
    // The pointer is free again, so the new press takes it, not the finger that was down.
    EXPECT_EQ(Frame(), "1 Stationary (60,50); 0 Began (3,3) | down");
    EXPECT_EQ(Frame(), "1 Stationary (60,50); 0 Ended (4,4) | up");
    EXPECT_EQ(Frame(), "1 Stationary (60,50)");
}

TEST_F(InputTest, MouseClickWithinOneFrameIsSeenDownThenUp) {
    sdl.HandleEvent(MouseButton(true, 100, 100));
    sdl.HandleEvent(MouseButton(false, 100, 100));
    sdl.HandleEvent(MouseMotion(120, 100));
    // Window y counts down from the top and is flipped in a window 1920 pixels high: 1920 - 1 -
    // 100 = 1819.
    EXPECT_EQ(Frame(), "0 Began (100,1819) | down");
    EXPECT_EQ(Frame(), "0 Ended (100,1819) | up");
    // The hover that followed the release comes after it.
    EXPECT_EQ(Frame(), "");
    EXPECT_EQ(Input::MousePosition(), (Vector3{120, 1819, 0}));
}

// SDL reports a mouse press also as a finger (touch id SDL_MOUSE_TOUCHID) and a finger also
// as a mouse (which == SDL_TOUCH_MOUSEID); each press must be one touch and one click.
TEST_F(InputTest, PressReportedAsMouseAndFingerCountsOnce) {
    sdl.HandleEvent(MouseButton(true, 540, 960));
    sdl.HandleEvent(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    // The position tells which report was kept: the mouse gives 1919 - 960 = 959, while the finger
    // at 0.5 would give 960.
    EXPECT_EQ(Frame(), "0 Began (540,959) | down");
    sdl.HandleEvent(MouseMotion(550, 960));
    sdl.HandleEvent(Finger(SDL_FINGERMOTION, 0, 0.51f, 0.5f, SDL_MOUSE_TOUCHID));
    sdl.HandleEvent(MouseButton(false, 550, 960));
    sdl.HandleEvent(Finger(SDL_FINGERUP, 0, 0.51f, 0.5f, SDL_MOUSE_TOUCHID));
    EXPECT_EQ(Frame(), "0 Ended (550,959) | up");
    EXPECT_EQ(Frame(), "");

    sdl.HandleEvent(Finger(SDL_FINGERDOWN, 5, 0.25f, 0.25f));
    sdl.HandleEvent(MouseMotion(270, 480, SDL_TOUCH_MOUSEID));
    sdl.HandleEvent(MouseButton(true, 270, 480, SDL_TOUCH_MOUSEID));
    // Here the finger is the real source: (1 - 0.25) * 1920 = 1440, where the mouse copy at 480
    // would give 1439.
    EXPECT_EQ(Frame(), "0 Began (270,1440) | down");
    sdl.HandleEvent(Finger(SDL_FINGERUP, 5, 0.25f, 0.25f));
    sdl.HandleEvent(MouseButton(false, 270, 480, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(Frame(), "0 Ended (270,1440) | up");
    EXPECT_EQ(Frame(), "");
}

TEST_F(InputTest, SdlCoordinatesAreFlippedToBottomLeftOrigin) {
    // Pixel rows are numbered 0 to kHeight - 1, so the top row maps to kHeight - 1. Normalised
    // positions run from edge to edge, so 0 maps to the full kHeight.
    EXPECT_EQ(sdl.FromWindowPixel(0, 0), (Vector2{0, kHeight - 1}));
    EXPECT_EQ(sdl.FromWindowPixel(kWidth - 1, kHeight - 1), (Vector2{kWidth - 1, 0}));
    EXPECT_EQ(sdl.FromNormalised(0.0f, 0.0f), (Vector2{0, kHeight}));
    EXPECT_EQ(sdl.FromNormalised(1.0f, 1.0f), (Vector2{kWidth, 0}));

    // A resized window changes the scale of later events.
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 400;
    resize.window.data2 = 800;
    EXPECT_TRUE(sdl.HandleEvent(resize));
    sdl.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.25f, 0.75f));
    // In the new size 0.25 * 400 = 100 and (1 - 0.75) * 800 = 200; the old size would give
    // (270,480).
    EXPECT_EQ(Frame(), "0 Began (100,200) | down");
    sdl.HandleEvent(Finger(SDL_FINGERUP, 1, 0.25f, 0.75f));
    Frame();
    sdl.HandleEvent(MouseMotion(10, 30));
    Frame();
    // Mouse events use the new height too: 800 - 1 - 30 = 769.
    EXPECT_EQ(Input::MousePosition(), (Vector3{10, 769, 0}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(sdl.HandleEvent(quit));
}

TEST_F(InputTest, WheelIsReportedForItsFrameOnly) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    sdl.HandleEvent(wheel);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    wheel.wheel.preciseX = 2.0f;
    wheel.wheel.preciseY = 0.5f;
    sdl.HandleEvent(wheel);
    Frame();
    // Events of one frame add up, and a flipped one counts negatively on both axes: (0, 1.5) +
    // (-2, -0.5) = (-2, 1).
    EXPECT_EQ(Input::MouseScrollDelta(), (Vector2{-2.0f, 1.0f}));
    Frame();
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2{});
}

TEST_F(InputTest, KeysAndTrackpadPinchAreReportedForTheirFrameOnly) {
    const auto key = [](SDL_Keycode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.repeat = repeat;
        return e;
    };
    const auto gesture = [](SDL_TouchID touch, float dDist) {
        SDL_Event e{};
        e.type = SDL_MULTIGESTURE;
        e.mgesture.touchId = touch;
        e.mgesture.dDist = dDist;
        e.mgesture.numFingers = 2;
        return e;
    };
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        bool escape;
        bool back;
        float magnify;
    };
    const Case cases[] = {
        {"Escape", {key(SDLK_ESCAPE)}, true, false, 0.0f},
        {"the back key", {key(SDLK_AC_BACK)}, false, true, 0.0f},
        {"a held key repeating", {key(SDLK_ESCAPE, 1)}, false, false, 0.0f},
        {"another key", {key(SDLK_RETURN)}, false, false, 0.0f},
        {"a trackpad pinch", {gesture(7, 0.1f), gesture(7, 0.05f)}, false, false, 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const SDL_Event& e : c.events) {
            // Keys that are ignored return true as well: the result does not say whether the event
            // was used.
            EXPECT_TRUE(sdl.HandleEvent(e));
        }
        Frame();
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), c.escape);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Back), c.back);
        EXPECT_EQ(Input::BackPressed(), c.escape || c.back);
        // The two gesture steps are summed, 0.1 + 0.05, hence the tolerance for rounding.
        EXPECT_NEAR(Input::MagnifyDelta(), c.magnify, 1e-6f);
        // A frame without events must clear the keys and the pinch, which also gives the next case
        // a fresh start.
        Frame();
        EXPECT_FALSE(Input::BackPressed());
        EXPECT_EQ(Input::MagnifyDelta(), 0.0f);
    }

    // A key pressed while input is reset waits for the frame after.
    input.KeyDown(KeyCode::Escape);
    Input::ResetInputAxes();
    EXPECT_FALSE(Input::BackPressed());
    Frame();
    EXPECT_FALSE(Input::BackPressed());
    Frame();
    // The reset blanks one frame, and the key pressed before it is held over to this one instead
    // of being lost.
    EXPECT_TRUE(Input::BackPressed());
}

TEST_F(InputTest, PointerOverUiAsksTheHitTestAtThePointer) {
    input.PointerMove({30, 40});
    Frame();
    EXPECT_FALSE(Input::IsPointerOverUI());
    std::vector<Vector2> asked;
    // The callback keeps a reference to the local list, so it must not be called once this test
    // body has returned.
    input.SetUiHitTest([&](Vector2 p) {
        asked.push_back(p);
        return p.y > 35;
    });
    EXPECT_TRUE(Input::IsPointerOverUI());
    input.FingerDown(1, {30, 10});
    Frame();
    EXPECT_FALSE(Input::IsPointerOverUI());
    // One entry per query made after the callback was set: Frame() itself does not ask, and the
    // press at (30,10) moved the pointer for the second query.
    EXPECT_EQ(asked, (std::vector<Vector2>{{30, 40}, {30, 10}}));
}

// A panel opening mid-drag: the drag must neither continue behind it nor end on it.
TEST_F(InputTest, ResetReleasesEverythingAndIgnoresFingersStillDown) {
    input.FingerDown(1, {10, 10});
    // The mouse press counts as a second touch beside the finger.
    input.PointerDown({500, 500});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2u);
    Input::ResetInputAxes();
    EXPECT_EQ(Describe(), "");  // at once, for the rest of this frame

    input.FingerMove(1, {20, 20});
    input.FingerDown(2, {70, 70});  // a new press during the blank frame waits for the next
    EXPECT_EQ(Frame(), "");
    EXPECT_EQ(Frame(), "0 Began (70,70) | down");

    input.FingerMove(1, {30, 30});
    input.PointerMove({510, 500});
    // The old finger and the mouse stay ignored up to and including their release, so neither
    // moves the pointer that finger 2 now holds. The releases are still needed: they are what lets
    // both press again below.
    input.FingerUp(1, {30, 30});
    input.PointerUp({510, 500});
    EXPECT_EQ(Frame(), "0 Stationary (70,70) | held");
    input.FingerUp(2, {70, 70});
    // Reports the end of finger 2, so that id 0 and the pointer are free for the next press.
    Frame();

    // Once lifted, the old finger and the mouse press afresh.
    input.FingerDown(1, {5, 5});
    input.PointerDown({600, 600});
    EXPECT_EQ(Frame(), "0 Began (5,5); 1 Began (600,600) | down");
}

TEST(InputWithoutInstance, ReportsNothing) {
    // A plain TEST without the fixture, because the static calls must be tried while no Input
    // exists; a leftover instance would make the checks below meaningless.
    ASSERT_EQ(Input::Current(), nullptr);
    EXPECT_EQ(Input::TouchCount(), 0u);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector3{});
    EXPECT_FALSE(Input::IsPointerOverUI());
    // Passes by returning: a reset with nothing to reset must do no harm.
    Input::ResetInputAxes();
}

}  // namespace
}  // namespace Engine::InputTests
