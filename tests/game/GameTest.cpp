#include <gtest/gtest.h>

#include <string>

#include "engine/Core/Runtime.h"
#include "engine/Navigation/NavigationComponents.h"
#include "engine/Path/PathComponents.h"
#include "engine/Physics/PhysicsComponents.h"
#include "engine/Platform/PublisherSdk.h"
#include "engine/Render/RenderComponents.h"
#include "engine/Render/RichTextLabel.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Scene/SceneLoader.h"
#include "engine/Services/Paths.h"
#include "engine/Services/TextFile.h"
#include "engine/Skeleton/SkeletonComponents.h"
#include "game/Core/Save/GameSaver.h"
#include "game/Core/State/GamePlayState.h"
#include "game/GameTypes.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/Upgrades/RewardUpgradableItem.h"
#include "tests/TempFolder.h"

namespace {

using Gameplay::Game;
using Gameplay::Upgrades::UpgradableArea;

constexpr double kStep = 1.0 / 60.0;

// The shipped game: the start-up scene brings up the test hotel of the game scene, with a
// fresh data folder (or a save record written before the start).
class GameTest : public ::testing::Test {
protected:
    GameTest() {
        Engine::RegisterRenderComponents();
        Engine::RegisterSkeletonComponents();
        Engine::RegisterPathComponents();
        Engine::RegisterPhysicsComponents();
        Engine::RegisterNavigationComponents();
        RegisterGameTypes();
        Engine::PublisherSdk::GetInstance().Reset();
        Engine::Paths::SetPersistentDataPath(data_.Path());
    }
    ~GameTest() override {
        Engine::PublisherSdk::GetInstance().Reset();
        Engine::Paths::SetPersistentDataPath({});
    }

    std::filesystem::path SavePath() const { return data_.Path() / "saves" / "save.json"; }

    // Starts the game and runs until the game scene is up.
    Game& Start() {
        if (!loader_.Load(0).scene) {
            throw std::runtime_error("the start-up scene does not load");
        }
        for (int frame = 0; frame < 600 && !Ready(); ++frame) {
            runtime_.RunFrame(kStep);
        }
        if (!Ready()) {
            throw std::runtime_error("the game scene did not come up");
        }
        runtime_.RunFrame(kStep);  // the game's first frame
        return *Game::Instance();
    }
    bool Ready() const {
        return runtime_.FindScene(1) && runtime_.FindScene(1)->IsLoaded() && Game::Instance();
    }

    UpgradableArea& Area(const std::string& name) {
        for (const auto& area : Game::Instance()->Hotel()->UpgradableAreas()) {
            if (area->AreaName() == name) {
                return *area;
            }
        }
        throw std::runtime_error("no area " + name);
    }
    bool ArrowShown(const std::string& name) {
        return Area(name).ArrowAnimation()->ActiveInHierarchy();
    }
    // The text of the label below the named canvas object.
    std::string LabelText(const std::string& object) {
        Engine::GameObject* owner = runtime_.FindObject(object);
        Engine::GameObject* label = owner ? owner->Find("Label") : nullptr;
        if (!label || !label->GetComponent<Engine::RichTextLabel>()) {
            throw std::runtime_error("no label below " + object);
        }
        return label->GetComponent<Engine::RichTextLabel>()->Text();
    }
    Core::State::GamePlayState& State() { return *Core::State::GamePlayState::Instance(); }

    TempFolder data_{"hotel-game"};
    Engine::Runtime runtime_;
    Engine::AssetStore assets_{HOTEL_SOURCE_DIR "/assets"};
    Engine::SceneLoader loader_{runtime_, assets_};
};

}  // namespace

TEST_F(GameTest, AFreshRecordShowsTheTestHotelWithItsArrowsAndLabels) {
    Game& game = Start();
    ASSERT_NE(game.Hotel(), nullptr);
    EXPECT_TRUE(game.Hotel()->GetGameObject().ActiveInHierarchy());
    // One generator at level 2 makes 15; Room 1's bed at level 1 takes 4.
    EXPECT_EQ(game.Hotel()->EnergyRoom()->GetFreeEnergy(), 11);
    EXPECT_EQ(LabelText("Energy"), "11");
    EXPECT_EQ(
        runtime_.FindObject("Money")->Find("Label")->GetComponent<Engine::RichTextLabel>()->Text(),
        "60");
    EXPECT_EQ(runtime_.FindObject("Experience")
                  ->Find("Label")
                  ->GetComponent<Engine::RichTextLabel>()
                  ->Text(),
              "0/40");

    // Rooms 1 and 2 can buy their lamp (30); the locked room and the dear areas show nothing.
    EXPECT_TRUE(ArrowShown("Room 1"));
    EXPECT_TRUE(ArrowShown("Room 2"));
    EXPECT_FALSE(ArrowShown("Room 3"));
    EXPECT_FALSE(ArrowShown("Restaurant"));
    EXPECT_FALSE(ArrowShown("Energy Room"));
    EXPECT_TRUE(Area("Room 3").Locked());
}

TEST_F(GameTest, ArrowsTestThePriceThePanelChargesAndFollowMoney) {
    Start();
    // The restaurant's table (price 80, coefficient 1.4) is at level 1: the panel charges
    // GetUpgradePriceForLevel(1) = max(ceiling(80 / 1.4), 79) = 79 for the next level. The
    // price of the step after it would be 80.
    State().AddMoney(18);  // 78
    EXPECT_FALSE(ArrowShown("Restaurant"));
    State().AddMoney(1);  // exactly 79
    EXPECT_TRUE(ArrowShown("Restaurant"));
    ASSERT_TRUE(State().RemoveMoney(59));  // 20: nothing is affordable any more
    EXPECT_FALSE(ArrowShown("Restaurant"));
    EXPECT_FALSE(ArrowShown("Room 1"));
    // Item arrows are always hidden after the refresh.
    auto* bed = runtime_.FindObject("Room 1")->Find("Bed");
    EXPECT_FALSE(bed->Find("Item Arrow")->ActiveInHierarchy());
}

TEST_F(GameTest, EnergyNeedOfTheNextLevelMustFitTheFreeEnergy) {
    Start();
    auto* bed = runtime_.FindObject("Room 1")
                    ->Find("Bed")
                    ->GetComponent<Gameplay::Upgrades::RewardUpgradableItem>();
    ASSERT_NE(bed, nullptr);
    // Energy stat (4, 1) grows linearly: level 1 takes 4, level 2 takes 8.
    EXPECT_TRUE(Game::HasFreeEnergyForUpgrade(*bed, 4));
    EXPECT_FALSE(Game::HasFreeEnergyForUpgrade(*bed, 3));
    EXPECT_FALSE(Game::HasFreeEnergyForUpgrade(*bed, -3));
    // A lamp at level 0 (energy stat 2, 1) needs 2 - 1: buying needs one unit at most.
    auto* lamp = runtime_.FindObject("Room 1")
                     ->Find("Lamp")
                     ->GetComponent<Gameplay::Upgrades::RewardUpgradableItem>();
    ASSERT_NE(lamp, nullptr);
    EXPECT_TRUE(Game::HasFreeEnergyForUpgrade(*lamp, 1));
    EXPECT_FALSE(Game::HasFreeEnergyForUpgrade(*lamp, 0));
}

TEST_F(GameTest, TheHotelComesFromTheSaveAndQuittingWritesItBack) {
    // Room 3 bought with its bed at level 2; a record for an area that no longer exists.
    const std::string record = R"({"Version": "1.3", "Level": 7, "Money": 500, "Exp": 3,
        "TutorialPassed": true, "UpgradableDatas": [
        {"ID": "Room 3", "Parts": [2, 1]}, {"ID": "Gone", "Parts": [9]}], "SaveTime": null})";
    std::filesystem::create_directories(SavePath().parent_path());
    ASSERT_TRUE(Engine::TextFile::Write(SavePath(), record));

    Game& game = Start();
    EXPECT_EQ(game.Hotel(), runtime_.FindObject("Hotel 1")->GetComponent<Gameplay::Hotel>());
    EXPECT_FALSE(Area("Room 3").Locked());
    EXPECT_EQ(Area("Room 3").UpgradableItems()[0]->Level(), 2);
    // Room 3 now also consumes: 15 - 4 - 8 - 2 = 1.
    EXPECT_EQ(LabelText("Energy"), "1");

    runtime_.ApplicationQuitting.Invoke();
    Core::Save::GameSaver::WaitForPendingWrites();  // the write runs on a worker
    const auto written = Engine::TextFile::Read(SavePath());
    ASSERT_TRUE(written);
    EXPECT_NE(written->find("\"ID\": \"Room 3\",\n      \"Parts\": [\n        2,\n        1\n"),
              std::string::npos)
        << *written;
    EXPECT_NE(written->find("\"ID\": \"Cleaners Room\""), std::string::npos);
    EXPECT_EQ(written->find("Gone"), std::string::npos);
    EXPECT_NE(written->find("\"Money\": 500"), std::string::npos);
}

TEST_F(GameTest, TheEnergyRoomIsNeverShortOfEnergy) {
    // Room 2's bed at level 3 takes 12: free energy is 15 - 4 - 12 = -1.
    const std::string record = R"({"Version": "1.3", "Level": 0, "Money": 500, "Exp": 0,
        "TutorialPassed": true, "UpgradableDatas": [{"ID": "Room 2", "Parts": [3, 0]}]})";
    std::filesystem::create_directories(SavePath().parent_path());
    ASSERT_TRUE(Engine::TextFile::Write(SavePath(), record));
    Game& game = Start();
    ASSERT_EQ(game.Hotel()->EnergyRoom()->GetFreeEnergy(), -1);
    EXPECT_EQ(LabelText("Energy"), "-1");
    // Money covers everything, energy nothing: only the generators can be bought.
    EXPECT_FALSE(ArrowShown("Room 1"));
    EXPECT_FALSE(ArrowShown("Restaurant"));
    EXPECT_TRUE(ArrowShown("Energy Room"));
}
