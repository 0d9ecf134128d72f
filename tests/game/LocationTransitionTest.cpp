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
#include "tests/TestWorld.h"

namespace {

using Gameplay::UI::UILocationTransition;

// A power of two, so that the waits and fades end on frame boundaries as far as they can.
constexpr double kStep = 1.0 / 64.0;

// Two animations: one ending before the first half-second wait does, one after it.
constexpr const char* kSkeleton = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "cover", "bone": "root", "attachment": "cover"}],
  "skins": {"default": {"cover": {"cover": {"image": "cover.svg", "width": 100, "height": 100}}}},
  "animations": {
    "short": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.2, "angle": 10}]}}},
    "long": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1.5, "angle": 10}]}}}
  }
})";

// The transition with its content (the animation and the popup); the popup's button hides it.
std::string Scene(const std::string& animation) {
    return R"({"name": "Transition", "objects": [
      {"name": "EventSystem", "components": [
         {"type": "Engine::EventSystem"}, {"type": "Utils::EventBlocker::EventSystemIntreruption"}]},
      {"id": "transition", "name": "Transition", "components": [
         {"type": "Engine::Canvas", "fields": {"referenceResolution": [540, 960]}},
         {"type": "Gameplay::UI::UILocationTransition", "fields": {
            "_skeletonGraphic": {"ref": "cover"},
            "_animationReference": "skeletons/cover.json#)" +
           animation + R"(",
            "_content": {"ref": "content"}, "_popup": {"ref": "popup"},
            "_controls": {"ref": "controls"}}}],
       "children": [{"id": "content", "name": "Content", "children": [
         {"name": "Cover", "components": [
            {"type": "Engine::CanvasRect", "fields": {"sizeDelta": [540, 960]}},
            {"type": "Engine::SkeletonGraphic", "id": "cover", "fields": {"skeletonData": "skeletons/cover.json"}}]},
         {"name": "Popup", "components": [{"type": "Engine::CanvasGroup", "id": "popup"}], "children": [
           {"name": "Continue", "components": [
              {"type": "Engine::CanvasRect", "fields": {"sizeDelta": [200, 100]}},
              {"type": "Engine::CanvasImage"}, {"type": "Engine::CanvasGroup", "id": "controls"},
              {"type": "Engine::Button", "fields": {"clicked": [
                 {"object": {"ref": "transition"}, "component": "Gameplay::UI::UILocationTransition",
                  "method": "Hide"}]}}]}]}]}]}
    ]})";
}

class LocationTransitionTest : public ::testing::Test {
protected:
    void Load(const std::string& animation) {
        world_.WriteFile("skeletons/cover.json", kSkeleton);
        world_.WriteFile("cover.svg",
                         R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
        world_.LoadSceneText(Scene(animation));
        transition_ = &world_.Get<UILocationTransition>("Transition");
        world_.Step();
    }
    Engine::CanvasGroup& Popup() { return *transition_->Popup(); }
    bool TakesTouches() { return Popup().Interactable() && Popup().BlocksRaycasts(); }
    void TapContinue() {
        const std::optional<Engine::Rect> rect =
            Engine::CanvasRect::ScreenRectOf(world_.Object("Continue"));
        if (!rect) {
            throw std::runtime_error("the Continue button is not on the screen");
        }
        world_.Tap(rect->Center());
    }
    double Now() const { return world_.Runtime().GetClock().Time(); }
    // Steps until `condition` holds; the time it took from `from` [s].
    template <class Condition>
    double SecondsUntil(const char* what, double from, Condition condition) {
        world_.StepUntil(what, world_.FramesIn(5.0), condition);
        return Now() - from;
    }

    HotelTests::TestWorld world_{HotelTests::TestWorld::Options().Step(kStep).Screen(540, 960)};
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
    double fadeStart;  // [s] after Show
    const char* name;
};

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

    const double fadeStart =
        SecondsUntil("the fade-in starts", shown, [&] { return Popup().Alpha() > 0.0f; });
    EXPECT_NEAR(fadeStart, c.fadeStart, 2 * kStep);
    // Partly visible, and a tap on its control is dropped.
    ASSERT_LT(Popup().Alpha(), 1.0f);
    EXPECT_FALSE(TakesTouches());
    TapContinue();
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
    blocker.AddRestriction(transition_);
    transition_->Show();
    const Engine::CanvasGroup& controls = world_.Get<Engine::CanvasGroup>("Continue");
    world_.Step();
    EXPECT_EQ(controls.Alpha(), UILocationTransition::kDimmedAlpha);  // fading in
    world_.StepUntil("the popup takes touches", world_.FramesIn(3.0),
                     [&] { return TakesTouches(); });
    TapContinue();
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
    world_.StepSeconds(0.3);
    EXPECT_TRUE(transition_->IsShown());
    EXPECT_LT(Popup().Alpha(), 1.0f);
    const double gone =
        SecondsUntil("the content is hidden", hidden, [&] { return !transition_->IsShown(); });
    EXPECT_NEAR(gone, UILocationTransition::kFadeDuration, 3 * kStep);
    EXPECT_EQ(Popup().Alpha(), 0.0f);
    EXPECT_FALSE(TakesTouches());
}

}  // namespace
