/*
 * Tests touch, mouse, wheel and key input one simulated frame at a time. A test feeds events into
 * `input` directly, through `sdl` as SDL events, or from an InputScriptPlayer, then calls Frame(),
 * which runs the runtime and returns the new state as text to compare. Events show up no sooner
 * than the next frame, so the order of feeding and Frame() calls matters. Game-side queries are
 * static, which is why results are read through the Input class. Script parsing is tested on its
 * own, without frames.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"
#include "engine/Input/InputScript.h"
#include "engine/Input/InputScriptPlayer.h"
#include "engine/Input/SdlInputSource.h"
#include "engine/Services/Log.h"

namespace Engine {
namespace {

// Window size the fixture starts with. Expected y values follow from it: a mouse at row 100
// becomes 1920 - 1 - 100 = 1819, because SDL counts rows from the top and Input from the bottom.
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

// This frame's touches as "id Phase (x,y)" joined by "; ", then the primary pointer's button
// as " | down", " | held", " | up" (or nothing when released).
std::string Describe() {
    std::ostringstream out;
    for (std::size_t i = 0; i < Input::TouchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        out << (i ? "; " : "") << t.fingerId << ' ' << PhaseName(t.phase) << " (" << t.position.x
            << ',' << t.position.y << ')';
    }
    // The press and release edges are asked before the plain button state, so "held" appears only
    // in a frame with neither edge.
    if (Input::GetMouseButtonDown(0)) {
        out << " | down";
    } else if (Input::GetMouseButtonUp(0)) {
        out << " | up";
    } else if (Input::GetMouseButton(0)) {
        out << " | held";
    }
    return out.str();
}

// Members are built top to bottom and torn down in reverse. `input` needs `runtime` and `sdl`
// needs `input`, so their order must stay.
class InputTest : public ::testing::Test {
protected:
    InputTest() { input.SetScreenSize(kWidth, kHeight); }

    // Runs one frame of `step` seconds and returns what game code sees in it.
    std::string Frame(double step = 1.0 / 60.0) {
        runtime.RunFrame(step);
        return Describe();
    }

    // Builds a press or release in window pixels, counted from the top left. `which` tells a real
    // mouse (0 here) from SDL_TOUCH_MOUSEID, the mouse SDL makes up for a finger.
    static SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0,
                                 Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // Finger positions are fractions of the window from 0 to 1, unlike the mouse's pixels. The
    // default touch id stands for a real touch device, not for a finger derived from the mouse.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y,
                            SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    Runtime runtime;
    Input input{runtime};
    SdlInputSource sdl{input};
};

TEST_F(InputTest, TouchGoesThroughItsPhasesAndEndedIsReportedOnce) {
    input.FingerDown(7, {10, 20});
    EXPECT_EQ(Frame(), "0 Began (10,20) | down");
    EXPECT_EQ(Frame(), "0 Stationary (10,20) | held");
    // Two moves in one frame merge: only the last position is shown, and the delta spans the whole
    // frame, (30,25) - (10,20) = (20,5).
    input.FingerMove(7, {15, 20});
    input.FingerMove(7, {30, 25});
    EXPECT_EQ(Frame(), "0 Moved (30,25) | held");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{20, 5}));
    EXPECT_EQ(Frame(), "0 Stationary (30,25) | held");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2{});
    // A release may carry a new position; Ended then reports the last step itself, (31,25) -
    // (30,25) = (1,0). The pointer position outlives the touch.
    input.FingerUp(7, {31, 25});
    EXPECT_EQ(Frame(), "0 Ended (31,25) | up");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{1, 0}));
    EXPECT_EQ(Frame(), "");
    EXPECT_EQ(Input::MousePosition(), (Vector3{31, 25, 0}));

    input.FingerDown(7, {1, 1});
    Frame();
    input.FingerCancel(7, {2, 2});
    EXPECT_EQ(Frame(), "0 Canceled (2,2) | up");
    EXPECT_EQ(Frame(), "");
}

TEST_F(InputTest, NewTouchesTakeTheLowestFreeIdsAcrossGaps) {
    // Fingers 10 to 13 get ids 0 to 3. Lifting 10 and 12 frees 0 and 2, so the three newcomers get
    // 0, 2 and then 4, while the list keeps touch-down order.
    for (std::int64_t finger = 10; finger < 14; ++finger) {
        input.FingerDown(finger, {1, 1});
    }
    Frame();
    input.FingerUp(10, {1, 1});
    input.FingerUp(12, {1, 1});
    Frame();
    for (std::int64_t finger = 20; finger < 23; ++finger) {
        input.FingerDown(finger, {2, 2});
    }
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
    // Id 0 is free again and goes to finger 300, which is listed last because it came last. Finger
    // 200 has been down longer, yet the pointer follows 300.
    EXPECT_EQ(Frame(), "1 Stationary (2,2); 0 Began (3,3) | down");
    EXPECT_EQ(Input::MousePosition(), (Vector3{3, 3, 0}));
    input.FingerMove(200, {5, 5});
    input.FingerMove(300, {4, 4});
    EXPECT_EQ(Frame(), "1 Moved (5,5); 0 Moved (4,4) | held");
    EXPECT_EQ(Input::MousePosition(), (Vector3{4, 4, 0}));
    EXPECT_THROW(Input::GetTouch(2), std::out_of_range);
}

TEST_F(InputTest, SecondFingerNeverPressesThePointer) {
    input.FingerDown(1, {1, 1});
    Frame();
    // Finger 1 owns the pointer, so finger 2 changes neither button nor position. Even after
    // finger 1 lifts, finger 2 stays a touch without a pointer, hence no button suffix in the last
    // frame.
    input.FingerDown(2, {2, 2});
    EXPECT_EQ(Frame(), "0 Stationary (1,1); 1 Began (2,2) | held");
    input.FingerUp(1, {1, 1});
    EXPECT_EQ(Frame(), "0 Ended (1,1); 1 Stationary (2,2) | up");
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

    // Finger 1 plays its four events one per frame: Began (1,1), Ended (2,2), Began (3,3), Ended
    // (4,4). Finger 2's press and move merge into a single Began at (60,50), since a move needs no
    // frame of its own after a press.
    input.FingerDown(1, {1, 1});
    input.FingerUp(1, {2, 2});
    input.FingerDown(2, {50, 50});
    input.FingerDown(1, {3, 3});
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
    // This motion must not overtake the queued release; applied at once, it could make the click
    // start or end at x 120 instead of 100.
    sdl.HandleEvent(MouseMotion(120, 100));
    EXPECT_EQ(Frame(), "0 Began (100,1819) | down");
    EXPECT_EQ(Frame(), "0 Ended (100,1819) | up");
    // The hover that followed the release comes after it.
    EXPECT_EQ(Frame(), "");
    EXPECT_EQ(Input::MousePosition(), (Vector3{120, 1819, 0}));
}

// SDL reports a mouse press also as a finger (touch id SDL_MOUSE_TOUCHID) and a finger also
// as a mouse (which == SDL_TOUCH_MOUSEID); each press must be one touch and one click.
TEST_F(InputTest, PressReportedAsMouseAndFingerCountsOnce) {
    // The expected y shows which of the two reports was used. Row 960 as a mouse pixel gives 1920
    // - 1 - 960 = 959, while the finger at 0.5 would give 960, so here the mouse counts.
    sdl.HandleEvent(MouseButton(true, 540, 960));
    sdl.HandleEvent(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    EXPECT_EQ(Frame(), "0 Began (540,959) | down");
    sdl.HandleEvent(MouseMotion(550, 960));
    sdl.HandleEvent(Finger(SDL_FINGERMOTION, 0, 0.51f, 0.5f, SDL_MOUSE_TOUCHID));
    sdl.HandleEvent(MouseButton(false, 550, 960));
    sdl.HandleEvent(Finger(SDL_FINGERUP, 0, 0.51f, 0.5f, SDL_MOUSE_TOUCHID));
    EXPECT_EQ(Frame(), "0 Ended (550,959) | up");
    EXPECT_EQ(Frame(), "");

    // The other way round the finger counts: (1 - 0.25) * 1920 = 1440, whereas the mouse at row
    // 480 would give 1439.
    sdl.HandleEvent(Finger(SDL_FINGERDOWN, 5, 0.25f, 0.25f));
    sdl.HandleEvent(MouseMotion(270, 480, SDL_TOUCH_MOUSEID));
    sdl.HandleEvent(MouseButton(true, 270, 480, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(Frame(), "0 Began (270,1440) | down");
    sdl.HandleEvent(Finger(SDL_FINGERUP, 5, 0.25f, 0.25f));
    sdl.HandleEvent(MouseButton(false, 270, 480, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(Frame(), "0 Ended (270,1440) | up");
    EXPECT_EQ(Frame(), "");
}

TEST_F(InputTest, SdlCoordinatesAreFlippedToBottomLeftOrigin) {
    // Pixels run from 0 to size - 1, so the flip is height - 1 - y. Normalised positions run from
    // edge to edge, so theirs is (1 - y) * height, and the top maps to 1920, not 1919.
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
    // At 400x800, x = 0.25 * 400 = 100 and y = (1 - 0.75) * 800 = 200. The mouse at row 30 below
    // gives 800 - 1 - 30 = 769.
    sdl.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.25f, 0.75f));
    EXPECT_EQ(Frame(), "0 Began (100,200) | down");
    sdl.HandleEvent(Finger(SDL_FINGERUP, 1, 0.25f, 0.75f));
    Frame();
    sdl.HandleEvent(MouseMotion(10, 30));
    Frame();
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
    // Wheel events of one frame add up, and a flipped one counts with both signs reversed: x is 0
    // - 2.0 = -2.0, y is 1.5 - 0.5 = 1.0.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    wheel.wheel.preciseX = 2.0f;
    wheel.wheel.preciseY = 0.5f;
    sdl.HandleEvent(wheel);
    Frame();
    EXPECT_EQ(Input::MouseScrollDelta(), (Vector2{-2.0f, 1.0f}));
    Frame();
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2{});
}

TEST_F(InputTest, KeysAndTrackpadPinchAreReportedForTheirFrameOnly) {
    // A nonzero `repeat` marks the key-down events sent while a key stays held; those must not
    // count as new presses.
    const auto key = [](SDL_Keycode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.repeat = repeat;
        return e;
    };
    // dDist is the change in finger distance for one event, so the steps of a frame are summed:
    // 0.1 + 0.05 = 0.15.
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
    // Each case runs two frames: the first must show the input, the second must be empty again, so
    // nothing carries over into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const SDL_Event& e : c.events) {
            EXPECT_TRUE(sdl.HandleEvent(e));
        }
        Frame();
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), c.escape);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Back), c.back);
        EXPECT_EQ(Input::BackPressed(), c.escape || c.back);
        EXPECT_NEAR(Input::MagnifyDelta(), c.magnify, 1e-6f);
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
    EXPECT_TRUE(Input::BackPressed());
}

TEST_F(InputTest, PointerOverUiAsksTheHitTestAtThePointer) {
    input.PointerMove({30, 40});
    Frame();
    EXPECT_FALSE(Input::IsPointerOverUI());
    std::vector<Vector2> asked;
    // The callback is consulted when IsPointerOverUI() is called, so it takes effect without
    // another frame. `asked` shows one call per query, with the pointer position at that time: y
    // 40 passes the limit of 35, y 10 does not.
    input.SetUiHitTest([&](Vector2 p) {
        asked.push_back(p);
        return p.y > 35;
    });
    EXPECT_TRUE(Input::IsPointerOverUI());
    input.FingerDown(1, {30, 10});
    Frame();
    EXPECT_FALSE(Input::IsPointerOverUI());
    EXPECT_EQ(asked, (std::vector<Vector2>{{30, 40}, {30, 10}}));
}

// A panel opening mid-drag: the drag must neither continue behind it nor end on it.
TEST_F(InputTest, ResetReleasesEverythingAndIgnoresFingersStillDown) {
    input.FingerDown(1, {10, 10});
    input.PointerDown({500, 500});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2u);
    Input::ResetInputAxes();
    EXPECT_EQ(Describe(), "");  // at once, for the rest of this frame

    // Finger 1 is still down, but the reset dropped its press, so its moves are ignored until it
    // lifts.
    input.FingerMove(1, {20, 20});
    input.FingerDown(2, {70, 70});  // a new press during the blank frame waits for the next
    EXPECT_EQ(Frame(), "");
    EXPECT_EQ(Frame(), "0 Began (70,70) | down");

    input.FingerMove(1, {30, 30});
    input.PointerMove({510, 500});
    // These lifts produce no Ended, as the touches vanished at the reset, but they are what makes
    // the finger and the mouse count again below.
    input.FingerUp(1, {30, 30});
    input.PointerUp({510, 500});
    EXPECT_EQ(Frame(), "0 Stationary (70,70) | held");
    input.FingerUp(2, {70, 70});
    Frame();

    // Once lifted, the old finger and the mouse press afresh.
    input.FingerDown(1, {5, 5});
    input.PointerDown({600, 600});
    EXPECT_EQ(Frame(), "0 Began (5,5); 1 Began (600,600) | down");
}

// With no Input alive, the queries answer as if nothing were pressed, and index 0 is already out
// of range. The closing reset has no assertion: returning normally is the check.
TEST(InputWithoutInstance, ReportsNothing) {
    ASSERT_EQ(Input::Current(), nullptr);
    EXPECT_EQ(Input::TouchCount(), 0u);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector3{});
    EXPECT_FALSE(Input::IsPointerOverUI());
    Input::ResetInputAxes();
}

// --- Scripts --------------------------------------------------------------------------------

InputScript ParseOrFail(const std::string& json) {
    std::string error;
    std::optional<InputScript> script = InputScript::Parse(json, &error);
    EXPECT_TRUE(script) << error;
    return script ? *script : InputScript{};
}

TEST(InputScriptParse, ErrorsNameTheActionAndField) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Messages are compared in full, with actions counted from 0. The type appears in brackets
    // only once it is known, so a missing or unknown one gives "action 0, field ...". In the
    // "duraton" case `duration` is missing too, but the unknown field is the one reported, which
    // points at the typo.
    const std::vector<Case> cases{
        {R"([])", "expected an object with an \"actions\" list"},
        {R"({"actions": [], "speed": 2})", "\"speed\" is not a field of an input script"},
        {R"({"actions": [{"type": "tap", "time": 0, "at": [1, 2]}, 5]})",
         "action 1: must be an object"},
        {R"({"actions": [{"time": 1, "at": [1, 2]}]})", "action 0, field \"type\": is missing"},
        {R"({"actions": [{"type": "swipe", "time": 1}]})",
         "action 0, field \"type\": unknown action \"swipe\" (tap, drag, pinch, down, move, up or "
         "key)"},
        {R"({"actions": [{"type": "tap", "at": [1, 2]}]})",
         "action 0 (tap), field \"time\": is missing"},
        {R"({"actions": [{"type": "key", "time": 1, "key": "Enter"}]})",
         "action 0 (key), field \"key\": must be \"Escape\" or \"Back\""},
        {R"({"actions": [{"type": "tap", "time": -1, "at": [1, 2]}]})",
         "action 0 (tap), field \"time\": must not be negative"},
        {R"({"actions": [{"type": "tap", "time": "soon", "at": [1, 2]}]})",
         "action 0 (tap), field \"time\": must be a number"},
        {R"({"actions": [{"type": "pinch", "time": 0, "center": [1, 2], "fromDistance": 10,
                          "toDistance": 5, "duration": 1, "angle": 1e300}]})",
         "action 0 (pinch), field \"angle\": must be between -1e9 and 1e9"},
        {R"({"actions": [{"type": "tap", "time": 0, "at": [1]}]})",
         "action 0 (tap), field \"at\": must be [x, y] in screen pixels or {\"object\": "
         "\"name\"}"},
        {R"({"actions": [{"type": "tap", "time": 0, "at": {"object": ""}}]})",
         "action 0 (tap), field \"at\": must be [x, y] in screen pixels or {\"object\": "
         "\"name\"}"},
        {R"({"actions": [{"type": "tap", "time": 0, "at": [1, 2]},
                         {"type": "drag", "time": 0, "from": [1, 2], "to": [3, 4],
                          "duraton": 1}]})",
         "action 1 (drag), field \"duraton\": is not a field of drag"},
        {R"({"actions": [{"type": "drag", "time": 0, "from": [1, 2], "to": [3, 4]}]})",
         "action 0 (drag), field \"duration\": is missing"},
        {R"({"actions": [{"type": "pinch", "time": 0, "center": [1, 2], "fromDistance": 10,
                          "toDistance": -5, "duration": 1}]})",
         "action 0 (pinch), field \"toDistance\": must not be negative"},
        {R"({"actions": [{"type": "down", "time": 0, "at": [1, 2], "finger": 1.5}]})",
         "action 0 (down), field \"finger\": must be a whole number from 0 to 1000"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.json, &error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }

    std::string error;
    EXPECT_FALSE(InputScript::Parse(R"({"actions": [)", &error));
    // rfind with position 0 matches only at the start, making this a prefix test; the rest of the
    // message is left open.
    EXPECT_EQ(error.rfind("not valid JSON: ", 0), 0u) << error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/script.json", &error));
    EXPECT_NE(error.find("/nonexistent/script.json"), std::string::npos) << error;
}

TEST(InputScriptParse, ReadsEveryActionType) {
    const InputScript script = ParseOrFail(R"({"actions": [
        {"type": "tap", "time": 0.5, "at": {"object": "Bell"}},
        {"type": "drag", "time": 1, "from": [1, 2], "to": [3, 4], "duration": 0.25},
        {"type": "pinch", "time": 2, "center": [5, 6], "fromDistance": 10, "toDistance": 20,
         "duration": 1, "angle": 90},
        {"type": "up", "time": 3, "at": [7, 8], "finger": 2},
        {"type": "key", "time": 4, "key": "Back"}
    ]})");
    const auto& a = script.Actions();
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a[4].type, InputScript::ActionType::Key);
    EXPECT_EQ(a[4].key, Engine::KeyCode::Back);
    EXPECT_EQ(a[0].type, InputScript::ActionType::Tap);
    // A tap has a single point, stored in `from`; a named target fills `object`, where a pixel
    // target fills `position`.
    EXPECT_EQ(a[0].from.object, "Bell");
    EXPECT_EQ(a[0].duration, 0.0);
    EXPECT_EQ(a[1].to.position, (Vector2{3, 4}));
    EXPECT_EQ(a[1].duration, 0.25);
    EXPECT_EQ(a[2].toDistance, 20.0f);
    EXPECT_EQ(a[2].angle, 90.0f);
    EXPECT_EQ(a[3].type, InputScript::ActionType::Up);
    EXPECT_EQ(a[3].finger, 2);
    EXPECT_EQ(a[3].index, 3u);
}

// Steps of 1/8 s keep the clock exact, so each action's frames are known in advance.
constexpr double kStep = 0.125;

// Frame n is at n / 8 s, so an action due at t starts in frame 8 * t: the tap at 0.25 in frame 2,
// the key at 4.5 in frame 36. A tap without hold lifts one frame after its press.
TEST_F(InputTest, ScriptReplaysTapsDragAndPinchFrameByFrame) {
    // Deliberately out of time order: the tap at 0.25 is listed after the drag.
    InputScriptPlayer player(input, ParseOrFail(R"({"actions": [
        {"type": "drag", "time": 0.5, "from": [0, 0], "to": [400, 800], "duration": 0.5},
        {"type": "tap", "time": 0.25, "at": [100, 200]},
        {"type": "tap", "time": 1.25, "at": [10, 20], "hold": 0.25},
        {"type": "pinch", "time": 2, "center": [540, 960], "fromDistance": 200,
         "toDistance": 600, "duration": 0.25},
        {"type": "pinch", "time": 3, "center": [0, 0], "fromDistance": 100,
         "toDistance": 50, "duration": 0.125, "angle": 90},
        {"type": "down", "time": 4, "at": [1, 1], "finger": 3},
        {"type": "move", "time": 4.125, "at": [2, 3], "finger": 3},
        {"type": "up", "time": 4.25, "at": [2, 3], "finger": 3},
        {"type": "key", "time": 4.5, "key": "Escape"}
    ]})"));

    std::map<int, std::string> seen;
    std::vector<int> backFrames;
    for (int frame = 1; frame <= 40; ++frame) {
        seen[frame] = Frame(kStep);
        if (Input::BackPressed()) {
            backFrames.push_back(frame);
        }
        // Deltas describe the current frame only, so this is checked inside the loop. The drag
        // covers (400,800) in 0.5 s, four frames, so each moves (100,200).
        if (frame == 5) {
            EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{100, 200}));
        }
    }
    // Only the frames listed here are compared. A pinch puts its fingers half the distance either
    // side of the centre: around x 540, distance 200 gives 440 and 640, and 400 halfway gives 340
    // and 740. At 90 degrees the offset goes into y, so distance 100 gives -50 and 50.
    const std::map<int, std::string> expected{
        {1, ""},
        {2, "0 Began (100,200) | down"},  // tap at 0.25
        {3, "0 Ended (100,200) | up"},
        {4, "0 Began (0,0) | down"},  // drag at 0.5, over 0.5 s
        {5, "0 Moved (100,200) | held"},
        {6, "0 Moved (200,400) | held"},
        {7, "0 Moved (300,600) | held"},
        {8, "0 Ended (400,800) | up"},
        {9, ""},
        {10, "0 Began (10,20) | down"},  // held tap at 1.25 for 0.25 s
        {11, "0 Stationary (10,20) | held"},
        {12, "0 Ended (10,20) | up"},
        {16, "0 Began (440,960); 1 Began (640,960) | down"},  // pinch at 2
        {17, "0 Moved (340,960); 1 Moved (740,960) | held"},
        {18, "0 Ended (240,960); 1 Ended (840,960) | up"},
        {19, ""},
        {24, "0 Began (0,-50); 1 Began (0,50) | down"},  // vertical pinch at 3
        {25, "0 Ended (0,-25); 1 Ended (0,25) | up"},
        {32, "0 Began (1,1) | down"},  // raw touches at 4
        {33, "0 Moved (2,3) | held"},
        {34, "0 Ended (2,3) | up"},
        {35, ""},
    };
    for (const auto& [frame, text] : expected) {
        EXPECT_EQ(seen[frame], text) << "frame " << frame;
    }
    EXPECT_EQ(backFrames, std::vector<int>{36});  // the key at 4.5, for its frame only
    EXPECT_TRUE(player.Finished());
}

TEST_F(InputTest, ScriptResolvesNamesWhenDueAndSkipsUnknownOnes) {
    std::vector<std::string> asked;
    Vector2 bell{300, 400};
    InputScriptPlayer player(input, ParseOrFail(R"({"actions": [
            {"type": "tap", "time": 0.25, "at": {"object": "Ghost"}},
            {"type": "tap", "time": 0.5, "at": {"object": "Bell"}},
            {"type": "drag", "time": 1, "from": [0, 0], "to": {"object": "Ghost"},
             "duration": 1}
        ]})"),
                             [&](const std::string& name) -> std::optional<Vector2> {
                                 asked.push_back(name);
                                 if (name == "Bell") {
                                     return bell;
                                 }
                                 return std::nullopt;
                             });
    LogCapture log;

    Frame(kStep);
    EXPECT_TRUE(asked.empty());
    bell = {310, 420};  // the bell moved before its tap was due
    // Frame 2 is at 0.25 s: Ghost is looked up now, has no position, and its tap is dropped with
    // one logged error.
    EXPECT_EQ(Frame(kStep), "");
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Input script: action 0 (tap): object \"Ghost\" has no "
                                        "screen position; action skipped"}));
    Frame(kStep);
    // Frame 4, at 0.5 s: the tap lands on the moved position because the name is looked up when
    // the action starts.
    EXPECT_EQ(Frame(kStep), "0 Began (310,420) | down");
    EXPECT_EQ(asked, (std::vector<std::string>{"Ghost", "Bell"}));
    EXPECT_EQ(Frame(kStep), "0 Ended (310,420) | up");

    // These frames run from 0.75 to 1.125 s and cross the drag's start at 1. Its `from` is valid,
    // yet the unresolved `to` drops the whole drag before a press, so no finger is left down.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Frame(kStep), "");
    }
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Input script: action 2 (drag): object \"Ghost\" "
                             "has no screen position; action skipped"));
    EXPECT_TRUE(player.Finished());
}

TEST_F(InputTest, ScriptWithoutResolverSkipsNamedPoints) {
    LogCapture log;
    InputScriptPlayer player(
        input,
        ParseOrFail(R"({"actions": [{"type": "tap", "time": 0, "at": {"object": "Bell"}}]})"));
    EXPECT_EQ(Frame(kStep), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Input script: action 0 (tap): object \"Bell\" has "
                             "no screen position; action skipped"));
}

TEST_F(InputTest, ActionsAddedDuringARunPlayInTheSameQueue) {
    InputScriptPlayer player(input, ParseOrFail(R"({"actions": [
        {"type": "drag", "time": 0.25, "from": [0, 0], "to": [0, 300], "duration": 0.375}
    ]})"));
    EXPECT_EQ(Frame(kStep), "");

    InputScript::Action late;  // due already: starts in the next frame
    late.type = InputScript::ActionType::Tap;
    late.time = 0.0;
    late.from.position = {50, 60};
    player.Add(late);
    InputScript::Action later = late;  // while the drag runs, with a finger of its own
    later.time = 0.375;
    later.from.position = {70, 80};
    player.Add(later);

    // Order follows due time: the late tap (0.0) starts before the drag (0.25), taking id 0 and
    // the pointer. A frame later the ending tap still occupies id 0, so the second tap gets 2.
    EXPECT_EQ(Frame(kStep), "0 Began (50,60); 1 Began (0,0) | down");
    EXPECT_EQ(Frame(kStep), "0 Ended (50,60); 1 Moved (0,100); 2 Began (70,80) | up");
    // The tap that owned the pointer is gone, so no button suffix follows. The drag moves 300 / 3
    // = 100 a frame and ends at 0.25 + 0.375 = 0.625 s, frame 5.
    EXPECT_EQ(Frame(kStep), "1 Moved (0,200); 2 Ended (70,80)");
    EXPECT_FALSE(player.Finished());
    EXPECT_EQ(Frame(kStep), "1 Ended (0,300)");
    EXPECT_TRUE(player.Finished());

    player.Add(late);  // an emptied queue takes actions again
    EXPECT_FALSE(player.Finished());
    EXPECT_EQ(Frame(kStep), "0 Began (50,60) | down");
}

TEST_F(InputTest, DestroyedPlayerFeedsNoMore) {
    {
        InputScriptPlayer player(input, ParseOrFail(R"({"actions": [
            {"type": "drag", "time": 0, "from": [0, 0], "to": [100, 0], "duration": 1}
        ]})"));
        EXPECT_EQ(Frame(kStep), "0 Began (0,0) | down");
        EXPECT_FALSE(player.Finished());
    }
    // Destroying the player does not lift the drag's finger: it stays down where it was, still
    // holding the pointer. Stationary rather than Moved shows that no more events arrive.
    EXPECT_EQ(Frame(kStep), "0 Stationary (0,0) | held");
}

}  // namespace
}  // namespace Engine
