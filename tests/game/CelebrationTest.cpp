/*
 * Drives the started game through taps and stepped frames, then checks when its celebration burst
 * and flying coins appear, where they are on screen and which sounds go with them. The fixture's
 * helpers read the live singletons and look objects up by name without null checks, so each test
 * calls Start() before using them. Sound checks compare total play counts, so an expected 1 also
 * rules out a second play. Position checks compare screen-space centres, taken after the frames
 * that move the camera or the coins.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Audio/AudioSource.h"
#include "engine/Math/Rect.h"
#include "game/Gameplay/HotelStats.h"
#include "game/Gameplay/UI/UICelebration.h"
#include "game/Utils/CoinFlight.h"
#include "game/Utils/RewardAnimation.h"
#include "tests/game/ShippedGame.h"

using HotelTests::Game;
using HotelTests::GameTapTest;
using HotelTests::kStep;

namespace {

// The shipped game's celebrations and flying coins.
class CelebrationTest : public GameTapTest {
protected:
    Gameplay::UI::UICelebration& Celebration() { return *Gameplay::UI::UICelebration::Instance(); }
    Utils::CoinFlight& Coins() { return *Utils::CoinFlight::Instance(); }
    std::uint64_t Plays(const std::string& source) {
        return runtime_.FindObject(source)->GetComponent<Engine::AudioSource>()->PlayCount();
    }
    bool ConfettiShown() { return runtime_.FindObject("Confetti 1")->ActiveSelf(); }
    // An object without a screen rect yields the centre of a default Rect instead of failing here,
    // so a wrong position shows up only in the caller's comparison.
    static Engine::Vector2 CentreOf(const Engine::GameObject& object) {
        return Engine::CanvasRect::ScreenRectOf(object).value_or(Engine::Rect{}).Center();
    }
    Engine::Vector2 CentreOf(const std::string& name) {
        return CentreOf(*runtime_.FindObject(name));
    }
    // The cast drops any fraction of a frame; the two extra frames carry the count past the end of
    // the span.
    static int Frames(double seconds) { return static_cast<int>(seconds / kStep) + 2; }
};

}  // namespace

TEST_F(CelebrationTest, BuildingARoomBurstsOverItWithTheBuiltSound) {
    Game& game = Start();
    ASSERT_FALSE(Celebration().Playing());
    ASSERT_FALSE(ConfettiShown());
    TapArea("Room 2");  // built for 40 of the fresh record's 60
    world_.Step(30);
    ASSERT_TRUE(Shown(game.UnlockPanel()));
    // Opening the unlock panel must stay silent; only the purchase plays the sound.
    EXPECT_EQ(Plays("Built"), 0u);
    TapControl("Unlock Button");
    ASSERT_FALSE(Area("Room 2").Locked());
    EXPECT_TRUE(Celebration().Playing());
    EXPECT_TRUE(ConfettiShown());
    EXPECT_EQ(Plays("Built"), 1u);
    EXPECT_EQ(Plays("Stage Done"), 0u);
    // The burst follows the room while the camera brings it above the upgrade panel.
    world_.Step(20);
    // Projected after the stepping, because the camera's movement changes where the same world
    // point lands on screen.
    const Engine::Vector2 room =
        OnScreen(Area("Room 2").GetTransform().TransformPoint({0, 0.8f, 0}));
    const Engine::Vector2 burst = CentreOf("Celebration");
    EXPECT_NEAR(burst.x, room.x, 1.0f);
    EXPECT_NEAR(burst.y, room.y, 1.0f);
    world_.Step(Frames(1.1));
    EXPECT_FALSE(Celebration().Playing());
    EXPECT_FALSE(ConfettiShown());
    EXPECT_FALSE(runtime_.FindObject("Celebration Ring")->ActiveSelf());
}

TEST_F(CelebrationTest, OnlyAPurchaseThatCompletesAStageIsCelebrated) {
    Game& game = Start();
    State().AddMoney(5000);
    TapArea("Room 1");
    world_.Step(40);
    ASSERT_TRUE(Shown(game.UpgradePanel()));
    // A rise in Exp is the sign that a stage was completed; the loop presses until it changes, and
    // the cap of 20 turns a stage that never completes into a failed assertion.
    const int32_t exp = State().UserState().Exp;
    int presses = 0;
    while (State().UserState().Exp == exp && presses < 20) {
        EXPECT_EQ(Plays("Stage Done"), 0u) << "after " << presses << " presses";
        TapControl("Upgrade Button");
        ++presses;
        if (State().UserState().Exp == exp) {
            EXPECT_FALSE(Celebration().Playing());
        }
        // Also runs after the completing press, so the burst checked below has already been
        // playing for 40 frames.
        world_.Step(40);  // the panel's block after a purchase
    }
    ASSERT_GT(State().UserState().Exp, exp);
    EXPECT_EQ(Plays("Stage Done"), 1u);
    EXPECT_EQ(Plays("Star"), 1u);
    EXPECT_EQ(Plays("Built"), 0u);
    // Over the item's icon in the panel.
    EXPECT_TRUE(Celebration().Playing());
    const Engine::Vector2 icon = CentreOf("Icon Frame");
    const Engine::Vector2 burst = CentreOf("Celebration");
    EXPECT_NEAR(burst.x, icon.x, 1.0f);
    EXPECT_NEAR(burst.y, icon.y, 1.0f);
}

TEST_F(CelebrationTest, MoneyEarnedOnTheScreenSendsCoinsToTheMoneyCounter) {
    Start();
    Utils::RewardAnimation& rewards = *Utils::RewardAnimation::Instance();
    const Engine::Vector3 desk = Area("Room 1").GetTransform().Position();
    const int64_t money = State().UserState().Money;
    rewards.PlayEffect(desk, 7);
    EXPECT_EQ(Coins().Flying(), 3);
    EXPECT_EQ(State().UserState().Money, money);  // only a picture: the payment is made elsewhere
    // Off the picture: nothing flies.
    rewards.PlayEffect(desk + Engine::Vector3{500.0f, 0.0f, 0.0f}, 7);
    EXPECT_EQ(Coins().Flying(), 3);
    // The pool of nine is shared; a flight with too few coins free sends those there are.
    rewards.PlayEffect(desk, 7);
    // No frame runs between these calls, so no coin lands: 3 in the air become 6, then 9, and the
    // next call finds none free.
    rewards.PlayEffect(desk, 7);
    EXPECT_EQ(Coins().Flying(), 9);
    rewards.PlayEffect(desk, 7);
    EXPECT_EQ(Coins().Flying(), 9);
    // 0.6 + 2 * 0.08 is 0.76 s, which leaves room for the last of a flight's three coins to start
    // two gaps after the first.
    world_.Step(Frames(0.6 + 2 * 0.08));
    EXPECT_EQ(Coins().Flying(), 0);
    // Each landed on the counter's coin (which bumps as they land).
    const Engine::Rect target =
        Engine::CanvasRect::ScreenRectOf(*runtime_.FindObject("Money")->Find("Coin")).value();
    for (int i = 1; i <= 9; ++i) {
        EXPECT_TRUE(target.Contains(CentreOf("Flying Coin " + std::to_string(i)))) << i;
    }
}

TEST_F(CelebrationTest, AGuestsPaymentAtTheDeskSendsCoins) {
    Start();
    const int64_t before = Gameplay::HotelStats::Current().checkIns;
    // Stops as soon as the check-in is counted, while the coins are still in the air; stepping on
    // could let them land.
    world_.StepUntil("a guest checks in", 6000,
                     [&] { return Gameplay::HotelStats::Current().checkIns > before; });
    EXPECT_GT(Coins().Flying(), 0);
}
