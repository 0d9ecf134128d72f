#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Animation/Animator.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Render/CanvasImage.h"
#include "engine/Render/RichTextLabel.h"
#include "engine/Services/Log.h"
#include "engine/Skeleton/TrackEntry.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/SkeletonGraphic.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/Upgrades/UI/UIUpgradeItem.h"
#include "game/Gameplay/Upgrades/UI/UIUpgradePanel.h"
#include "game/Gameplay/Upgrades/UI/UIUpgradePanelHeader.h"
#include "game/Gameplay/Upgrades/UpgradableArea.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"
#include "game/Utils/EnergyAlert.h"
#include "game/Utils/EventBlocker/EventSystemIntreruption.h"
#include "tests/InstanceScene.h"
#include "tests/TestWorld.h"

namespace {

using Gameplay::Upgrades::UpgradableItem;
using Gameplay::Upgrades::UI::UIUpgradePanel;

// One frame at 60 per second, about 16.7 ms. The frame counts in these tests are chosen for this
// length and have to be worked out again if it changes.
constexpr double kStep = 1.0 / 60.0;

// A suite whose bed (level 0, LevelStep 5, unlock 10, then 20 more per level) earns 5 a level
// and needs 2 energy a level, a generator room of 4 energy, and the upgrade panel with two list
// entries, the header with two stat rows, the effect pool with one graphic and the input blocker.
class UpgradePanelTest : public ::testing::Test {
protected:
    // The three backgrounds that Entry1 names are written as empty SVG files before any scene is
    // loaded, so their paths lead to real files.
    UpgradePanelTest() {
        for (const char* background : {"sel.svg", "bought.svg", "locked.svg"}) {
            world_.WriteFile(background, "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
        }
    }

    // The suite world (templates/upgrade-panel-suite.json) with the bed and the generator at
    // these levels. Its hotel's target is far off: a star here is a point of experience, not a
    // level-up.
    void Load(int bedLevel, int generatorLevel = 1) {
        world_.LoadSceneText(HotelTests::InstanceScene(
            "templates/upgrade-panel-suite.json",
            {{"Bed", "Gameplay::Upgrades::RewardUpgradableItem", {{"_level", bedLevel}}},
             {"Generator",
              "Gameplay::Upgrades::EnergyUpgradableItem",
              {{"_level", generatorLevel}}}}));
        world_.Step(2);
    }

    // Opens the panel on the suite (or the generator room) and lets it fade in.
    void Open(const std::string& area = "Suite") {
        Gameplay::Game& game = *Gameplay::Game::Instance();
        game.HandleUpgradePanel(&world_.Get<Gameplay::Upgrades::UpgradableArea>(area));
        world_.Step(12);
    }
    UIUpgradePanel& Panel() { return world_.Get<UIUpgradePanel>("Panel"); }
    UpgradableItem& Bed() { return world_.Get<UpgradableItem>("Bed"); }
    std::string Text(const std::string& name) {
        return world_.Get<Engine::RichTextLabel>(name).Text();
    }
    // The animation the effect graphic plays, or "" while it is free.
    std::string Effect() {
        Engine::GameObject& effect = world_.Object("Effect");
        if (!effect.ActiveSelf()) {
            return "";
        }
        auto* state = effect.GetComponent<Engine::SkeletonGraphic>()->GetAnimationState();
        auto entry = state ? state->GetCurrent(0) : nullptr;
        return entry ? entry->AnimationName() : "?";
    }
    Engine::AudioSource& Sound(const std::string& name) {
        return world_.Get<Engine::AudioSource>(name);
    }
    bool Blocked() {
        return Utils::EventBlocker::EventSystemIntreruption::Instance()->IsRestricted();
    }
    Core::State::GamePlayState& State() { return *Core::State::GamePlayState::Instance(); }

    // The shipped upgrade effect's skeleton plays the purchases' effects.
    HotelTests::TestWorld world_{HotelTests::TestWorld::Options()
                                     .Assets({HotelTests::kShippedAssets, HotelTests::kTestAssets})
                                     .Step(kStep)};
    Engine::LogCapture& log_ = world_.Log();
};

}  // namespace

// An item not yet bought is shown with zeros. The growth rule alone would give a reward of 5 + 0 -
// 1 = 4 at level 0, but the panel prints 0 and offers the whole first level as the gain: +5 reward
// and +2 energy.
TEST_F(UpgradePanelTest, ALevelZeroItemShowsNothingYetAndOffersItsUnlockPrice) {
    Load(0);
    State().AddMoney(10);
    Open();
    ASSERT_TRUE(Panel().GetGameObject().ActiveSelf());
    EXPECT_EQ(Text("Level"), "Level 0");
    EXPECT_EQ(Text("Row1"), "0");  // reward
    EXPECT_EQ(Text("Row1Next"), "+5");
    EXPECT_EQ(Text("Row2"), "0");  // energy
    EXPECT_EQ(Text("Row2Next"), "+2");
    EXPECT_FALSE(world_.Object("Row3").ActiveSelf());  // the bed has two stats
    EXPECT_EQ(Text("Button"), "10");
    EXPECT_TRUE(world_.Get<Engine::Button>("Button").Interactable());  // 10 of 10 is enough
    EXPECT_EQ(Text("Entry1"), "0");
    // The second entry has no item and is hidden; the first, selected, shows its arrow.
    EXPECT_FALSE(world_.Object("Entry2").ActiveSelf());
    EXPECT_TRUE(world_.Object("Bed-arrow").ActiveSelf());
    EXPECT_EQ(world_.Get<Engine::CanvasImage>("Entry1").Image().path, "sel.svg");
    // A change of money while the panel is open leaves the button until the panel refreshes.
    ASSERT_TRUE(State().RemoveMoney(1));
    // Only 9 of the 10 needed are left here, yet the button stays enabled, because its state is
    // worked out when the panel refreshes and not on each change of money.
    EXPECT_TRUE(world_.Get<Engine::Button>("Button").Interactable());
}

TEST_F(UpgradePanelTest, LevelStepFiveStarsTheFifthLevelGrantsOneExpAndEmptiesTheBar) {
    Load(0, 10);  // 40 energy: enough for every level here
    State().AddMoney(10 + 19 + 20 + 40 + 60 + 1);
    Open();
    struct Step {
        int level;
        int32_t price;  // 10 to unlock, then 20 at a growth of 1 for each level past the first
        const char* effect;
        int32_t exp;
        float bar;
    };
    const std::vector<Step> steps = {
        {1, 10, "upgrade", 0, 0.2f}, {2, 19, "upgrade", 0, 0.4f}, {3, 20, "upgrade", 0, 0.6f},
        {4, 40, "upgrade", 0, 0.8f}, {5, 60, "star", 1, 0.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.level);
        const int32_t money = State().UserState().Money;
        EXPECT_EQ(Text("Button"), std::to_string(step.price));  // the button shows the charge
        const std::uint64_t stars = Sound("Star Sound").PlayCount();
        const std::uint64_t upgrades = Sound("Upgrade Sound").OneShotCount();
        log_.Clear();
        Panel().UpgradeClick();
        EXPECT_TRUE(Blocked());
        EXPECT_EQ(Bed().Level(), step.level);
        EXPECT_EQ(State().UserState().Money, money - step.price);
        EXPECT_EQ(State().UserState().Exp, step.exp);
        EXPECT_EQ(Effect(), step.effect);
        EXPECT_EQ(Text("Level"), "Level " + std::to_string(step.level));
        EXPECT_FLOAT_EQ(world_.Get<Engine::CanvasImage>("Bar").FillAmount(), step.bar);
        EXPECT_EQ(Sound("Star Sound").PlayCount(), stars + (step.exp == 1 ? 1u : 0u));
        EXPECT_EQ(Sound("Upgrade Sound").OneShotCount(), upgrades + 1);
        // The block is lifted 100 ms after the purchase, not before.
        world_.Step(5);
        EXPECT_TRUE(Blocked());
        world_.Step(2);
        EXPECT_FALSE(Blocked());
        world_.Step(90);  // the effect ends and frees its graphic
    }
    EXPECT_EQ(State().UserState().Money, 1);
    EXPECT_EQ(Text("Button"), "80");
    EXPECT_FALSE(world_.Get<Engine::Button>("Button").Interactable());
}

// The money would be enough, so energy alone stops the purchase. The refused click must leave
// level, money and effect as they were and may not leave the input blocked.
TEST_F(UpgradePanelTest, TooLittleEnergyChargesNothingLogsTheNeedAndUnblocksAtOnce) {
    Load(1, 0);  // the generator makes nothing; the suite's bed already takes 2
    State().AddMoney(100);
    Open();
    // Read before the click, because the log line is built from this figure. The 2 added to it
    // below is the bed's extra need from level 1 to level 2: 4 - 2.
    const int32_t free = Gameplay::Game::Instance()->Hotel()->EnergyRoom()->GetFreeEnergy();
    Panel().UpgradeClick();
    EXPECT_TRUE(log_.Contains(
        Engine::LogLevel::Info,
        "no enough energy: " + std::to_string(free) + " requiered: " + std::to_string(free + 2)));
    EXPECT_EQ(Bed().Level(), 1);
    EXPECT_EQ(State().UserState().Money, 100);
    // No frames have passed since the click, so the block is gone at once instead of after the 100
    // ms that follow a purchase.
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(Effect(), "");
    // The alert is an animator state, so one frame has to run before it can be read.
    world_.Step();
    EXPECT_EQ(world_.Get<Engine::Animator>("Alert").CurrentState(), "Show");  // the alert plays
}

// The needle turns from -90 degrees with nothing free to 90 with everything free: -90 + 180 x free
// / generated. The scene part then checks that the panel puts this angle on the real needle.
TEST_F(UpgradePanelTest, TheEnergyRoomsNeedleShowsTheShareOfFreeEnergy) {
    struct Case {
        int32_t free;
        int32_t generated;
        float angle;
    };
    // Free energy below zero is held at -90, and a room that generates nothing also gives -90
    // instead of dividing by zero. Half free, 2 of 4, is 0 degrees.
    for (const Case& c : std::vector<Case>{
             {0, 0, -90.0f}, {-3, 4, -90.0f}, {0, 4, -90.0f}, {2, 4, 0.0f}, {4, 4, 90.0f}}) {
        EXPECT_FLOAT_EQ(UIUpgradePanel::NeedleAngle(c.free, c.generated), c.angle)
            << c.free << " of " << c.generated;
    }
    Load(1, 1);  // 4 generated, 2 taken by the bed
    // For the energy room the panel swaps its summary: the gauge is shown and the suite's reward
    // figure is hidden.
    Open("Generators");
    EXPECT_TRUE(world_.Object("Gauge").ActiveSelf());
    EXPECT_FALSE(world_.Object("Reward").ActiveSelf());
    // 2 of 4 is free, so the needle stands upright. The small tolerance allows for rounding when
    // the angle is read back from the transform.
    EXPECT_NEAR(world_.Object("Needle").GetTransform().LocalEulerAngles().z, 0.0f, 1e-3f);
    // The room's own items never wait for free energy.
    EXPECT_TRUE(Panel().HasFreeEnergyForUpgrade(*Panel().SelectedItem()->Item(), -5));
}

TEST_F(UpgradePanelTest, AtTheHighestLevelNothingIsBoughtAndTheButtonSaysSo) {
    Load(1, UpgradableItem::kMaxLevel);
    State().AddMoney(INT32_MAX);
    Open("Generators");
    EXPECT_EQ(Text("Button"), Gameplay::Upgrades::UI::UIUpgradePanelHeader::kHighestLevelCaption);
    EXPECT_FALSE(world_.Get<Engine::Button>("Button").Interactable());
    EXPECT_EQ(Text("Row1Next"), "") << "no next level adds any energy";
    // What a press would start, were the button to take it.
    Panel().UpgradeClick();
    const auto& generator = world_.Get<UpgradableItem>("Generator");
    EXPECT_EQ(generator.Level(), UpgradableItem::kMaxLevel);
    EXPECT_EQ(State().UserState().Money, INT32_MAX);
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(Effect(), "");
}

// The button and the energy figure tell a shortfall before the press; a press on the refused
// button is answered as a purchase short of energy is (alert, log line), nothing is charged.
TEST_F(UpgradePanelTest, ARefusedButtonSaysWhatIsShortBeforeAndAfterThePress) {
    const Engine::Color alert = Utils::EnergyAlert::ShortfallColor();
    Load(1, 0);  // nothing generated: the bed takes 2, its next level 2 more
    State().AddMoney(100);
    Open();
    auto& clicks = world_.Get<Engine::Button>("Button");
    EXPECT_FALSE(clicks.Interactable()) << "money covers it, energy does not";
    EXPECT_EQ(world_.Get<Engine::RichTextLabel>("Button").GetColor(), alert);
    EXPECT_EQ(world_.Get<Engine::RichTextLabel>("Row2Next").GetColor(), alert) << "energy";
    EXPECT_NE(world_.Get<Engine::RichTextLabel>("Row1Next").GetColor(), alert) << "reward";
    EXPECT_EQ(
        Gameplay::Upgrades::UI::UIUpgradePanelHeader::ShortfallText(Panel().Header()->Verdict()),
        "Need 4 more <sprite=1>");

    clicks.PointerRefused();  // what the event system does for a tap on it
    EXPECT_TRUE(log_.Contains(Engine::LogLevel::Info, "no enough energy: -2 requiered: 0"));
    world_.Step();
    EXPECT_EQ(world_.Get<Engine::Animator>("Alert").CurrentState(), "Show");
    EXPECT_EQ(Bed().Level(), 1);
    EXPECT_EQ(State().UserState().Money, 100);
}

TEST_F(UpgradePanelTest, ShortOfMoneyAloneTheButtonIsGreyInItsOwnColours) {
    const Engine::Color alert = Utils::EnergyAlert::ShortfallColor();
    Load(1, 10);  // 40 energy, no money
    Open();
    EXPECT_FALSE(world_.Get<Engine::Button>("Button").Interactable());
    EXPECT_NE(world_.Get<Engine::RichTextLabel>("Button").GetColor(), alert);
    EXPECT_NE(world_.Get<Engine::RichTextLabel>("Row2Next").GetColor(), alert);
}
