/*
 * Plays animator states on a small object tree and checks the values they write to a panel, frame
 * by frame. The fixture writes a controller to a temporary data file, loads it through the asset
 * store and gives it to an animator whose target is a child object. A trigger set by a test is
 * taken at the animator's next update, so frames have to run before anything shows. The later
 * tests load faulty controllers without a scene and check which field the error names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Animation/AnimationComponents.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Transform.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Services/Log.h"
#include "tests/TempFolder.h"

using namespace Engine;

namespace {

constexpr float kStep = 1.0f / 16;  // exact in binary: times add up without drift

// A warning in the shape of the game's: "Show" switches the panel on, fades it in over 0.5 s
// while it grows from half size and slides up, holds, fades out and switches it off at 2 s.
// "Pulse" hands on to the looping "Beat".
const char* const kController = R"({"type": "Engine::AnimatorController", "fields": {
  "triggers": [{"name": "Show", "state": "Show"}, {"name": "Pulse", "state": "Pulse"}],
  "states": [
    {"name": "Show", "tracks": [
      {"target": "Panel", "property": "Active", "keys": [{"time": 0, "value": 1}, {"time": 2, "value": 0}]},
      {"target": "Panel", "property": "Opacity", "keys": [
        {"time": 0, "value": 0}, {"time": 0.5, "value": 1}, {"time": 1.5, "value": 1}, {"time": 2, "value": 0}]},
      {"target": "Panel", "property": "Scale", "keys": [
        {"time": 0, "vector": [0.5, 0.5, 1]}, {"time": 0.5, "vector": [1, 1, 1]}]},
      {"target": "Panel", "property": "Position", "keys": [
        {"time": 0, "vector": [0, -40, 0]}, {"time": 0.5, "vector": [0, 0, 0]}]}]},
    {"name": "Pulse", "next": "Beat", "tracks": [
      {"target": "Panel", "property": "Opacity", "keys": [{"time": 0, "value": 0}, {"time": 0.2, "value": 1}]}]},
    {"name": "Beat", "loop": true, "tracks": [
      {"target": "Panel", "property": "Opacity", "keys": [{"time": 0, "value": 1}, {"time": 0.4, "value": 0.5}]}]}
  ]}})";

// An animator on "Alert" with its controller loaded from a data file, and the inactive
// "Panel" below it; frames of kStep seconds.
class AnimatorTest : public ::testing::Test {
protected:
    // The component types are registered and the file is written before the store is asked for the
    // controller. The panel is switched off here, so a test that sees it active knows something
    // switched it on.
    AnimatorTest() : assets_(folder_.Path()) {
        RegisterAnimationComponents();
        std::filesystem::create_directories(folder_.Path() / "data");
        std::ofstream(folder_.Path() / "data/alert.json") << kController;
        GameObject& alert = runtime_.CreateObject("Alert");
        panel_ = &runtime_.CreateObject("Panel", &alert);
        group_ = &panel_->AddComponent<CanvasGroup>();
        rect_ = &panel_->AddComponent<CanvasRect>();
        panel_->SetActive(false);
        animator_ = &alert.AddComponent<Animator>();
        animator_->SetController(assets_.Data<AnimatorController>("data/alert.json"));
    }

    // The first frame after a trigger poses time 0, so reaching time t takes t * 16 + 1 frames:
    // 0.5 s needs nine.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime_.RunFrame(kStep);
        }
    }

    // The order of these members matters. The log capture comes first, so it is in place while the
    // others are built and torn down, and the folder precedes the store that takes its path. The
    // runtime comes after the store, so its objects go before the assets they use.
    LogCapture log_;
    TempFolder folder_{"hotel-animator"};
    AssetStore assets_;
    Runtime runtime_;
    GameObject* panel_ = nullptr;
    CanvasGroup* group_ = nullptr;
    CanvasRect* rect_ = nullptr;
    Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, ATriggerPlaysItsStatesKeysOnTheEngineClock) {
    ASSERT_NE(animator_->Controller(), nullptr);
    // The hash is kept and used for SetTrigger below, while other tests pass the name; both ways
    // must lead to the same state.
    static const int show = Animator::StringToHash("Show");
    EXPECT_EQ(Animator::StringToHash("Show"), show);
    Frames(2);
    EXPECT_FALSE(panel_->ActiveSelf());  // nothing plays before the trigger

    animator_->SetTrigger(show);
    struct Expect {
        int frames;  // run before looking; the first poses the state's time 0
        float time, alpha, scale, y;
        bool active;
    };
    // The frame counts add up from row to row: 1, 5, 9, 29 and 33 frames since the trigger give 0,
    // 0.25, 0.5, 1.75 and 2 s. At 1.75 s the opacity is halfway from 1 at 1.5 s to 0 at 2 s, hence
    // 0.5, while scale and position hold their last keys.
    const Expect expected[] = {
        {1, 0.0f, 0.0f, 0.5f, -40.0f, true}, {4, 0.25f, 0.5f, 0.75f, -20.0f, true},
        {4, 0.5f, 1.0f, 1.0f, 0.0f, true},   {20, 1.75f, 0.5f, 1.0f, 0.0f, true},
        {4, 2.0f, 0.0f, 1.0f, 0.0f, false},
    };
    for (const Expect& e : expected) {
        Frames(e.frames);
        SCOPED_TRACE(e.time);
        EXPECT_NEAR(animator_->StateTime(), e.time, 1e-4f);
        EXPECT_NEAR(group_->Alpha(), e.alpha, 1e-4f);
        EXPECT_NEAR(panel_->GetTransform().LocalScale().x, e.scale, 1e-4f);
        EXPECT_NEAR(rect_->AnchoredPosition().y, e.y, 1e-3f);
        EXPECT_EQ(panel_->ActiveSelf(), e.active);
    }

    // Ended: the last pose stays and nothing is touched any more.
    group_->SetAlpha(0.7f);
    // The comparison that follows is exact: an animator still writing its last pose would put the
    // opacity back to 0.
    Frames(3);
    EXPECT_EQ(group_->Alpha(), 0.7f);
    EXPECT_EQ(animator_->CurrentState(), "Show");

    // Set again, the state starts over from its first key.
    animator_->SetTrigger(show);
    // One frame for time 0 and eight more reach 0.5 s, where the fade-in is complete. The trigger
    // after that arrives while the state is still playing and must also start it from the
    // beginning.
    Frames(9);
    EXPECT_NEAR(group_->Alpha(), 1.0f, 1e-4f);
    animator_->SetTrigger(show);
    Frames(1);
    EXPECT_NEAR(group_->Alpha(), 0.0f, 1e-4f);
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(AnimatorTest, AStateHandsOnToItsNextAndALoopStartsOver) {
    // Pulse and Beat have only opacity keys and would not switch the panel on themselves.
    panel_->SetActive(true);
    animator_->SetTrigger("Pulse");
    Frames(5);  // Pulse's 0.2 s are over at 0.25 s, and Beat starts at its own time 0
    EXPECT_EQ(animator_->CurrentState(), "Beat");
    EXPECT_NEAR(group_->Alpha(), 1.0f, 1e-4f);
    // Four frames bring Beat to 0.25 s of its 0.4 s, a share of 0.625, so the opacity is 1 - 0.5 *
    // 0.625 = 0.6875.
    Frames(4);
    EXPECT_NEAR(group_->Alpha(), 0.6875f, 1e-4f);
    // Ten frames after its start Beat has run 0.625 s. One length of 0.4 s is taken off and the
    // remaining 0.225 s kept, which gives 1 - 0.5 * 0.5625 = 0.71875. A loop that began again at
    // exactly 0 would drift from this.
    Frames(6);  // 0.625 s into a 0.4 s loop
    EXPECT_NEAR(animator_->StateTime(), 0.225f, 1e-4f);
    EXPECT_NEAR(group_->Alpha(), 0.71875f, 1e-4f);
}

TEST_F(AnimatorTest, ATriggerThatNamesNoStateIsLoggedOnceAndChangesNothing) {
    animator_->SetTrigger("Hide");
    Frames(1);
    animator_->SetTrigger("Hide");
    // The hash of the same unknown name must count as the same trigger: three attempts, by name
    // and by hash, leave a single warning.
    animator_->SetTrigger(Animator::StringToHash("Hide"));
    Frames(2);
    EXPECT_EQ(log_.Texts(LogLevel::Warning),
              std::vector<std::string>{
                  "animator on 'Alert': the trigger 'Hide' names no state in data/alert.json"});
    EXPECT_FALSE(panel_->ActiveSelf());
    EXPECT_EQ(animator_->CurrentState(), "");

    // A trigger reset before the animator's update is never taken.
    animator_->SetTrigger("Show");
    // Setting by name and resetting by hash have to meet on the same pending trigger.
    animator_->ResetTrigger(Animator::StringToHash("Show"));
    Frames(1);
    EXPECT_FALSE(panel_->ActiveSelf());
}

TEST_F(AnimatorTest, KeysFarApartBlendToFiniteValuesAndNoneOtherIsWritten) {
    // Set in code, past the load's checks: the extremes of a float, and a key at infinity.
    AnimatorController& controller = *assets_.Data<AnimatorController>("data/alert.json");
    // The store hands back the very controller the animator holds, so changes made here reach it
    // without another load. In Show, track 1 is the opacity and track 2 the scale.
    std::vector<AnimatorController::Track>& tracks = controller.states[0].tracks;
    // The keys lie 6e38 apart, more than the float maximum of about 3.4e38. A blend that first
    // took their difference would get infinity, yet the middle has to come out as 0.
    tracks[1].keys = {{0.0f, 3e38f, {}}, {1.0f, -3e38f, {}}};
    tracks[2].keys = {{0.0f, 0.0f, {1, 1, 1}}, {1.0f, 0.0f, {INFINITY, 1, 1}}};
    animator_->SetTrigger("Show");
    for (const float alpha : {3e38f, 0.0f}) {
        Frames(alpha > 0 ? 1 : 8);  // time 0, then halfway
        // The tolerance looks huge but is tiny beside 3e38, where neighbouring floats are about
        // 2e31 apart.
        EXPECT_NEAR(group_->Alpha(), alpha, 1e33f);
        EXPECT_EQ(panel_->GetTransform().LocalScale().x, 1.0f);  // the start pose, kept
    }
    // The scale stays unusable for eight frames in a row, and still only one warning may be
    // logged.
    EXPECT_EQ(log_.Texts(LogLevel::Warning),
              std::vector<std::string>{"animator on 'Alert': 'Panel' would be given a value "
                                       "that is not a finite number"});
}

struct BrokenController {
    const char* name;
    // The JSON object placed under "fields" of an otherwise sound controller file.
    const char* fields;
    const char* field;    // the error's field
    const char* message;  // a part of its message
};

class BrokenControllerTest : public ::testing::TestWithParam<BrokenController> {};

TEST_P(BrokenControllerTest, FailsToLoadNamingTheField) {
    const BrokenController& c = GetParam();
    RegisterAnimationComponents();
    TempFolder folder("hotel-animator");
    std::filesystem::create_directories(folder.Path() / "data");
    std::ofstream(folder.Path() / "data/a.json")
        << R"({"type": "Engine::AnimatorController", "fields": )" << c.fields << "}";
    AssetStore assets(folder.Path());
    std::vector<AssetError> errors;
    EXPECT_EQ(assets.Data("data/a.json", errors), nullptr);
    // Exactly one error is allowed, so a fault must not set off further complaints about the same
    // file.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "data/a.json");
    EXPECT_EQ(errors[0].field, c.field);
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].ToString();
}

// An error about two keys points at the later one: 0.2 after 0.5 is reported at keys[1], and so
// are values 6e38 apart, which no float difference can hold. The first cases leave out target and
// property, and since one error is expected in total, neither omission may count as a fault.
INSTANTIATE_TEST_SUITE_P(
    AnimatorController, BrokenControllerTest,
    ::testing::Values(
        BrokenController{"TriggerToNoState",
                         R"({"triggers": [{"name": "Show", "state": "Shwo"}], "states": [
                              {"name": "Show", "tracks": [{"keys": [{"time": 0}]}]}]})",
                         "triggers[0].state", "names no state: 'Shwo'"},
        BrokenController{"NextToNoState",
                         R"({"states": [{"name": "A", "next": "B",
                              "tracks": [{"keys": [{"time": 0}]}]}]})",
                         "states[0].next", "names no state: 'B'"},
        BrokenController{"KeysGoingBack",
                         R"({"states": [{"name": "A", "tracks": [{"keys": [
                              {"time": 0.5}, {"time": 0.2}]}]}]})",
                         "states[0].tracks[0].keys[1].time", "never go back"},
        BrokenController{"ValuesTooFarApartToBlend",
                         R"({"states": [{"name": "A", "tracks": [{"property": "Opacity", "keys": [
                              {"time": 0, "value": 3e38}, {"time": 1, "value": -3e38}]}]}]})",
                         "states[0].tracks[0].keys[1].value", "too far from the key before it"},
        BrokenController{"VectorsTooFarApartToBlend",
                         R"({"states": [{"name": "A", "tracks": [{"property": "Position", "keys": [
                              {"time": 0, "vector": [0, -3e38, 0]}, {"time": 1, "vector": [0, 3e38, 0]}]}]}]})",
                         "states[0].tracks[0].keys[1].vector", "too far from the key before it"},
        BrokenController{"UnknownProperty",
                         R"({"states": [{"name": "A", "tracks": [{"property": "Colour",
                              "keys": [{"time": 0}]}]}]})",
                         "states[0].tracks[0].property", "unknown value 'Colour'"}),
    [](const ::testing::TestParamInfo<BrokenController>& param) { return param.param.name; });

}  // namespace
