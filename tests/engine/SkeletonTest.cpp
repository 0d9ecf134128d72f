/*
 * Checks skeletal animation from parsed file to drawn frame. SkeletonData is the shared, read-only
 * description from which both a Skeleton, holding a pose, and an AnimationState, holding tracks,
 * are built. A pose reaches the screen in a fixed order: the state advances, it is applied to the
 * skeleton, world transforms are computed, and the quads are read. The first tests drive these
 * steps by hand on a small arm, while the later ones let SkeletonAnimation and a headless Renderer
 * do it frame by frame. Track entries report their end through Complete listeners and awaitable
 * tasks, whose finish or cancellation is followed throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/TypeRegistry.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Display.h"
#include "engine/Render/PixelImage.h"
#include "engine/Render/RenderComponents.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Services/Log.h"
#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/Skeleton.h"
#include "engine/Skeleton/SkeletonAnimation.h"
#include "engine/Skeleton/SkeletonComponents.h"
#include "engine/Skeleton/SkeletonData.h"
#include "engine/Tasks/TaskStatus.h"
#include "tests/engine/GoldenImage.h"

using namespace Engine;

namespace {

// The build defines the macro as the source directory, so assets and fixtures are found whatever
// the working directory is.
const std::filesystem::path kSource(HOTEL_SOURCE_DIR);
const std::filesystem::path kAssets = kSource / "assets";
const std::filesystem::path kFixtures = kSource / "tests" / "fixtures";

// An arm of two unit bones along x from the root, and a body slot whose image depends on the
// skin. "spin" turns the arm 90 degrees in 1 s, once; "bob" lifts it by 1 unit every 0.5 s;
// "blink" hides the hat and reddens the body, holding each key.
constexpr const char* kArm = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 1},
    {"name": "hand", "parent": "arm", "x": 1, "rotation": 30}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hat", "bone": "hand", "attachment": "hat", "color": "#FFFFFF80"}
  ],
  "skins": {
    "default": {"hat": {"hat": {"image": "images/hat.png", "width": 2, "height": 1, "x": 1, "pivot": [0, 0]}}},
    "red": {"body": {"body": {"image": "images/red.png", "width": 1, "height": 1}}},
    "blue": {"body": {"body": {"image": "images/blue.png", "width": 1, "height": 1}}}
  },
  "animations": {
    "spin": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "bob": {"bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 1}]}}},
    "blink": {"slots": {
      "hat": {"attachment": [{"time": 0, "name": null}, {"time": 0.5, "name": "hat"}]},
      "body": {"color": [{"time": 0, "color": "#FF0000", "curve": "stepped"}, {"time": 1, "color": "#0000FF"}]}
    }}
  }
})";

// Parses the text on each call. Tests that need a skeleton and a state to work together keep one
// result and pass it to both.
std::shared_ptr<const SkeletonData> ArmData() {
    std::string error;
    // The file name is only a label here, since the text is passed in directly. It turns up in the
    // warnings and errors that later tests compare.
    auto data = SkeletonData::Parse(kArm, "test/arm.json", &error);
    EXPECT_TRUE(data) << error;
    return data;
}

void ExpectNear(Vector2 actual, Vector2 expected, const char* what = "") {
    // The tolerance absorbs float rounding from the chained sines and cosines, which exact
    // comparison wouldn't survive.
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// Plays `name` on track 0 for `seconds` and poses the skeleton.
void Play(AnimationState& state, Skeleton& skeleton, const char* name, bool loop, float seconds) {
    // SetAnimation starts a fresh entry at time 0, so seconds is the absolute position in the
    // animation even when the helper is called repeatedly. A failed assertion leaves only this
    // helper; the calling test goes on.
    ASSERT_TRUE(state.SetAnimation(0, name, loop));
    state.Update(seconds);
    state.Apply(skeleton);
    // World positions are derived data: Apply changes the bones' local values, and without this
    // call they would still show the previous pose.
    skeleton.UpdateWorldTransform();
}

// Dereferences the lookup directly, so it may only be used with skeletons that have a bone named
// hand.
Vector2 Hand(const Skeleton& skeleton) {
    return skeleton.FindBone("hand")->WorldPosition();
}

// Works for any parameter struct with a name member, and its result becomes the suffix of the
// generated test's name.
template <class T>
std::string CaseName(const ::testing::TestParamInfo<T>& info) {
    return info.param.name;
}

}  // namespace

// --- Pose and skins ------------------------------------------------------------------------

TEST(Skeleton, SetupPoseChainsBonesAndPlacesAttachments) {
    Skeleton skeleton(ArmData());
    // Root at 0, arm one unit along and hand one more gives x = 2. The hand's own 30 degree turn
    // affects what hangs on it, not its origin.
    ExpectNear(Hand(skeleton), {2, 0});
    std::vector<Skeleton::Quad> quads;
    skeleton.AppendQuads(quads);
    // Without a skin only the default skin's hat shows: 2 x 1 from its bottom-left pivot, one
    // unit along the hand, which is turned 30 degrees.
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(*quads[0].image, "images/hat.png");
    // With c = 0.866 and s = 0.5 the hat starts at (2.866, 0.5), and its far end, 3 units along
    // the hand, is at (4.598, 1.5). Its height of 1 runs across the hand and adds (-s, c), which
    // puts the top-left corner at (2.366, 1.366).
    const float c = std::cos(30.0f * 3.14159265f / 180.0f);
    const float s = std::sin(30.0f * 3.14159265f / 180.0f);
    // Corners are numbered around the quad from the top-left, so the bottom-left one is the last,
    // index 3.
    ExpectNear(quads[0].corners[3], {2 + c, s}, "bottom-left");
    ExpectNear(quads[0].corners[2], {2 + 3 * c, 3 * s}, "bottom-right");
    ExpectNear(quads[0].corners[0], {2 + c - s, s + c}, "top-left");
    // The slot colour ends in 80, which is 128 of 255. The alpha has to travel from the slot to
    // the quad unchanged.
    EXPECT_FLOAT_EQ(quads[0].color.a, 128.0f / 255.0f);
}

TEST(Skeleton, SkinSwitchChangesTheImageAndAnUnknownSkinKeepsTheOld) {
    Skeleton skeleton(ArmData());
    auto bodyImage = [&] {
        // Slot 0 is the body. With no skin chosen it has no attachment and the lookup gives null,
        // which the lambda turns into a word that can be compared.
        const SkeletonData::Attachment* body = skeleton.AttachmentOf(0);
        return body ? body->image : std::string("none");
    };
    EXPECT_EQ(bodyImage(), "none");
    ASSERT_TRUE(skeleton.SetSkin("red"));
    EXPECT_EQ(bodyImage(), "images/red.png");
    std::vector<Skeleton::Quad> quads;
    skeleton.AppendQuads(quads);
    // The red skin supplies only a body, so the second quad shows that slots missing from a skin
    // still fall back to the default skin.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(*quads[0].image, "images/red.png");  // draw order: body, then hat
    EXPECT_EQ(*quads[1].image, "images/hat.png");

    ASSERT_TRUE(skeleton.SetSkin("blue"));
    EXPECT_EQ(bodyImage(), "images/blue.png");

    LogCapture log;
    // A failed switch must change nothing: the name and the image are both compared with the blue
    // skin set before.
    EXPECT_FALSE(skeleton.SetSkin("green"));
    EXPECT_EQ(skeleton.SkinName(), "blue");
    EXPECT_EQ(bodyImage(), "images/blue.png");
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("test/arm.json"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("'green'"), std::string::npos) << warnings[0];
    // Listing the skins that do exist, in file order, lets whoever wrote the wrong name correct it
    // from the log alone.
    EXPECT_NE(warnings[0].find("default, red, blue"), std::string::npos) << warnings[0];
}

TEST(Skeleton, AnimationInterpolatesAndSetToSetupPoseUndoesIt) {
    auto data = ArmData();
    Skeleton skeleton(data);
    AnimationState state(data);
    Play(state, skeleton, "spin", false, 0.5f);
    // Halfway: the arm is turned 45 degrees, so the hand sits one unit along that.
    const float h = std::sqrt(0.5f);
    // At half of the 1 s turn the angle is 45 degrees, so the hand is at (1 + 0.707, 0.707).
    ExpectNear(Hand(skeleton), {1 + h, h});

    skeleton.SetToSetupPose();
    // Needed after the reset as well, for SetToSetupPose restores the local values and the world
    // positions follow only from here.
    skeleton.UpdateWorldTransform();
    ExpectNear(Hand(skeleton), {2, 0});
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->rotation, 0.0f);
}

TEST(Skeleton, SlotKeysHoldAndStepped) {
    auto data = ArmData();
    Skeleton skeleton(data);
    AnimationState state(data);
    struct Case {
        float time;
        bool hatShown;
        float bodyRed;
    };
    // The times sit on and just before the keys. The hat is hidden by the key at 0 until the one
    // at 0.5 takes over, and the stepped red holds until exactly 1 s, where blue brings red to 0.
    // Blending would show less red at 0.49 already.
    for (const Case& c : {Case{0.0f, false, 1.0f}, Case{0.49f, false, 1.0f}, Case{0.5f, true, 1.0f},
                          Case{0.99f, true, 1.0f}, Case{1.0f, true, 0.0f}}) {
        Play(state, skeleton, "blink", false, c.time);
        EXPECT_EQ(skeleton.AttachmentOf(1) != nullptr, c.hatShown) << "at " << c.time;
        EXPECT_FLOAT_EQ(skeleton.Slots()[0].color.r, c.bodyRed) << "at " << c.time;
    }
}

struct FlipCase {
    const char* name;
    float scaleX;
    float scaleY;
};

class SkeletonFlipTest : public ::testing::TestWithParam<FlipCase> {};

// Poses two skeletons from the same data at the same moment, one of them flipped, and compares
// them point by point. Multiplying the plain position by the scale gives the mirrored one.
TEST_P(SkeletonFlipTest, MirrorsEveryBoneAboutTheOrigin) {
    auto data = ArmData();
    Skeleton plain(data);
    Skeleton flipped(data);
    AnimationState plainState(data);
    AnimationState flippedState(data);
    Play(plainState, plain, "spin", false, 0.25f);
    // Set before Play, whose last step computes the world transforms from the scale.
    flipped.SetScaleX(GetParam().scaleX);
    flipped.SetScaleY(GetParam().scaleY);
    Play(flippedState, flipped, "spin", false, 0.25f);
    for (std::size_t i = 0; i < plain.Bones().size(); ++i) {
        const Vector2 p = plain.Bones()[i].WorldPosition();
        ExpectNear(flipped.Bones()[i].WorldPosition(),
                   {p.x * GetParam().scaleX, p.y * GetParam().scaleY},
                   data->Bones()[i].name.c_str());
    }
    std::vector<Skeleton::Quad> a;
    std::vector<Skeleton::Quad> b;
    plain.AppendQuads(a);
    flipped.AppendQuads(b);
    ASSERT_EQ(a.size(), b.size());
    for (int corner = 0; corner < 4; ++corner) {
        // The corners are compared by index, so a flipped quad keeps its corner numbering and is
        // mirrored by position alone; with one axis flipped its winding therefore reverses.
        ExpectNear(b[0].corners[corner], {a[0].corners[corner].x * GetParam().scaleX,
                                          a[0].corners[corner].y * GetParam().scaleY});
    }
}

INSTANTIATE_TEST_SUITE_P(Skeleton, SkeletonFlipTest,
                         ::testing::Values(FlipCase{"Horizontal", -1, 1},
                                           FlipCase{"Vertical", 1, -1}, FlipCase{"Both", -1, -1}),
                         CaseName<FlipCase>);

// --- Tracks --------------------------------------------------------------------------------

TEST(AnimationState, OnceOnlyCompletesExactlyOnceAtItsEndAndHoldsTheLastPose) {
    auto data = ArmData();
    Skeleton skeleton(data);
    AnimationState state(data);
    auto entry = state.SetAnimation(0, "spin", false);
    ASSERT_TRUE(entry);
    int completions = 0;
    entry->Complete.Add([&] { ++completions; });
    // Taken while the entry is still playing, so the task can be watched from running to finished.
    const Task<void> done = entry->AwaitComplete();

    state.Update(0.6f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(done.Status(), TaskStatus::Running);
    // This brings the total to 0.99 s, just short of the 1 s length. The next step reaches 1.01 s
    // and passes the end.
    state.Update(0.39f);
    EXPECT_EQ(completions, 0);
    state.Update(0.02f);  // past 1 s
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(done.Status(), TaskStatus::RanToCompletion);
    EXPECT_TRUE(entry->IsComplete());
    state.Update(5.0f);
    EXPECT_EQ(completions, 1);
    // A finished entry stays current on its track, which is what keeps its last pose applied in
    // the check below.
    EXPECT_EQ(state.GetCurrent(0), entry);

    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    ExpectNear(Hand(skeleton), {1, 1});  // held at 90 degrees
    // Track time is not clamped to the animation's length: 0.6 + 0.39 + 0.02 + 5 gives 6.01,
    // although the pose is that of 1 s.
    EXPECT_NEAR(entry->TrackTime(), 6.01f, 1e-4f);

    // Replacing a completed entry leaves its awaiter as it was.
    state.SetAnimation(0, "bob", true);
    EXPECT_EQ(done.Status(), TaskStatus::RanToCompletion);
    // Interrupted marks entries that were replaced or cleared before completing, and this one had
    // completed long before.
    EXPECT_FALSE(entry->Interrupted());
}

TEST(AnimationState, LoopRaisesCompleteAtEachEndButNeverCompletesItsAwaiter) {
    auto data = ArmData();
    AnimationState state(data);
    auto entry = state.SetAnimation(0, "bob", true);
    int completions = 0;
    entry->Complete.Add([&] { ++completions; });
    const Task<void> done = entry->AwaitComplete();
    for (int i = 0; i < 11; ++i) {
        state.Update(0.1f);  // 1.1 s: ends at 0.5 and 1.0
    }
    EXPECT_EQ(completions, 2);
    // From 1.1 to 2.1 s the 0.5 s loop ends at 1.5 and 2.0. A long step has to report each end it
    // passes, not just one for the step.
    state.Update(1.0f);  // two more ends in one step
    EXPECT_EQ(completions, 4);
    EXPECT_EQ(done.Status(), TaskStatus::Running);
    // After 2.1 s in all, four whole loops are taken off and 0.1 s is left as the position within
    // the animation.
    EXPECT_NEAR(entry->AnimationTime(), 0.1f, 1e-4f);

    // Clearing is how a looping entry's awaiter gets resolved, as cancelled; reaching a loop's end
    // leaves it running.
    state.ClearTrack(0);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    EXPECT_EQ(done.Status(), TaskStatus::Canceled);
    EXPECT_TRUE(entry->Interrupted());
}

TEST(AnimationState, SetAnimationReplacesTheTrackAtOnce) {
    auto data = ArmData();
    Skeleton skeleton(data);
    AnimationState state(data);
    Play(state, skeleton, "bob", true, 0.25f);
    ExpectNear(skeleton.FindBone("arm")->WorldPosition(), {1, 0.5f});
    auto old = state.GetCurrent(0);
    int oldCompletions = 0;
    old->Complete.Add([&] { ++oldCompletions; });
    // Has to be asked for before the replacement, so that the change from running to cancelled is
    // caused by SetAnimation.
    const Task<void> oldDone = old->AwaitComplete();

    auto spin = state.SetAnimation(0, "spin", false);
    EXPECT_EQ(state.GetCurrent(0), spin);
    EXPECT_EQ(spin->AnimationName(), "spin");
    EXPECT_FALSE(spin->Loop());
    EXPECT_EQ(spin->TrackTime(), 0.0f);
    // Cancelled within the SetAnimation call itself; no Update has run since. Code waiting on the
    // old entry isn't held up until the next frame.
    EXPECT_EQ(oldDone.Status(), TaskStatus::Canceled);
    EXPECT_TRUE(old->Interrupted());

    state.Update(0.5f);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    // A replaced entry is no longer advanced, so its listener stays silent.
    EXPECT_EQ(oldCompletions, 0);
    // bob's lift is gone (spin does not key translation); spin is halfway.
    ExpectNear(skeleton.FindBone("arm")->WorldPosition(), {1, 0});
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->rotation, 45.0f);

    LogCapture log;
    // An unknown name gives null and an error, and the entry that was playing stays on the track.
    EXPECT_EQ(state.SetAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(state.GetCurrent(0), spin);
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Error)[0],
              "test/arm.json: no animation 'dance' (the animations are: spin, bob, blink)");
}

TEST(AnimationState, EmptyAnimationReturnsToTheSetupPoseAndCompletes) {
    auto data = ArmData();
    Skeleton skeleton(data);
    AnimationState state(data);
    Play(state, skeleton, "bob", true, 0.25f);
    // Blink is applied at time 0, where it hides the hat and reddens the body. These are the
    // changes that the empty animation has to take back.
    Play(state, skeleton, "blink", false, 0.0f);  // replaces bob
    auto blink = state.GetCurrent(0);
    EXPECT_EQ(skeleton.AttachmentOf(1), nullptr);

    auto empty = state.SetEmptyAnimation(0);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->AnimationName(), TrackEntry::kEmptyName);
    // Asking an interrupted entry for its task after the fact gives one that is already cancelled,
    // so a late waiter doesn't wait for ever.
    EXPECT_EQ(blink->AwaitComplete().Status(), TaskStatus::Canceled);
    const Task<void> done = empty->AwaitComplete();
    // An empty animation has no length, so even a step of zero completes it, but it does take an
    // update: setting it alone only queues the effect.
    state.Update(0.0f);
    EXPECT_EQ(done.Status(), TaskStatus::RanToCompletion);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    // Applying the state undoes what earlier animations changed. Nothing here calls
    // SetToSetupPose.
    ExpectNear(Hand(skeleton), {2, 0});
    EXPECT_NE(skeleton.AttachmentOf(1), nullptr);
    EXPECT_EQ(skeleton.Slots()[0].color, Color::White);
}

TEST(AnimationState, TracksLayerAndDestroyingTheStateCancelsAwaiters) {
    auto data = ArmData();
    Skeleton skeleton(data);
    // Declared outside the inner block so that the task outlives the state and can be looked at
    // after its destruction.
    Task<void> pending;
    {
        AnimationState state(data);
        state.SetAnimation(0, "spin", false);
        auto bob = state.SetAnimation(1, "bob", true);
        pending = bob->AwaitComplete();
        state.Update(1.0f);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
        // Track 0 turns the arm, track 1 lifts it: both show.
        ExpectNear(Hand(skeleton), {1, 1});
        // Asking for a track that was never used gives null instead of failing.
        EXPECT_EQ(state.GetCurrent(5), nullptr);
        LogCapture log;
        EXPECT_EQ(state.SetAnimation(-1, "spin", false), nullptr);
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    }
    // Leaving the block destroyed the state while bob was still looping. Cancelling its task keeps
    // waiting code from hanging.
    EXPECT_EQ(pending.Status(), TaskStatus::Canceled);
}

// Complete listeners change tracks while the state walks them: an entry set during the walk,
// on a track before or after the one completing, starts advancing at the next update, and an
// entry replaced from its own listener finishes its update safely.
TEST(AnimationState, TracksSetWhileUpdatingWaitForTheNextUpdate) {
    auto data = ArmData();
    AnimationState state(data);
    std::shared_ptr<TrackEntry> later;
    std::shared_ptr<TrackEntry> earlier;
    state.SetAnimation(2, "blink", true);  // the walk reaches track 2 after track 1
    // The local pointer keeps this first entry alive after its replacement, so the later
    // comparison with the current entry is meaningful.
    auto spin = state.SetAnimation(1, "spin", false);
    // The listener runs in the middle of the update, right when spin reaches its end. The
    // variables it captures by reference are all declared before it and outlive the call.
    spin->Complete.Add([&] {
        later = state.SetAnimation(2, "bob", true);
        earlier = state.SetAnimation(0, "bob", true);
        // The new entry has no listener of its own, so this doesn't repeat when it ends.
        state.SetAnimation(1, "spin", false);  // replaces the entry being advanced
    });
    state.Update(1.0f);
    ASSERT_TRUE(later && earlier);
    EXPECT_NE(state.GetCurrent(1), spin);
    // Exactly zero: although track 2 comes after track 1 in the walk, its new entry must not
    // receive the rest of the step that created it.
    EXPECT_EQ(later->TrackTime(), 0.0f);
    EXPECT_EQ(earlier->TrackTime(), 0.0f);
    EXPECT_EQ(state.GetCurrent(1)->TrackTime(), 0.0f);
    state.Update(0.25f);
    // Exact comparison works here because 0.25 is added once to zero and is representable in a
    // float.
    EXPECT_EQ(later->TrackTime(), 0.25f);
    EXPECT_EQ(earlier->TrackTime(), 0.25f);
    EXPECT_EQ(state.GetCurrent(1)->TrackTime(), 0.25f);
}

// A component's update leaves the pose due; whoever looks at the skeleton, or changes what
// plays, sees the pose as it stood after the update, as if it had been made at once.
TEST(SkeletonAnimation, AnUpdatesPoseIsMadeWhenTheSkeletonIsLookedAt) {
    Runtime runtime;
    SkeletonAnimation& figure = runtime.CreateObject("Figure").AddComponent<SkeletonAnimation>();
    figure.SetSkeletonData(ArmData());
    ASSERT_TRUE(figure.GetAnimationState()->SetAnimation(0, "spin", false));
    // The two frames add up to 0.5 s, the middle of the 1 s spin, at 45 degrees.
    runtime.RunFrame(0.25);
    runtime.RunFrame(0.25);  // the updates advance spin to its middle
    const float h = std::sqrt(0.5f);
    // Asking for the state poses first: the bob set now shows only after the next update.
    ASSERT_TRUE(figure.GetAnimationState()->SetAnimation(0, "bob", true));
    // Bob is already set but not yet applied, so the hand still stands where spin left it. Had the
    // due pose been dropped or made late, this position would be different.
    ExpectNear(Hand(*figure.GetSkeleton()), {1 + h, h});
    runtime.RunFrame(0.25);
    // After 0.25 s bob has lifted the arm by half of its 1 unit, and the turn from spin is gone.
    ExpectNear(figure.GetSkeleton()->FindBone("arm")->WorldPosition(), {1, 0.5f});
}

// --- The file ------------------------------------------------------------------------------

struct ParseCase {
    const char* name;
    const char* text;
    // The full message including the file name, compared exactly. It leads from the file through
    // the element to the reason, so rewording any of these means changing the table.
    const char* error;
};

class SkeletonParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SkeletonParseTest, NamesTheFileAndTheElement) {
    std::string error;
    // The file name is only passed for the message; nothing is read from disk.
    EXPECT_EQ(SkeletonData::Parse(GetParam().text, "skeletons/bad.json", &error), nullptr);
    EXPECT_EQ(error, GetParam().error);
}

// Two entries need a second look. The value -1e39 is a fine double but exceeds the float limit of
// about 3.4e38, so it counts as not finite. The malformed text is 11 characters long, so the
// parser stops at column 12, and the rest of that message is the JSON library's own wording.
INSTANTIATE_TEST_SUITE_P(
    Skeleton, SkeletonParseTest,
    ::testing::Values(
        ParseCase{"NoBones", R"({"bones": []})",
                  "skeletons/bad.json: bones: a skeleton needs at least one bone"},
        ParseCase{"MemberTypo", R"({"bones": [{"name": "root", "rotaton": 5}]})",
                  "skeletons/bad.json: bones[0] 'root': unknown member 'rotaton'"},
        ParseCase{"WrongType", R"({"bones": [{"name": "root", "x": "1"}]})",
                  "skeletons/bad.json: bones[0] 'root'.x: expected a number, got text"},
        ParseCase{"BeyondAFloat", R"({"bones": [{"name": "root", "x": -1e39}]})",
                  "skeletons/bad.json: bones[0] 'root'.x: not a finite number"},
        ParseCase{"SlotBone",
                  R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "arm"}]})",
                  "skeletons/bad.json: slots[0] 's'.bone: no bone 'arm'"},
        ParseCase{"SkinSlot", R"({"bones": [{"name": "root"}], "skins": {"red": {"hat": {}}}})",
                  "skeletons/bad.json: skins.red.hat: no slot 'hat'"},
        ParseCase{"AttachmentSize",
                  R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
                      "skins": {"default": {"s": {"a": {"image": "x.png", "width": 0, "height": 1}}}}})",
                  "skeletons/bad.json: skins.default.s.a: needs a positive 'width' and 'height'"},
        ParseCase{"KeysOutOfOrder",
                  R"({"bones": [{"name": "root"}], "animations": {"walk": {"bones": {"root":
                      {"rotate": [{"time": 1, "angle": 0}, {"time": 0.5, "angle": 9}]}}}}})",
                  "skeletons/bad.json: animations.walk.bones.root.rotate[1].time: keys go in "
                  "time order from 0"},
        ParseCase{"Curve",
                  R"({"bones": [{"name": "root"}], "animations": {"walk": {"bones": {"root":
                      {"scale": [{"time": 0, "x": 1, "y": 1, "curve": "bezier"}]}}}}})",
                  "skeletons/bad.json: animations.walk.bones.root.scale[0].curve: expected "
                  "\"linear\" or \"stepped\", got \"bezier\""},
        ParseCase{"AnimationSlot",
                  R"({"bones": [{"name": "root"}], "animations": {"idle": {"slots": {"eyes":
                      {"color": [{"time": 0, "color": "#FFF"}]}}}}})",
                  "skeletons/bad.json: animations.idle.slots.eyes: no slot 'eyes'"},
        ParseCase{"Malformed", R"({"bones": [)",
                  "skeletons/bad.json: malformed JSON: [json.exception.parse_error.101] parse "
                  "error at line 1, column 12: syntax error while parsing value - unexpected "
                  "end of input; expected '[', '{', or a literal"}),
    CaseName<ParseCase>);

TEST(SkeletonData, LoadNamesTheFixtureFileAndElementAndCachesGoodFiles) {
    std::string error;
    // The hand names a parent that isn't among the bones before it. Requiring parents first means
    // that one pass in list order can compute every world transform.
    EXPECT_EQ(SkeletonData::Load(kFixtures, "skeleton/broken-parent.json", &error), nullptr);
    EXPECT_EQ(error,
              "skeleton/broken-parent.json: bones[2] 'hand'.parent: no bone 'forearm' before "
              "this one (parents are listed first)");
    EXPECT_EQ(SkeletonData::Load(kFixtures, "skeleton/missing.json", &error), nullptr);
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix
    // and leaves the system's reason open.
    EXPECT_EQ(error.rfind("skeleton/missing.json: Could not open", 0), 0u) << error;

    // The extra dot segment is deliberate: the path has to be normalised before it is used as a
    // key, or the same file would be loaded twice.
    auto first = SkeletonData::Load(kAssets, "skeletons/./guest.json", &error);
    ASSERT_TRUE(first) << error;
    // Compares pointers, so the second call has to hand out the very same shared data while first
    // still holds it.
    EXPECT_EQ(SkeletonData::Load(kAssets, "skeletons/guest.json"), first);
    EXPECT_EQ(first->File(), "skeletons/guest.json");
}

TEST(SkeletonData, SampleGuestHasItsSkinsAndAnimations) {
    std::string error;
    auto guest = SkeletonData::Load(kAssets, "skeletons/guest.json", &error);
    ASSERT_TRUE(guest) << error;
    for (const char* skin : {"default", "guest1", "guest2"}) {
        EXPECT_TRUE(guest->FindSkin(skin)) << skin;
    }
    for (const char* name : {"idle", "walk", "clean"}) {
        const Animation* animation = guest->FindAnimation(name);
        // Stops the test on a missing animation, since the next line dereferences the pointer.
        ASSERT_TRUE(animation) << name;
        EXPECT_GT(animation->Duration(), 0.0f) << name;
    }
    // Every attachment's image is there.
    for (const auto& skin : guest->Skins()) {
        for (const auto& [slot, attachments] : skin.attachments) {
            for (const auto& [name, attachment] : attachments) {
                // Parsing accepts an image path without opening the file, so a picture missing
                // from the assets would otherwise be noticed only when drawn.
                EXPECT_TRUE(std::filesystem::exists(kAssets / attachment.image))
                    << attachment.image;
            }
        }
    }
}

// --- The component and the renderer ----------------------------------------------------------

class SkeletonRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads these when it starts, so they have to be set before the Display is made. The
        // dummy drivers allow the tests to run on machines without screen or sound.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        display = std::make_unique<Display>(DisplayOptions{true, 270, 360, "test"});
        // Takes the runtime and the display by reference, so both must exist by now.
        renderer = std::make_unique<Renderer>(runtime, *display, kAssets);
        GameObject& cameraObject = runtime.CreateObject("camera");
        cameraObject.GetTransform().SetPosition({0, 1.0f, -10});
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.SetSize(1.2f);
        camera.SetBackgroundColor(Color{0.85f, 0.88f, 0.80f, 1});
    }

    // A guest set up as a scene file would: fields first, then the object is activated.
    SkeletonAnimation& AddGuest(const char* name, Vector3 position, const char* skin,
                                const char* animation, bool loop) {
        GameObject& object = runtime.CreateObject(name);
        // Kept inactive while the fields are filled in, as the component picks up its data, skin
        // and animation on activation. Activating earlier would start it with empty fields.
        object.SetActive(false);
        object.GetTransform().SetPosition(position);
        auto& guest = object.AddComponent<SkeletonAnimation>();
        guest.SetSkeletonDataAsset("skeletons/guest.json");
        guest.SetInitialSkin(skin);
        guest.SetInitialAnimation("skeletons/guest.json", animation);
        guest.SetLoop(loop);
        object.SetActive(true);
        return guest;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // A fixed step instead of the real clock, so a frame count stands for an exact
            // animation time: 30 frames are half a second.
            runtime.RunFrame(1.0 / 60.0);
        }
    }

    // Members are destroyed in reverse order, so the renderer goes first, then the display and the
    // runtime it was built with, and the asset store last.
    AssetStore assets{kAssets};
    Runtime runtime;
    std::unique_ptr<Display> display;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(SkeletonRenderTest, ComponentPlaysItsInitialAnimationAndCompletesOnce) {
    SkeletonAnimation& guest = AddGuest("guest", {0, 0, 0}, "guest2", "clean", false);
    ASSERT_TRUE(guest.GetSkeleton());
    EXPECT_EQ(guest.GetSkeleton()->SkinName(), "guest2");
    auto entry = guest.GetAnimationState()->GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->AnimationName(), "clean");
    int completions = 0;
    // Added after activation but before any frame has run, so no completion can be missed.
    entry->Complete.Add([&] { ++completions; });
    const Task<void> done = entry->AwaitComplete();

    guest.SetTimeScale(2.0f);
    Frames(44);  // 0.733 s at double speed: just short of the 1.5 s animation
    EXPECT_EQ(completions, 0);
    // Makes 46 frames in all, 0.767 s of real time and 1.533 s at double speed, which is just past
    // the end.
    Frames(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(done.Status(), TaskStatus::RanToCompletion);
    Frames(30);
    EXPECT_EQ(completions, 1);

    // The broom shows while cleaning only; hidden, nothing is drawn but time goes on.
    EXPECT_EQ(renderer->LastFrameStats().sourceQuads, 7);  // 8 slots, the broom gone
    guest.Hide();
    Frames(1);
    EXPECT_EQ(renderer->LastFrameStats().sourceQuads, 0);
    // Shown again before the object is deactivated, so that the zero two lines on can only come
    // from the deactivation.
    guest.Show();
    guest.GetGameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(renderer->LastFrameStats().sourceQuads, 0);
}

TEST_F(SkeletonRenderTest, ABrokenFieldIsLoggedAndDrawsNothing) {
    // Has to be in place before AddGuest, since the bad fields are reported during activation.
    LogCapture log;
    SkeletonAnimation& guest = AddGuest("guest", {0, 0, 0}, "guest9", "dance", true);
    ASSERT_TRUE(guest.GetSkeleton());
    EXPECT_EQ(guest.GetAnimationState()->GetCurrent(0), nullptr);
    const auto errors = log.Texts(LogLevel::Error);
    // Pins the number of messages, so a fault repeated on each start or frame would show. A wrong
    // skin and a wrong animation don't stop the skeleton itself from being made.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0],
              "SkeletonAnimation on 'guest': initialSkin 'guest9' is not in "
              "skeletons/guest.json");
    EXPECT_NE(errors[1].find("no animation 'dance'"), std::string::npos) << errors[1];
    Frames(1);
    EXPECT_EQ(renderer->LastFrameStats().sourceQuads, 3);  // the default skin's legs and eyes
}

TEST_F(SkeletonRenderTest, SampleGuestsMatchTheStoredScreenshot) {
    // A sprite behind and one in front show that skeletons sort with the world's drawables.
    GameObject& back = runtime.CreateObject("back");
    // The camera is at z = -10, so a larger z is further away: this wall at 1 lies behind the
    // guests at 0, and the desk at -1 lies in front of them.
    back.GetTransform().SetPosition({0, 1.2f, 1});
    SpriteRenderer& wall = back.AddComponent<SpriteRenderer>();
    wall.SetSprite("images/tile.svg");
    wall.SetSize({2.4f, 1.0f});
    AddGuest("guest1", {-0.55f, 0.05f, 0}, "guest1", "walk", true);
    SkeletonAnimation& cleaner = AddGuest("guest2", {0.55f, 0.05f, 0}, "guest2", "clean", false);
    // A negative scale mirrors the figure about its own origin, so it stays in its place. The
    // skeleton exists already because AddGuest activated the object.
    cleaner.GetSkeleton()->SetScaleX(-1);  // faces the other guest
    GameObject& front = runtime.CreateObject("front");
    front.GetTransform().SetPosition({0, 0.15f, -1});
    SpriteRenderer& desk = front.AddComponent<SpriteRenderer>();
    desk.SetSprite("images/block.svg");
    desk.SetSize({0.7f, 0.3f});

    // Half a second in, the cleaner is a third of the way through its 1.5 s animation and holds
    // the broom, which explains the extra quad counted below.
    Frames(30);
    EXPECT_EQ(renderer->LastFrameStats().sprites, 2);
    EXPECT_EQ(renderer->LastFrameStats().sourceQuads, 15);  // 7 + 8 with the broom
    const std::filesystem::path shot =
        std::filesystem::temp_directory_path() / "skeleton_guests.png";
    // Saved before the comparison so that a picture is at hand when it fails. It goes to the
    // temporary folder and leaves the stored one untouched.
    ASSERT_TRUE(display->SaveScreenshot(shot));

    const std::filesystem::path golden = kFixtures / "skeleton" / "guests.png";
    EXPECT_TRUE(MatchesGolden(display->Capture(), shot, golden));
}

TEST(SkeletonAnimation, IsRegisteredForSceneFiles) {
    // Called explicitly so that the lookup doesn't depend on another test having registered the
    // types. The registry is keyed by the qualified name, namespace included.
    RegisterRenderComponents();
    RegisterSkeletonComponents();
    EXPECT_TRUE(TypeRegistry::Find("Engine::SkeletonAnimation"));
}
