#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "tests/game/ShippedGame.h"

using HotelTests::Game;
using HotelTests::GameTapTest;
using HotelTests::kStep;

namespace {

// The shipped game from a record one star short of the first hotel's target (84 of 85): Room 1's
// bed at level 1, 1000 money. Raising the bed to level 2 completes a stage.
class LevelUpTest : public GameTapTest {
protected:
    Game& StartOneStarShort() {
        std::filesystem::create_directories(SavePath().parent_path());
        std::filesystem::copy_file(kOneStarShort, SavePath());
        return Start();
    }
    // Opens Room 1's panel and buys the bed's next level: the star.
    void BuyTheStar(Game& game) {
        TapArea("Room 1");
        world_.Step(30);
        ASSERT_TRUE(Shown(game.UpgradePanel()));
        TapControl("Upgrade Button");
    }
    Utils::EventBlocker::EventSystemIntreruption& Blocker() {
        return *Utils::EventBlocker::EventSystemIntreruption::Instance();
    }
    std::string ExpText() { return LabelText("Experience"); }
    double Now() const { return runtime_.GetClock().Time(); }

    static inline const std::filesystem::path kOneStarShort =
        HOTEL_SOURCE_DIR "/tests/fixtures/saves/one-star-short.json";
};

}  // namespace

TEST_F(LevelUpTest, TheTargetOnTheFirstHotelResetsTheDisplaysMovesOnAndSavesLevelOneOnceClosed) {
    Game& game = StartOneStarShort();
    ASSERT_EQ(game.HotelIndex(), 0);
    ASSERT_EQ(ExpText(), "84/85");
    // The walking floor as the first hotel's characters find it ends short of a point of the
    // second hotel's lobby.
    const Engine::Vector3 west{-3.8f, 0.0f, 0.0f};
    EXPECT_GT(Engine::Vector3::Distance(Engine::Navigation::FindClosestPoint(west).value(), west),
              0.5f);
    BuyTheStar(game);
    const double levelUp = Now();
    // The reset shows at once, with the first hotel's target until the switch.
    EXPECT_EQ(LabelText("Money"), "0");
    EXPECT_EQ(ExpText(), "0/85");
    EXPECT_TRUE(Blocker().IsRestricted());
    EXPECT_TRUE(game.LocationTransition()->IsShown());
    EXPECT_EQ(game.HotelIndex(), 0);
    // The completed hotel's records, with the purchase that completed it.
    const auto& records = *State().UserState().UpgradableDatas;
    ASSERT_EQ(records.front().ID, "Room 1");
    EXPECT_EQ(records.front().Parts, (std::vector<int32_t>{2, 0}));

    world_.StepUntil("the second hotel", 60, [&] { return game.HotelIndex() == 1; });
    EXPECT_NEAR(Now() - levelUp, 0.5, 2 * kStep);
    EXPECT_EQ(ExpText(), "0/60");
    EXPECT_EQ(runtime_.FindObject("Hotel 1")->ActiveSelf(), false);
    // Characters walk on the second hotel's floor now.
    const std::optional<Engine::Vector3> floor = Engine::Navigation::FindClosestPoint(west);
    ASSERT_TRUE(floor);
    EXPECT_LT(Engine::Vector3::Distance(*floor, west), 0.1f);
    // The panel was released: it closes, and its handling saves the second hotel.
    world_.StepUntil("the panel closes", 60, [&] { return !Shown(game.UpgradePanel()); });
    world_.Step(2);
    const std::string saved = SavedText();
    EXPECT_NE(saved.find("\"Level\": 1,"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"ID\": \"Suite 1\""), std::string::npos) << saved;
    EXPECT_EQ(saved.find("\"ID\": \"Room 1\""), std::string::npos) << saved;
    // Map taps wait while the transition covers the screen.
    TapArea("Suite 3");
    world_.Step(30);
    EXPECT_FALSE(Shown(game.UpgradePanel()));

    // The popup is up long before the block ends, and its control does nothing until then.
    world_.StepUntil("the popup takes touches", 300,
                     [&] { return game.LocationTransition()->Popup()->Interactable(); });
    TapControl("Transition Continue");
    world_.Step(40);
    EXPECT_TRUE(game.LocationTransition()->IsShown());
    world_.StepUntil("the block ends", 600, [&] { return !Blocker().IsRestricted(); });
    EXPECT_NEAR(Now() - levelUp, 6.5, 2 * kStep);
    TapControl("Transition Continue");
    world_.StepUntil("the popup has gone", 60,
                     [&] { return !game.LocationTransition()->IsShown(); });
    EXPECT_EQ(game.HotelIndex(), 1);
    EXPECT_EQ(State().UserState().Level, 1);
    TapArea("Suite 2");
    world_.Step(30);
    EXPECT_TRUE(Shown(game.UpgradePanel()));
}

TEST_F(LevelUpTest, AQuitInTheHalfSecondBeforeTheSwitchSavesTheWholeLevelUp) {
    Game& game = StartOneStarShort();
    BuyTheStar(game);
    world_.Step(15);
    ASSERT_EQ(game.HotelIndex(), 0);
    runtime_.ApplicationQuitting.Invoke();
    const std::string saved = SavedText();
    // Never the reset alone (level 0 with its money gone): the level and the records go with it.
    EXPECT_NE(saved.find("\"Level\": 1,"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"Money\": 0,"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"Exp\": 0,"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"ID\": \"Room 1\",\n      \"Parts\": [\n        2,"), std::string::npos)
        << saved;
}

TEST_F(LevelUpTest, ExperienceOnTheSecondHotelOnlyAccumulates) {
    const std::string record = R"({"Version": "1.3", "Level": 1, "Money": 300, "Exp": 0,
        "TutorialPassed": true, "UpgradableDatas": null, "SaveTime": null})";
    std::filesystem::create_directories(SavePath().parent_path());
    ASSERT_TRUE(Engine::TextFile::Write(SavePath(), record));
    Game& game = Start();
    ASSERT_EQ(game.HotelIndex(), 1);
    const int32_t target = game.Hotel()->PassedExp();
    for (int32_t i = 0; i < target + 5; ++i) {
        game.AddExp();
    }
    world_.Step(60);
    EXPECT_EQ(State().UserState().Exp, target + 5);
    EXPECT_EQ(State().UserState().Level, 1);
    EXPECT_GE(State().UserState().Money, 300);
    EXPECT_FALSE(Blocker().IsRestricted());
    EXPECT_FALSE(game.LocationTransition()->IsShown());
    EXPECT_EQ(game.HotelIndex(), 1);
}
