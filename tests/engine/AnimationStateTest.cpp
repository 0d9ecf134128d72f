#include <gtest/gtest.h>

#include "tests/engine/SkeletonFixture.h"

namespace SkeletonTests {
namespace {

// --- Tracks --------------------------------------------------------------------------------

TEST(AnimationState, OnceOnlyCompletesExactlyOnceAtItsEndAndHoldsTheLastPose) {
    auto data = ArmData();
    Skeleton skeleton(data);
    AnimationState state(data);
    auto entry = state.SetAnimation(0, "spin", false);
    ASSERT_TRUE(entry);
    int completions = 0;
    entry->Complete.Add([&] { ++completions; });
    const Task<void> done = entry->AwaitComplete();

    state.Update(0.6f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(done.Status(), TaskStatus::Running);
    state.Update(0.39f);
    EXPECT_EQ(completions, 0);
    state.Update(0.02f);  // past 1 s
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(done.Status(), TaskStatus::RanToCompletion);
    EXPECT_TRUE(entry->IsComplete());
    state.Update(5.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(state.GetCurrent(0), entry);

    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    ExpectNear(Hand(skeleton), {1, 1});  // held at 90 degrees
    EXPECT_NEAR(entry->TrackTime(), 6.01f, 1e-4f);

    // Replacing a completed entry leaves its awaiter as it was.
    state.SetAnimation(0, "bob", true);
    EXPECT_EQ(done.Status(), TaskStatus::RanToCompletion);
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
    state.Update(1.0f);  // two more ends in one step
    EXPECT_EQ(completions, 4);
    EXPECT_EQ(done.Status(), TaskStatus::Running);
    EXPECT_NEAR(entry->AnimationTime(), 0.1f, 1e-4f);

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
    const Task<void> oldDone = old->AwaitComplete();

    auto spin = state.SetAnimation(0, "spin", false);
    EXPECT_EQ(state.GetCurrent(0), spin);
    EXPECT_EQ(spin->AnimationName(), "spin");
    EXPECT_FALSE(spin->Loop());
    EXPECT_EQ(spin->TrackTime(), 0.0f);
    EXPECT_EQ(oldDone.Status(), TaskStatus::Canceled);
    EXPECT_TRUE(old->Interrupted());

    state.Update(0.5f);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    EXPECT_EQ(oldCompletions, 0);
    // bob's lift is gone (spin does not key translation); spin is halfway.
    ExpectNear(skeleton.FindBone("arm")->WorldPosition(), {1, 0});
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->rotation, 45.0f);

    LogCapture log;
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
    Play(state, skeleton, "blink", false, 0.0f);  // replaces bob
    auto blink = state.GetCurrent(0);
    EXPECT_EQ(skeleton.AttachmentOf(1), nullptr);

    auto empty = state.SetEmptyAnimation(0);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->AnimationName(), TrackEntry::kEmptyName);
    EXPECT_EQ(blink->AwaitComplete().Status(), TaskStatus::Canceled);
    const Task<void> done = empty->AwaitComplete();
    state.Update(0.0f);
    EXPECT_EQ(done.Status(), TaskStatus::RanToCompletion);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    ExpectNear(Hand(skeleton), {2, 0});
    EXPECT_NE(skeleton.AttachmentOf(1), nullptr);
    EXPECT_EQ(skeleton.Slots()[0].color, Color::White);
}

TEST(AnimationState, TracksLayerAndDestroyingTheStateCancelsAwaiters) {
    auto data = ArmData();
    Skeleton skeleton(data);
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
        EXPECT_EQ(state.GetCurrent(5), nullptr);
        LogCapture log;
        EXPECT_EQ(state.SetAnimation(-1, "spin", false), nullptr);
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    }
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
    auto spin = state.SetAnimation(1, "spin", false);
    spin->Complete.Add([&] {
        later = state.SetAnimation(2, "bob", true);
        earlier = state.SetAnimation(0, "bob", true);
        state.SetAnimation(1, "spin", false);  // replaces the entry being advanced
    });
    state.Update(1.0f);
    ASSERT_TRUE(later && earlier);
    EXPECT_NE(state.GetCurrent(1), spin);
    EXPECT_EQ(later->TrackTime(), 0.0f);
    EXPECT_EQ(earlier->TrackTime(), 0.0f);
    EXPECT_EQ(state.GetCurrent(1)->TrackTime(), 0.0f);
    state.Update(0.25f);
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
    runtime.RunFrame(0.25);
    runtime.RunFrame(0.25);  // the updates advance spin to its middle
    const float h = std::sqrt(0.5f);
    // Asking for the state poses first: the bob set now shows only after the next update.
    ASSERT_TRUE(figure.GetAnimationState()->SetAnimation(0, "bob", true));
    ExpectNear(Hand(*figure.GetSkeleton()), {1 + h, h});
    runtime.RunFrame(0.25);
    ExpectNear(figure.GetSkeleton()->FindBone("arm")->WorldPosition(), {1, 0.5f});
}

}  // namespace
}  // namespace SkeletonTests
