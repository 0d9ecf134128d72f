/*
 * Checks the easing curves on their own, then plays tweens on a real Runtime that is stepped by
 * hand. The runtime tests start a tween or a sequence, run a counted number of frames, and compare
 * the target value, the callbacks and the handle's status with what that much time must give. With
 * the usual step of 0.1 s, elapsed time is the frame count times 0.1, so expected values can be
 * worked out by hand. Tests that await a tween may need a further frame, because a waiting
 * coroutine resumes in a later frame's task step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Math/Color.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Render/CanvasImage.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Services/Log.h"
#include "engine/Tasks/Task.h"
#include "engine/Tween/Easing.h"
#include "engine/Tween/TweenManager.h"
#include "engine/Tween/Tweens.h"

namespace {

using Engine::CanvasGroup;
using Engine::CanvasImage;
using Engine::Color;
using Engine::Component;
using Engine::Ease;
using Engine::Easing;
using Engine::GameObject;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Runtime;
using Engine::SpriteRenderer;
using Engine::Task;
using Engine::TweenHandle;
using Engine::TweenManager;
using Engine::Tweens;
using Engine::TweenSequence;
using Engine::TweenStatus;
using Engine::Vector3;

// --- Easing -------------------------------------------------------------------------------

constexpr Ease kEveryEase[] = {
    Ease::Linear,    Ease::InQuad,      Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic,
    Ease::OutCubic,  Ease::InOutCubic,  Ease::InSine,     Ease::OutSine,      Ease::InOutSine,
    Ease::InExpo,    Ease::OutExpo,     Ease::InOutExpo,  Ease::InBack,       Ease::OutBack,
    Ease::InOutBack, Ease::InElastic,   Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,
    Ease::OutBounce, Ease::InOutBounce, Ease::Flash,      Ease::InFlash,      Ease::OutFlash,
};

class EveryEase : public ::testing::TestWithParam<Ease> {};

// Both ends are compared exactly, since a tween that finishes has to land on its end value. The
// inner checks allow 2e-3 over a step of 1e-4, so a curve may be steep there (up to about 20 times
// Linear's slope) but may not jump.
TEST_P(EveryEase, StartsAtZeroAndEndsAtOneWithoutAJump) {
    const Ease ease = GetParam();
    EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f);
    // Just inside the ends the curve is already (or still) close: no step at either end.
    EXPECT_NEAR(Easing::Evaluate(ease, 1e-4f), 0.0f, 2e-3f);
    EXPECT_NEAR(Easing::Evaluate(ease, 1.0f - 1e-4f), 1.0f, 2e-3f);
}

// The ease's name becomes part of the test name, so Easing::Name has to give unique text of
// letters, digits or underscores for every entry in the table; gtest rejects duplicates and other
// characters.
INSTANTIATE_TEST_SUITE_P(Tween, EveryEase, ::testing::ValuesIn(kEveryEase),
                         [](const auto& param) { return std::string(Easing::Name(param.param)); });

struct EaseCase {
    const char* name;
    Ease ease;
    float parameter;  // flash count; NaN: the ease's default
    float t;
    float expected;
};

// gtest finds this by argument-dependent lookup and prints the case's name on a failure. Without
// it the parameter would be shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const EaseCase& c) {
    return out << c.name;
}

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchTheirDefinition) {
    const EaseCase& c = GetParam();
    // NaN does not compare equal even to itself, so the marker has to be detected with isnan. The
    // two-argument call is what tests the ease's own default parameter.
    const float value = std::isnan(c.parameter) ? Easing::Evaluate(c.ease, c.t)
                                                : Easing::Evaluate(c.ease, c.t, c.parameter);
    EXPECT_NEAR(value, c.expected, 1e-6f);
}

// NaN marks "no parameter given" because it can never be mistaken for a real flash count.
constexpr float kDefault = std::numeric_limits<float>::quiet_NaN();

// A flash count of n splits the time into n equal legs, alternately up and down, so an even count
// ends at 0 and an odd one at 1. InFlash with 2 at 0.75 is halfway down the second leg: 1 - 0.5 *
// 0.5 = 0.75. OutFlash with 3 at 1/6 is halfway up the first: 1 - 0.5 * 0.5 = 0.75. The InExpo
// value agrees with (2^(10 t) - 1) / 1023, which is about 6.8e-6 at t = 0.001.
INSTANTIATE_TEST_SUITE_P(
    Tween, EaseValues,
    ::testing::Values(EaseCase{"OutQuadHalf", Ease::OutQuad, kDefault, 0.5f, 0.75f},
                      EaseCase{"FlashIsLinearByDefault", Ease::Flash, kDefault, 0.3f, 0.3f},
                      EaseCase{"InFlashOneHalf", Ease::InFlash, 1.0f, 0.5f, 0.25f},
                      EaseCase{"OutFlashOneHalf", Ease::OutFlash, 1.0f, 0.5f, 0.75f},
                      EaseCase{"FlashTwoQuarter", Ease::Flash, 2.0f, 0.25f, 0.5f},
                      EaseCase{"FlashTwoHalf", Ease::Flash, 2.0f, 0.5f, 1.0f},
                      EaseCase{"FlashTwoThreeQuarters", Ease::Flash, 2.0f, 0.75f, 0.5f},
                      EaseCase{"FlashTwoEndsAtStart", Ease::Flash, 2.0f, 1.0f, 0.0f},
                      EaseCase{"FlashThreeEndsAtEnd", Ease::Flash, 3.0f, 1.0f, 1.0f},
                      EaseCase{"InFlashTwoReturnLeg", Ease::InFlash, 2.0f, 0.75f, 0.75f},
                      EaseCase{"OutFlashThreeFirstLeg", Ease::OutFlash, 3.0f, 1.0f / 6.0f, 0.75f},
                      // The usual 2^(10 (t - 1)) is still 0.00098 at 0; ours leaves 0 smoothly.
                      EaseCase{"InExpoNearStart", Ease::InExpo, kDefault, 1e-3f, 6.8e-6f},
                      EaseCase{"OutExpoNearEnd", Ease::OutExpo, kDefault, 1.0f - 1e-3f,
                               1.0f - 6.8e-6f}),
    [](const auto& param) { return std::string(param.param.name); });

// These curves have to leave the range 0 to 1, so clamping the result of Evaluate would break
// them.
TEST(TweenEasing, BackAndElasticOvershootUnclamped) {
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.1f), 1.0f);
    // A stronger overshoot pulls back further.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f, 3.0f), Easing::Evaluate(Ease::InBack, 0.3f));
}

// --- Tweens on a runtime --------------------------------------------------------------------

class TweenTest : public ::testing::Test {
protected:
    void Frames(int count, double step = 0.1) {
        for (int i = 0; i < count; ++i) {
            runtime.RunFrame(step);
        }
    }

    // Has to stay the first member: the two references below are initialised from it, and members
    // are built in the order they are declared.
    Runtime runtime;
    TweenManager& tweens = TweenManager::Of(runtime);
    GameObject& box = runtime.CreateObject("box");
};

// Awaits a tween the way game code does and records what it gave.
Task<void> Watch(TweenHandle tween, std::optional<TweenStatus>& seen) {
    // The handle is a by-value parameter and so is kept in the coroutine's frame, but seen is a
    // reference. The caller's optional therefore has to outlive the task, which is why the tests
    // declare it before the Task.
    seen = co_await tween.AwaitCompletion();
}

struct StepCase {
    double step;  // [s] per frame
    float duration;
    // Has to be at least 2, because the test runs one frame, then frames - 2, then the last one.
    int frames;  // duration / step
};

class TweenFrames : public TweenTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TweenFrames, FloatEndsExactlyOnTheFrameItsDurationIsReached) {
    const StepCase c = GetParam();
    float value = 2.0f;
    int updates = 0;
    int completions = 0;
    Tweens::Float(box, &value, 10.0f, c.duration).OnUpdate([&] { ++updates; }).OnComplete([&] {
        ++completions;
    });

    // The default ease is OutQuad.
    Frames(1, c.step);
    // For 0.1 s of 0.5 s progress is 0.2, OutQuad gives 1 - 0.8 * 0.8 = 0.36, and the value is 2 +
    // 8 * 0.36 = 4.88.
    const float progress = static_cast<float>(c.step / c.duration);
    EXPECT_NEAR(value, 2.0f + 8.0f * Easing::Evaluate(Ease::OutQuad, progress), 1e-4f);

    // Stops one frame short of the end: with 5 frames this runs 3 after the first one, so 4 have
    // passed and the tween must still be playing.
    Frames(c.frames - 2, c.step);
    EXPECT_LT(value, 10.0f);
    EXPECT_EQ(completions, 0);

    Frames(1, c.step);
    // Exact on purpose: the last update has to write the end value itself, not an interpolation
    // that comes close to it.
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(updates, c.frames);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tweens::IsTweening(&value));

    // An ended tween must stay silent, so further frames may not add an update or a second
    // completion.
    Frames(3, c.step);
    EXPECT_EQ(updates, c.frames);
    EXPECT_EQ(completions, 1);
}

// 1/60 and 1/30 have no exact binary form, so the summed steps can miss the duration by a rounding
// error. These cases check that this costs no extra frame and ends none too early.
INSTANTIATE_TEST_SUITE_P(Tween, TweenFrames,
                         ::testing::Values(StepCase{0.1, 0.5f, 5}, StepCase{1.0 / 60.0, 0.25f, 15},
                                           StepCase{1.0 / 30.0, 1.0f, 30}));

// Starts a tween from its first Update.
class Starter : public Component {
public:
    float value = 0.0f;
    TweenHandle tween;

protected:
    void Update(float /*deltaTime*/) override {
        // The handle is invalid until it is first assigned, so later updates do not start a second
        // tween on the same value.
        if (!tween.IsValid()) {
            tween = Tweens::Float(*this, &value, 1.0f, 1.0f).SetEase(Ease::Linear);
        }
    }
};

TEST_F(TweenTest, CountsFromTheFirstAnimateStepAfterItIsMade) {
    // Made in an Update: advanced by that whole frame.
    Starter& starter = box.AddComponent<Starter>();
    // Update runs before the Tweens step of the same frame, so the new tween already gets 0.1 s of
    // its 1 s.
    Frames(1);
    EXPECT_FLOAT_EQ(starter.value, 0.1f);

    // Made by a callback during the Tweens step: waits for the next frame.
    float first = 0.0f;
    float second = 0.0f;
    // Lasts exactly one frame, so its completion callback runs inside the Tweens step and makes
    // the second tween there.
    Tweens::Float(box, &first, 1.0f, 0.1f).OnComplete([&] {
        Tweens::Float(box, &second, 1.0f, 0.4f).SetEase(Ease::Linear);
    });
    Frames(1);
    EXPECT_EQ(first, 1.0f);
    EXPECT_EQ(second, 0.0f);
    // The first step the second tween gets: 0.1 s of 0.4 s is 0.25.
    Frames(1);
    EXPECT_FLOAT_EQ(second, 0.25f);
}

TEST_F(TweenTest, DelayWaitsAndThenReadsTheStartValue) {
    float value = 0.0f;
    int updates = 0;
    // The delay comes before the duration, so the tween ends at 0.4 s, and OnUpdate stays quiet
    // while it waits.
    Tweens::Float(box, &value, 10.0f, 0.2f).SetEase(Ease::Linear).SetDelay(0.2f).OnUpdate([&] {
        ++updates;
    });

    Frames(1);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(updates, 0);

    value = 4.0f;  // moved by someone else during the delay
    Frames(1);     // the delay is over: the tween begins from 4
    EXPECT_EQ(value, 4.0f);
    // Halfway from 4 to 10, so 7. Had the start value been read when the tween was made, this
    // would be 5.
    Frames(1);
    EXPECT_FLOAT_EQ(value, 7.0f);
    Frames(1);
    EXPECT_EQ(value, 10.0f);
    // Frames 2, 3 and 4 count; the frame on which the delay runs out already makes an update, at
    // progress 0.
    EXPECT_EQ(updates, 3);
}

TEST_F(TweenTest, SequenceHandsLeftOverTimeToTheNextStep) {
    float value = 0.0f;
    float other = 0.0f;
    float inserted = 0.0f;
    std::vector<std::string> order;
    auto first = Tweens::Float(box, &value, 1.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        order.push_back("first");
    });
    auto second = Tweens::Float(box, &value, 3.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        order.push_back("second");
    });
    auto joined = Tweens::Float(box, &other, 1.0f, 0.5f).SetEase(Ease::Linear);
    auto late = Tweens::Float(box, &inserted, 1.0f, 0.1f).SetEase(Ease::Linear);
    // Append places a step at the current end, Join starts one together with the last appended
    // step, and Insert uses an absolute time. So first plays 0 to 0.25, second 0.25 to 0.5, joined
    // 0.25 to 0.75 and late 0.05 to 0.15. The interval then starts after the longer joined step
    // and ends at 0.85, where the callback sits.
    TweenSequence sequence = Tweens::Sequence(box)
                                 .Append(first)
                                 .Append(second)
                                 .Join(joined)
                                 .Insert(0.05f, late)
                                 .AppendInterval(0.1f)
                                 .AppendCallback([&] { order.push_back("callback"); });
    sequence.OnComplete([&] { order.push_back("sequence"); });
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.85f);

    Frames(2);  // 0.2 s
    EXPECT_FLOAT_EQ(value, 0.8f);
    EXPECT_FLOAT_EQ(inserted, 1.0f);  // 0.05 .. 0.15
    // The joined step starts with second at 0.25 s, so nothing has written to it yet.
    EXPECT_EQ(other, 0.0f);

    // 0.3 s: the first step ends at 0.25, and the second has been playing for 0.05 s from
    // where the first one ended.
    Frames(1);
    EXPECT_EQ(first.Status(), TweenStatus::Completed);
    // 0.05 s of 0.25 s is a fifth of the way from 1 to 3. If the left-over time were dropped at
    // the border, the value would still be 1.
    EXPECT_FLOAT_EQ(value, 1.0f + 2.0f * 0.2f);
    EXPECT_FLOAT_EQ(other, 0.1f);

    Frames(2);  // 0.5 s
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

    Frames(3);  // 0.8 s
    EXPECT_TRUE(sequence.IsActive());
    Frames(1);  // 0.9 s: the callback at 0.85 s has been reached
    EXPECT_EQ(other, 1.0f);
    // The sequence's own OnComplete comes after the callback that sits at its very end.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "callback", "sequence"}));
    EXPECT_EQ(sequence.Status(), TweenStatus::Completed);
}

TEST_F(TweenTest, SequenceRefusesChangesOnceStarted) {
    LogCapture log;
    float value = 0.0f;
    auto tween = Tweens::Float(box, &value, 1.0f, 0.2f);
    TweenSequence sequence = Tweens::Sequence(box).Append(tween);
    // A tween can belong to one sequence. The second Append is turned down with one logged error,
    // and the first sequence keeps its step.
    Tweens::Sequence(box).Append(tween);  // already in a sequence
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);

    Frames(1);
    // After the first frame the layout is fixed: the call logs an error and the duration stays 0.2
    // instead of growing to 1.2.
    sequence.AppendInterval(1.0f);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.2f);
}

TEST_F(TweenTest, KillWithoutCompletingStopsWhereItIs) {
    float value = 0.0f;
    int completions = 0;
    auto tween = Tweens::Float(box, &value, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
    });
    std::optional<TweenStatus> seen;
    Task<void> watcher = Watch(tween, seen);

    Frames(3);
    tween.Kill();
    const float stopped = value;
    // These frames show that the value no longer moves, and they also give the watcher the later
    // task step it needs to resume and store the status.
    Frames(10);
    EXPECT_FLOAT_EQ(stopped, 0.3f);
    EXPECT_EQ(value, stopped);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tween.Status(), TweenStatus::Killed);
    EXPECT_EQ(seen, TweenStatus::Killed);
    EXPECT_TRUE(watcher.IsCompleted());
}

TEST_F(TweenTest, KillWithCompletionJumpsToTheEndFirst) {
    float value = 0.0f;
    float later = 0.0f;
    std::vector<std::string> order;
    auto tween =
        Tweens::Float(box, &value, 1.0f, 1.0f).OnComplete([&] { order.push_back("tween"); });
    auto step = Tweens::Float(box, &later, 5.0f, 1.0f);
    // After two frames the sequence is still inside its leading interval, so the step has not
    // begun when the kill comes.
    TweenSequence sequence = Tweens::Sequence(box).AppendInterval(1.0f).Append(step).AppendCallback(
        [&] { order.push_back("callback"); });
    Task<TweenStatus> awaited = tween.AwaitCompletion();

    Frames(2);
    tween.Kill(true);
    // Completing a sequence takes its remaining steps to their ends and runs the callbacks not yet
    // reached, which is why later is 5 and "callback" is recorded. The status is then Completed,
    // not Killed.
    sequence.Kill(true);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(later, 5.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"tween", "callback"}));
    // Read without running another frame: the task from AwaitCompletion is finished by the kill
    // itself, unlike a coroutine that awaits it, which has to wait for a later task step.
    EXPECT_EQ(awaited.Result(), TweenStatus::Completed);
    EXPECT_EQ(sequence.Status(), TweenStatus::Completed);

    tween.Kill(true);  // ended already: nothing more
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(TweenTest, OwnerDestroyedMidTweenEndsItWithoutTouchingTheTarget) {
    CanvasGroup& group = box.AddComponent<CanvasGroup>();
    int writes = 0;
    float mirror = 0.0f;
    auto fade = Tweens::Fade(group, 0.0f, 1.0f);
    // The getter and setter form lets the test count writes, which catches a late write even when
    // it would store the same value.
    auto counted = Tweens::Float(
        box, [&] { return mirror; },
        [&](float v) {
            mirror = v;
            ++writes;
        },
        1.0f, 1.0f);
    int completions = 0;
    fade.OnComplete([&] { ++completions; });
    std::optional<TweenStatus> fadeSeen;
    std::optional<TweenStatus> countedSeen;
    Task<void> fadeWatcher = Watch(fade, fadeSeen);
    Task<void> countedWatcher = Watch(counted, countedSeen);

    Frames(2);
    runtime.Destroy(box);
    Frames(1);  // still stepped: the object goes at the end of this frame
    const int writesBefore = writes;
    // Two ordinary frames plus the one in which the destruction was pending.
    EXPECT_EQ(writesBefore, 3);

    Frames(5);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(completions, 0);
    // An optional that was never filled compares unequal to a status, so this also proves that the
    // watcher resumed.
    EXPECT_EQ(fadeSeen, TweenStatus::OwnerDestroyed);
    EXPECT_EQ(countedSeen, TweenStatus::OwnerDestroyed);
    EXPECT_FALSE(fade.IsActive());
    // The manager must drop the ended tweens as well, not just stop stepping them.
    EXPECT_EQ(TweenManager::Of(runtime).ActiveCount(), 0u);
}

TEST_F(TweenTest, IsTweeningFollowsRunningAndPausedTweensOfATarget) {
    GameObject& crate = runtime.CreateObject("crate");
    EXPECT_FALSE(Tweens::IsTweening(crate.GetTransform()));

    auto move = Tweens::Move(crate, Vector3{1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    EXPECT_TRUE(Tweens::IsTweening(crate.GetTransform()));
    EXPECT_TRUE(Tweens::IsTweening(crate));  // the owner
    EXPECT_FALSE(Tweens::IsTweening(box));

    Frames(2);
    move.Pause();
    // Paused frames do not count towards the tween, so the position stays at 0.2 and the next
    // played frame brings it to 0.3.
    Frames(3);
    EXPECT_TRUE(Tweens::IsTweening(crate.GetTransform()));
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().x, 0.2f);
    move.Play();
    Frames(1);
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().x, 0.3f);

    EXPECT_EQ(Tweens::KillTweensOf(crate.GetTransform()), 1);
    EXPECT_FALSE(Tweens::IsTweening(crate.GetTransform()));
    EXPECT_EQ(move.Status(), TweenStatus::Killed);

    // Inside a sequence: killing a step's target stops that step, and the sequence goes on.
    auto grow = Tweens::Scale(crate, 2.0f, 0.5f);
    bool reachedEnd = false;
    // The sequence belongs to box while its step belongs to crate, so the kill below can match the
    // step without matching the sequence.
    auto sequence = Tweens::Sequence(box).Append(grow).AppendCallback([&] { reachedEnd = true; });
    EXPECT_TRUE(Tweens::IsTweening(crate.GetTransform()));
    Frames(1);
    // Matches by owner, whereas the earlier call matched by target. The count of 1 is the step
    // alone.
    EXPECT_EQ(Tweens::KillTweensOf(crate), 1);
    EXPECT_FALSE(Tweens::IsTweening(crate.GetTransform()));
    EXPECT_TRUE(sequence.IsActive());
    // The killed step keeps its place in the timeline: the callback at 0.5 s is reached within the
    // 0.6 s played in all, while the scale stays where the kill left it.
    Frames(5);
    EXPECT_TRUE(reachedEnd);
    EXPECT_LT(crate.GetTransform().LocalScale().x, 2.0f);
}

// A game component that hides its panel and waits for the fade.
class Panel : public Component {
public:
    std::optional<TweenStatus> outcome;

    // Needs a CanvasGroup on the same object. The outcome is stored through this after the wait,
    // so the panel has to stay alive until the task has completed.
    Task<void> Hide() {
        auto* group = GetGameObject().GetComponent<CanvasGroup>();
        outcome = co_await Tweens::Fade(*group, 0.0f, 0.4f).AwaitCompletion();
    }
};

TEST_F(TweenTest, CanvasGroupFadesOutOverFourTenthsOfASecond) {
    CanvasGroup& group = box.AddComponent<CanvasGroup>();
    Panel& panel = box.AddComponent<Panel>();
    Task<void> hiding = panel.Hide();

    Frames(2);
    // 0.2 s of 0.4 s is progress 0.5, where OutQuad gives 0.75, so the alpha has fallen from 1 to
    // 0.25.
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f - Easing::Evaluate(Ease::OutQuad, 0.5f));
    EXPECT_TRUE(Tweens::IsTweening(group));
    Frames(2);
    EXPECT_EQ(group.Alpha(), 0.0f);
    EXPECT_FALSE(hiding.IsCompleted());  // awaiters resume in a later frame's task step
    Frames(1);
    EXPECT_TRUE(hiding.IsCompleted());
    EXPECT_EQ(panel.outcome, TweenStatus::Completed);
}

TEST_F(TweenTest, ColourFadesChangeOnlyTheAlpha) {
    SpriteRenderer& sprite = box.AddComponent<SpriteRenderer>();
    sprite.SetColor(Color{0.2f, 0.4f, 0.6f, 1.0f});
    CanvasImage& image = runtime.CreateObject("image").AddComponent<CanvasImage>();
    image.SetColor(Color{0.1f, 0.3f, 0.5f, 0.0f});
    Tweens::Fade(sprite, 0.5f, 0.2f);
    Tweens::Fade(image, 1.0f, 0.2f);

    Frames(2);
    // The whole colour is compared, so a fade that disturbed red, green or blue would fail here
    // too.
    EXPECT_EQ(sprite.GetColor(), (Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_EQ(image.GetColor(), (Color{0.1f, 0.3f, 0.5f, 1.0f}));
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndKillsOnlyItsTween) {
    LogCapture log;
    float broken = 0.0f;
    float fine = 0.0f;
    auto failing =
        Tweens::Float(box, &broken, 1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("boom"); });
    Tweens::Float(box, &fine, 1.0f, 0.2f);

    // The callback throws in the first frame and the kill prevents a second call in the next one,
    // so exactly one error is logged. The other tween still reaches its end at 0.2 s.
    Frames(2);
    EXPECT_EQ(failing.Status(), TweenStatus::Killed);
    EXPECT_EQ(fine, 1.0f);
    // An ASSERT because the next line indexes the list, which must not be empty.
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("boom"), std::string::npos);
}

// The runtime is held by pointer so that it can end while the handle and the task are still in
// scope. Only 0.1 s of the 10 s has been played, so the tween cannot have completed by itself.
TEST(TweenRuntime, EndingTheRuntimeCompletesAwaitersWithOwnerDestroyed) {
    auto runtime = std::make_unique<Runtime>();
    TweenManager::Of(*runtime);
    GameObject& box = runtime->CreateObject("box");
    float value = 0.0f;
    auto tween = Tweens::Float(box, &value, 1.0f, 10.0f);
    Task<TweenStatus> awaited = tween.AwaitCompletion();
    runtime->RunFrame(0.1);

    // No frame runs after this, so tearing down the runtime has to finish the awaiting task
    // itself. The box reference is dangling from here on.
    runtime.reset();
    ASSERT_TRUE(awaited.IsCompleted());
    EXPECT_EQ(awaited.Result(), TweenStatus::OwnerDestroyed);
    EXPECT_FALSE(tween.IsActive());
}

}  // namespace
