/*
 * Checks that recorded input can stand in for the sources that made it, and that its text form
 * loses nothing. PlaySession drives a Runtime through a fixed run of frames while events reach the
 * Input both between frames and from a feeder, and FrameState turns each frame into a string, so
 * two runs compare as lists. The recorder tags an event with an update number, and the replay
 * queues it again when that update comes. The other tests need no Runtime: they take an
 * InputRecording to text and back, and give Parse texts it must refuse.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"
#include "engine/Input/InputRecording.h"

namespace Engine {
namespace {

using Kind = Input::RawEvent::Kind;

// What game code reads from an Input in one frame.
std::string FrameState() {
    // The accessors are static and take no Input, so callers keep just one Input alive while they
    // collect frames.
    std::string state;
    for (std::size_t i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        state += std::to_string(touch.fingerId) + "@" + std::to_string(touch.position.x) + "," +
                 std::to_string(touch.position.y) + ":" +
                 std::to_string(static_cast<int>(touch.phase)) + " ";
    }
    state += "pointer " + std::to_string(Input::GetMouseButton(0)) + " scroll " +
             std::to_string(Input::MouseScrollDelta().y) + " magnify " +
             std::to_string(Input::MagnifyDelta()) + " back " +
             std::to_string(Input::BackPressed());
    return state;
}

// A session of sources: some events queued between frames (as a window's pump does), some by
// a feeder inside the frame (as a script does), a tap down and up within one frame, a pinch,
// the wheel, the trackpad and the back key.
void PlaySession(Input& input, Runtime& runtime, std::vector<std::string>& frames) {
    // UpdatesStarted() counts from 0 here: it gives 3 during the pass with frame == 3, which is
    // the fourth frame.
    input.SetFeeder([&](double) {
        if (input.UpdatesStarted() == 3) {
            input.FingerDown(7, {100, 200});
            input.FingerDown(8, {300, 200});
        }
        if (input.UpdatesStarted() == 5) {
            input.FingerMove(7, {80, 200});
            input.FingerUp(8, {320, 200});
            input.Magnify(0.25f);
        }
    });
    // The last events go in before frame 6; frames 7 and 8 show that one-frame values such as
    // scroll and back are gone again.
    for (int frame = 0; frame < 9; ++frame) {
        if (frame == 1) {
            input.PointerDown({10.5f, 20.25f});
            input.PointerUp({10.5f, 20.25f});  // within one frame: its Ended waits a frame
        }
        if (frame == 6) {
            input.FingerUp(7, {80, 210});
            input.Scroll({0, -2});
            input.KeyDown(KeyCode::Back);
        }
        runtime.RunFrame(1.0 / 60);
        frames.push_back(FrameState());
    }
    // Drops the callback, which captures by reference, before this function returns.
    input.SetFeeder({});
}

TEST(InputRecording, RecordedEventsFedBackToTheirUpdatesGiveTheSameFrames) {
    std::vector<std::string> recorded;
    std::vector<InputRecording::Entry> entries;
    {
        // This Runtime and Input end with the block, so the replay starts from fresh ones.
        Runtime runtime;
        Input input(runtime);
        input.SetRecorder([&](const Input::RawEvent& event, std::uint64_t update) {
            entries.push_back({update, false, false, event});
        });
        PlaySession(input, runtime, recorded);
    }
    // Two pointer events, two finger downs, three events at update 5 and three before frame 6 make
    // 10. It is an ASSERT because entries are indexed right after it.
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_EQ(entries[0].update, 1u) << "queued before the second frame, read by it";
    EXPECT_EQ(entries[2].update, 3u) << "queued by the feeder of the fourth frame";

    Runtime runtime;
    Input input(runtime);
    std::size_t next = 0;
    input.SetFeeder([&](double) {
        // Entries are in update order, so the loop stops at the first one that lies ahead: in the
        // second frame UpdatesStarted() is 1, entries 0 and 1 go out, and entry 2 waits for 3.
        // Events first queued between frames come through the feeder too.
        while (next < entries.size() && entries[next].update <= input.UpdatesStarted()) {
            input.Queue(entries[next++].event);
        }
    });
    std::vector<std::string> replayed;
    for (std::size_t frame = 0; frame < recorded.size(); ++frame) {
        runtime.RunFrame(1.0 / 60);
        replayed.push_back(FrameState());
    }
    EXPECT_EQ(replayed, recorded);
}

TEST(InputRecording, ATextReadsBackAsTheSameRecording) {
    InputRecording recording;
    // The largest 64-bit value; a double cannot hold it exactly, so a seed read as one would come
    // back changed.
    recording.seed = 18446744073709551615ull;
    recording.width = 540;
    recording.height = 960;
    recording.dpi = 420.5;
    recording.scene = 1;
    recording.record = "{\n  \"Money\": 60\n}";
    for (const char* reading : {"2027-01-04T20:00:00.0000000Z", "2027-01-04T20:00:00.0000000Z",
                                "2027-01-04T21:00:00.5000000+01:00", ""}) {
        recording.AddClockReading(*reading ? std::optional<std::string>(reading) : std::nullopt);
    }
    EXPECT_EQ(recording.clock.size(), 3u) << "equal readings in a row are one run";
    // Only neighbours merge: 1/60 three times, 0.1 once and 1/60 once stay three runs, and
    // FrameCount() adds up 3 + 1 + 1 = 5.
    for (const double step : {1.0 / 60, 1.0 / 60, 1.0 / 60, 0.1, 1.0 / 60}) {
        recording.AddStep(step);
    }
    EXPECT_EQ(recording.steps.size(), 3u) << "equal steps in a row are one run";
    EXPECT_EQ(recording.FrameCount(), 5u);
    // 0.1f, 1e-7f and -0.3f have no exact binary form, so the comparison holds only if the text
    // carries enough digits to give back the same float.
    recording.entries = {
        {0, false, false, {Kind::FingerDown, -3, {0.1f, 1e-7f}}},
        {0, false, false, {Kind::PointerMove, 0, {1079.5f, 0.0f}}},
        {2, true, true, {}},
        {4, false, false, {Kind::Magnify, 0, {-0.3f, 0.0f}}},
        {4, false, false, {Kind::KeyDown, 0, {}, KeyCode::Back}},
        {5, true, false, {}},
        {5, false, false, {Kind::Scroll, 0, {0.0f, -1.0f}}},
    };
    recording.sections = {"clock", "player"};
    recording.checks = {{3, 0.05, {0x0123456789abcdefull, 0xffffffffffffffffull}},
                        {5, 1.0 / 3, {0, 42}}};

    std::string error;
    const std::optional<InputRecording> read = InputRecording::Parse(recording.ToText(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, recording);
    EXPECT_EQ(read->ToText(), recording.ToText());
}

TEST(InputRecording, TextsThatAreNoRecordingAreRefusedWithTheReason) {
    // Cut off after the sections; a case appends the rest, so its own part is what is wrong. With
    // one section listed, a check with two checksums has one too many.
    const std::string head = R"({"format": "hotel-recording", "version": 1, "seed": 1,
        "size": [540, 960], "dpi": 0, "scene": 0, "record": null, "steps": [[0.0166, 2]],
        "sections": ["clock"], )";
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"{", "not valid JSON"},
        {R"({"format": "something else", "version": 1})", "not a recording"},
        {R"({"format": "hotel-recording", "version": 2})", "another version"},
        {head + R"("entries": [[0, "fingerDown", 1.5, 2]], "checks": []})", "finger"},
        {head + R"("entries": [[0, "wave", 1, 2]], "checks": []})", "unknown entry kind 'wave'"},
        {head + R"("entries": [[0, "key", "Enter"]], "checks": []})", "Escape or Back"},
        {head + R"("entries": [[0, "scroll", 1]], "checks": []})", "members"},
        {head + R"("entries": [[-1, "scroll", 1, 2]], "checks": []})", "update"},
        {head + R"("entries": [[0, "pointerUp", 1e300, 2]], "checks": []})", "out of range"},
        {head + R"("entries": [], "checks": [[1, 0.1, ["12", "34"]]]})", "one checksum per"},
        {head + R"("entries": [], "checks": [[1, 0.1, ["123"]]]})", "16 hexadecimal"},
        {head + R"("entries": []})", "checks"},
        {head + R"("clock": [["tomorrow", 1]], "entries": [], "checks": []})", "a time like"},
        {head + R"("clock": [[null]], "entries": [], "checks": []})", "a time like"},
        {head + R"("clock": [[null, -2]], "entries": [], "checks": []})", "readings"},
    };
    // The message need only contain the given words; the trace names the text that failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(InputRecording::Parse(c.text, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace Engine
