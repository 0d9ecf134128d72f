/*
 * Checks how an input script is read from JSON and how a player turns its actions into touches and
 * key presses. ParseOrFail supplies the script for an InputScriptPlayer bound to the fixture's
 * Input; after that the tests just call Frame(kStep), which runs the Runtime one step and
 * describes the touches seen in it. Frame n ends n steps into the run, so an action due at time t
 * starts in frame t / 0.125, and one due at 0 in frame 1. Points given by name go through a
 * resolver, and a player feeds its actions only while it is alive.
 */
#include <gtest/gtest.h>

#include "tests/engine/InputFixture.h"

namespace Engine::InputTests {
namespace {

// --- Scripts --------------------------------------------------------------------------------

InputScript ParseOrFail(const std::string& json) {
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    // On failure the test goes on with an empty script.
    std::string error;
    std::optional<InputScript> script = InputScript::Parse(json, &error);
    EXPECT_TRUE(script) << error;
    return script ? *script : InputScript{};
}

// Messages are compared whole, so any change of wording in the parser has to be made here as well.
// Actions are numbered from 0: the bare 5 in second place is "action 1".
TEST(InputScriptParse, ErrorsNameTheActionAndField) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Where a text has two mistakes, the expected message fixes which is reported. The drag with
    // "duraton" also lacks "duration", yet the unknown field is the one named, which points the
    // writer at the typing error.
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

    // Only the start is compared, as the remainder is the JSON parser's own text. For a file that
    // cannot be opened, the message has to contain its path.
    std::string error;
    EXPECT_FALSE(InputScript::Parse(R"({"actions": [)", &error));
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
    // ASSERT on the size guards the indexing below.
    const auto& a = script.Actions();
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a[4].type, InputScript::ActionType::Key);
    EXPECT_EQ(a[4].key, Engine::KeyCode::Back);
    EXPECT_EQ(a[0].type, InputScript::ActionType::Tap);
    // A tap has a single point, its "at", and it is stored in from; a drag fills from and to.
    EXPECT_EQ(a[0].from.object, "Bell");
    // No "hold" was given, so the tap's duration is zero.
    EXPECT_EQ(a[0].duration, 0.0);
    EXPECT_EQ(a[1].to.position, (Vector2{3, 4}));
    EXPECT_EQ(a[1].duration, 0.25);
    EXPECT_EQ(a[2].toDistance, 20.0f);
    EXPECT_EQ(a[2].angle, 90.0f);
    EXPECT_EQ(a[3].type, InputScript::ActionType::Up);
    EXPECT_EQ(a[3].finger, 2);
    // The index is the action's place in the JSON list, which is what error messages call it by.
    EXPECT_EQ(a[3].index, 3u);
}

// Steps of 1/8 s keep the clock exact, so each action's frames are known in advance.
constexpr double kStep = 0.125;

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

    // Forty frames cover 5 s, past the last action at 4.5 s. Every frame is kept as text, but only
    // those listed in expected are compared.
    std::map<int, std::string> seen;
    std::vector<int> backFrames;
    for (int frame = 1; frame <= 40; ++frame) {
        seen[frame] = Frame(kStep);
        if (Input::BackPressed()) {
            backFrames.push_back(frame);
        }
        if (frame == 5) {
            // The drag covers (400,800) in 0.5 s, which is four steps, so each frame moves the
            // finger by a quarter: (100,200).
            EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{100, 200}));
        }
    }
    // A tap without "hold" still takes two frames, Began and then Ended. Pinch fingers sit half
    // the distance either side of the centre: 200 around x = 540 gives 440 and 640, and halfway to
    // 600 the distance is 400, giving 340 and 740. At angle 90 the same offsets run along y, with
    // finger 0 on the negative side.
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
    // 4.5 / 0.125 = 36.
    EXPECT_EQ(backFrames, std::vector<int>{36});  // the key at 4.5, for its frame only
    EXPECT_TRUE(player.Finished());
}

// A name is looked up when its action is due, not when the script is parsed or the player built,
// so a tap follows an object that has moved. An action whose point cannot be found is logged as an
// error and dropped, and the ones after it still play.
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
                                 // Records each lookup, so the test can tell when and how often
                                 // the player asks.
                                 asked.push_back(name);
                                 if (name == "Bell") {
                                     return bell;
                                 }
                                 return std::nullopt;
                             });
    LogCapture log;

    Frame(kStep);
    // Frame 1 is at 0.125 s, before either tap is due.
    EXPECT_TRUE(asked.empty());
    bell = {310, 420};  // the bell moved before its tap was due
    EXPECT_EQ(Frame(kStep), "");
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Input script: action 0 (tap): object \"Ghost\" has no "
                                        "screen position; action skipped"}));
    Frame(kStep);
    EXPECT_EQ(Frame(kStep), "0 Began (310,420) | down");
    // Ghost was asked for once, so a failed lookup is not tried again in later frames.
    EXPECT_EQ(asked, (std::vector<std::string>{"Ghost", "Bell"}));
    EXPECT_EQ(Frame(kStep), "0 Ended (310,420) | up");

    // Frames 6 to 9; the drag is due in frame 8. Its start is a plain position, yet no touch
    // begins, because the unknown end point drops the whole action.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Frame(kStep), "");
    }
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Input script: action 2 (drag): object \"Ghost\" "
                             "has no screen position; action skipped"));
    EXPECT_TRUE(player.Finished());
}

// The resolver is optional; without one a named point is treated like a name that was not found,
// with the same message.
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

// Actions may be added while others run. Each running action holds its own finger number, and a
// number is free again once its touch is over.
TEST_F(InputTest, ActionsAddedDuringARunPlayInTheSameQueue) {
    InputScriptPlayer player(input, ParseOrFail(R"({"actions": [
        {"type": "drag", "time": 0.25, "from": [0, 0], "to": [0, 300], "duration": 0.375}
    ]})"));
    EXPECT_EQ(Frame(kStep), "");

    InputScript::Action late;  // due already: starts in the next frame
    late.type = InputScript::ActionType::Tap;
    late.time = 0.0;
    late.from.position = {50, 60};
    // Its time of 0 is past, so it starts in frame 2 together with the drag. It is the earlier of
    // the two and takes finger 0, leaving 1 for the drag.
    player.Add(late);
    InputScript::Action later = late;  // while the drag runs, with a finger of its own
    // 0.375 s is frame 3, where finger 0 is still reporting Ended and finger 1 is dragging, so
    // this tap gets finger 2.
    later.time = 0.375;
    later.from.position = {70, 80};
    player.Add(later);

    EXPECT_EQ(Frame(kStep), "0 Began (50,60); 1 Began (0,0) | down");
    EXPECT_EQ(Frame(kStep), "0 Ended (50,60); 1 Moved (0,100); 2 Began (70,80) | up");
    // No button text here: finger 0 was the primary pointer, and once it is up the fingers still
    // down do not take over its role.
    EXPECT_EQ(Frame(kStep), "1 Moved (0,200); 2 Ended (70,80)");
    EXPECT_FALSE(player.Finished());
    // The drag began in frame 2 and lasts 0.375 s, three steps of 100 each, so it ends in frame 5.
    EXPECT_EQ(Frame(kStep), "1 Ended (0,300)");
    EXPECT_TRUE(player.Finished());

    // With nothing left running, the added tap is given finger 0 again.
    player.Add(late);  // an emptied queue takes actions again
    EXPECT_FALSE(player.Finished());
    EXPECT_EQ(Frame(kStep), "0 Began (50,60) | down");
}

// The player goes out of scope in the middle of a drag while the Input lives on. No Ended is sent
// for the finger, so it stays down where it was last put, and game code sees it held.
TEST_F(InputTest, DestroyedPlayerFeedsNoMore) {
    {
        InputScriptPlayer player(input, ParseOrFail(R"({"actions": [
            {"type": "drag", "time": 0, "from": [0, 0], "to": [100, 0], "duration": 1}
        ]})"));
        EXPECT_EQ(Frame(kStep), "0 Began (0,0) | down");
        EXPECT_FALSE(player.Finished());
    }
    EXPECT_EQ(Frame(kStep), "0 Stationary (0,0) | held");
}

}  // namespace
}  // namespace Engine::InputTests
