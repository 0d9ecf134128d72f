/*
 * Runs the location transition in a test world with fixed frames and checks what the player would
 * see against the world's clock: hidden at first, a cover animation, a popup that fades in and
 * then takes touches, and a fade-out that ends hidden. Each test calls Load first, because the
 * other transition helpers work on the scene and the pointer it sets up. Durations come from Now()
 * readings, so they are in the world's time, accurate to a few frames.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Math/Rect.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Render/CanvasRect.h"
#include "game/Gameplay/UI/UILocationTransition.h"
#include "game/Utils/EventBlocker/EventSystemIntreruption.h"
#include "tests/InstanceScene.h"
#include "tests/TestWorld.h"

namespace {

using Gameplay::UI::UILocationTransition;

// A power of two, so that the waits and fades end on frame boundaries as far as they can.
constexpr double kStep = 1.0 / 64.0;

// The transition with its content (the animation and the popup), whose popup's button hides it
// (templates/location-transition.json). Its cover (skeletons/cover.json) has two animations:
// "short" (0.2 s) ends before the first half-second wait does, "long" (1.5 s) after it.
class LocationTransitionTest : public ::testing::Test {
protected:
    // The animation name becomes the part after "#" in the reference, so "short" gives
    // "skeletons/cover.json#short". One frame runs before the test looks at anything.
    void Load(const std::string& animation) {
        world_.LoadSceneText(HotelTests::InstanceScene(
            "templates/location-transition.json",
            {{"transition",
              "Gameplay::UI::UILocationTransition",
              {{"_animationReference", "skeletons/cover.json#" + animation}}}}));
        transition_ = &world_.Get<UILocationTransition>("Transition");
        world_.Step();
    }
    Engine::CanvasGroup& Popup() { return *transition_->Popup(); }
    // Both flags must hold, so a popup that has switched only one of them still counts as closed
    // to touches.
    bool TakesTouches() { return Popup().Interactable() && Popup().BlocksRaycasts(); }
    void TapContinue() {
        const std::optional<Engine::Rect> rect =
            Engine::CanvasRect::ScreenRectOf(world_.Object("Continue"));
        // Without a rectangle there is no point to tap. Throwing fails the test here instead of
        // letting a later expectation fail for an unclear reason.
        if (!rect) {
            throw std::runtime_error("the Continue button is not on the screen");
        }
        world_.Tap(rect->Center());
    }
    double Now() const { return world_.Runtime().GetClock().Time(); }
    // Steps until `condition` holds; the time it took from `from` [s].
    template <class Condition>
    double SecondsUntil(const char* what, double from, Condition condition) {
        // The limit of 5 s leaves room for the longest wait measured here, about 2.5 s: a fade
        // that starts at 2.0 s and lasts half a second.
        world_.StepUntil(what, world_.FramesIn(5.0), condition);
        return Now() - from;
    }

    HotelTests::TestWorld world_{HotelTests::TestWorld::Options().Step(kStep).Screen(540, 960)};
    // Null until Load has run, and it points into the scene of world_, so helpers such as Popup()
    // must not be called earlier.
    UILocationTransition* transition_ = nullptr;
};

TEST_F(LocationTransitionTest, StartsHiddenTransparentAndDeafToTouches) {
    Load("short");
    EXPECT_FALSE(transition_->IsShown());
    EXPECT_EQ(Popup().Alpha(), 0.0f);
    EXPECT_FALSE(Popup().Interactable());
    EXPECT_FALSE(Popup().BlocksRaycasts());
}

struct TimingCase {
    const char* animation;
    // The longer of the animation and 0.5 s, plus another 0.5 s. "short" gives max(0.2, 0.5) + 0.5
    // = 1.0, and "long" gives max(1.5, 0.5) + 0.5 = 2.0.
    double fadeStart;  // [s] after Show
    const char* name;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const TimingCase& c, std::ostream* out) {
    *out << c.name;
}

class LocationTransitionTimingTest : public LocationTransitionTest,
                                     public ::testing::WithParamInterface<TimingCase> {};

TEST_P(LocationTransitionTimingTest,
       ThePopupFadesInHalfASecondAfterTheLaterOfTheAnimationAndHalfASecond) {
    const TimingCase& c = GetParam();
    Load(c.animation);
    const double shown = Now();
    transition_->Show();
    EXPECT_TRUE(transition_->IsShown());
    EXPECT_EQ(world_.Get<Engine::SkeletonGraphic>("Cover")
                  .GetAnimationState()
                  ->GetCurrent(0)
                  ->AnimationName(),
              c.animation);

    // The first frame with any opacity marks the start of the fade, so the reading can lag the
    // true start by a frame; the tolerance of two frames is 1/32 s.
    const double fadeStart =
        SecondsUntil("the fade-in starts", shown, [&] { return Popup().Alpha() > 0.0f; });
    EXPECT_NEAR(fadeStart, c.fadeStart, 2 * kStep);
    // Partly visible, and a tap on its control is dropped.
    ASSERT_LT(Popup().Alpha(), 1.0f);
    EXPECT_FALSE(TakesTouches());
    TapContinue();
    // Measured from the same moment as fadeStart, so the difference of the two is the length of
    // the fade alone. Had the earlier tap been accepted, the popup would be on its way out instead
    // of fully opaque.
    const double touches =
        SecondsUntil("the popup takes touches", shown, [&] { return TakesTouches(); });
    EXPECT_NEAR(touches - fadeStart, UILocationTransition::kFadeDuration, 2 * kStep);
    EXPECT_EQ(Popup().Alpha(), 1.0f);
    EXPECT_TRUE(transition_->IsShown());
}

INSTANTIATE_TEST_SUITE_P(Animations, LocationTransitionTimingTest,
                         ::testing::Values(TimingCase{"short", 1.0, "ShorterThanTheWait"},
                                           TimingCase{"long", 2.0, "LongerThanTheWait"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(LocationTransitionTest, ItsControlWaitsForTheBlockAndHidesTheContentOnlyAfterTheFadeOut) {
    Load("short");
    auto& blocker = *Utils::EventBlocker::EventSystemIntreruption::Instance();
    // The restriction is registered under the transition's pointer, and the same pointer lifts it
    // further down.
    blocker.AddRestriction(transition_);
    transition_->Show();
    const Engine::CanvasGroup& controls = world_.Get<Engine::CanvasGroup>("Continue");
    world_.Step();
    EXPECT_EQ(controls.Alpha(), UILocationTransition::kDimmedAlpha);  // fading in
    world_.StepUntil("the popup takes touches", world_.FramesIn(3.0),
                     [&] { return TakesTouches(); });
    TapContinue();
    // One second is longer than a whole fade-out, so a tap that had got through would have hidden
    // the content by now.
    world_.StepSeconds(1.0);
    EXPECT_EQ(Popup().Alpha(), 1.0f);
    EXPECT_TRUE(transition_->IsShown());
    // Shown but blocked: Continue does not look ready.
    EXPECT_EQ(controls.Alpha(), UILocationTransition::kDimmedAlpha);

    blocker.RemoveRestriction(transition_);
    world_.Step();
    EXPECT_EQ(controls.Alpha(), 1.0f);
    TapContinue();
    const double hidden = Now();
    // At 0.3 s the half-second fade-out is under way but unfinished: the popup is already less
    // than opaque while the content still counts as shown.
    world_.StepSeconds(0.3);
    EXPECT_TRUE(transition_->IsShown());
    EXPECT_LT(Popup().Alpha(), 1.0f);
    // Timed from the tap and not from the 0.3 s check, so the result is the full fade-out.
    const double gone =
        SecondsUntil("the content is hidden", hidden, [&] { return !transition_->IsShown(); });
    EXPECT_NEAR(gone, UILocationTransition::kFadeDuration, 3 * kStep);
    EXPECT_EQ(Popup().Alpha(), 0.0f);
    EXPECT_FALSE(TakesTouches());
}

}  // namespace
