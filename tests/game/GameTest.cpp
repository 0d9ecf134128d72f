#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Transform.h"
#include "engine/Input/Input.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Navigation/Navigation.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/RaycastHit.h"
#include "engine/Render/Camera.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Render/RichTextLabel.h"
#include "engine/Render/Screen.h"
#include "engine/Services/Log.h"
#include "engine/Services/TextFile.h"
#include "engine/UI/Button.h"
#include "game/Core/Save/GameSaver.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/Tutorials/Tutorial.h"
#include "game/Gameplay/UI/UILocationTransition.h"
#include "game/Gameplay/Upgrades/RewardUpgradableItem.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"
#include "game/Utils/EventBlocker/EventSystemIntreruption.h"
#include "game/Utils/PopupBase.h"
#include "game/Utils/RewardEffectItem.h"
#include "game/WorldMap/WorldMapCameraPinchZoom.h"
#include "tests/TestWorld.h"
#include "tests/game/AreaScene.h"

namespace {

using Gameplay::Game;
using Gameplay::Upgrades::UpgradableArea;

constexpr double kStep = 1.0 / 60.0;
// The fresh record of a player who has passed the tutorial.
const std::filesystem::path kTutorialPassed =
    HOTEL_SOURCE_DIR "/tests/fixtures/saves/tutorial-passed.json";

// The shipped game: the start-up scene brings up the test hotel of the game scene, with a
// fresh data folder (or a save record written before the start).
class GameTest : public ::testing::Test {
protected:
    std::filesystem::path SavePath() const { return world_.DataFolder() / "saves" / "save.json"; }

    // Starts the game and runs until the game scene is up. Without a save written before, the
    // record is a fresh one whose tutorial is passed (a first run is asked for).
    Game& Start(bool firstRun = false) {
        if (!firstRun && !std::filesystem::exists(SavePath())) {
            std::filesystem::create_directories(SavePath().parent_path());
            std::filesystem::copy_file(kTutorialPassed, SavePath());
        }
        world_.LoadBuildIndex(0);
        world_.StepUntil("the game scene comes up", 600, [&] { return Ready(); });
        world_.Step();  // the game's first frame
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

    HotelTests::TestWorld world_{
        HotelTests::TestWorld::Options().Assets({HotelTests::kShippedAssets}).Step(kStep)};
    Engine::Runtime& runtime_ = world_.Runtime();
};

}  // namespace

TEST_F(GameTest, AFreshRecordShowsTheTestHotelWithItsArrowsAndLabels) {
    Game& game = Start(/*firstRun=*/true);
    ASSERT_NE(game.Hotel(), nullptr);
    EXPECT_TRUE(game.Hotel()->GetGameObject().ActiveInHierarchy());
    ASSERT_NE(game.CameraPinchController(), nullptr);
    EXPECT_EQ(game.CameraPinchController(), WorldMap::WorldMapCameraPinchZoom::Instance());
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
              "0/85");

    // Rooms 1 and 2 can buy their lamp (30), the energy room its generator (20); the locked room
    // and the dear restaurant show nothing.
    EXPECT_TRUE(ArrowShown("Room 1"));
    EXPECT_TRUE(ArrowShown("Room 2"));
    EXPECT_FALSE(ArrowShown("Room 3"));
    EXPECT_FALSE(ArrowShown("Restaurant"));
    EXPECT_TRUE(ArrowShown("Energy Room"));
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
    ASSERT_TRUE(State().RemoveMoney(61));  // 18: below Room 1's bed (19) and everything else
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
    const std::string record = R"({"Version": "1.3", "Level": 0, "Money": 500, "Exp": 3,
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

// --- Taps on the map --------------------------------------------------------------------------

namespace {

// The shipped game with a finger: touches go in through the engine's input queue, one frame
// at a time, at points projected through the main camera.
class GameTapTest : public GameTest {
protected:
    ~GameTapTest() override { Engine::Screen::SetDpi(0.0f); }

    Gameplay::Upgrades::Rooms::Room& Room(const std::string& name) {
        return dynamic_cast<Gameplay::Upgrades::Rooms::Room&>(Area(name));
    }
    Engine::GameObject& TipsMarker(const std::string& room) {
        return *runtime_.FindObject(room)->Find("Tips");
    }
    // Where a world point is on the screen [pixels].
    static Engine::Vector2 OnScreen(const Engine::Vector3& world) {
        const Engine::Vector3 point = Engine::Camera::Main()->WorldToScreenPoint(world);
        return {point.x, point.y};
    }
    void Down(Engine::Vector2 at, int finger = 1) {
        input_.FingerDown(finger, at);
        world_.Step();
    }
    void Move(Engine::Vector2 to, int finger = 1) {
        input_.FingerMove(finger, to);
        world_.Step();
    }
    void Up(Engine::Vector2 at, int finger = 1) {
        input_.FingerUp(finger, at);
        world_.Step();
    }
    void Tap(Engine::Vector2 at) {
        Down(at);
        Up(at);
    }
    // A tap in the middle of a UI control, found by its object's name.
    void TapControl(const std::string& name) {
        Engine::GameObject* control = runtime_.FindObject(name);
        const auto rect = control ? Engine::CanvasRect::ScreenRectOf(*control) : std::nullopt;
        if (!rect) {
            throw std::runtime_error("no control " + name + " on the screen");
        }
        Tap(rect->Center());
    }
    // A tap on the middle of an area's building.
    void TapArea(const std::string& name) {
        Tap(OnScreen(Area(name).GetTransform().TransformPoint({0, 0.8f, 0})));
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world_.Step();
        }
    }
    bool Shown(const Utils::PopupBase* panel) const {
        return panel->GetGameObject().ActiveInHierarchy();
    }
    std::string SavedText() {
        Core::Save::GameSaver::WaitForPendingWrites();
        return Engine::TextFile::Read(SavePath()).value_or("");
    }
    // The objects that a ray through `at` meets, farthest first.
    static std::vector<std::string> HitNames(Engine::Vector2 at) {
        std::vector<std::string> names;
        for (const Engine::RaycastHit& hit : Engine::Physics::RaycastAllFromMainCamera(at)) {
            names.push_back(hit.collider->GetGameObject().Name());
        }
        return names;
    }

    Engine::Input& input_ = world_.Input();
};

}  // namespace

TEST_F(GameTapTest, ATapOnARoomsTipsPaysThemShowsTheRewardAndSaves) {
    Start();
    Gameplay::Upgrades::Rooms::Room& room = Room("Room 1");
    room.AddTips(10);
    room.AddTips(5);
    const Engine::Vector3 marker = TipsMarker("Room 1").GetTransform().Position();
    const int32_t money = State().UserState().Money;
    ASSERT_EQ(HitNames(OnScreen(marker)).back(), "Tips");

    Tap(OnScreen(marker));
    EXPECT_EQ(State().UserState().Money, money + 15);
    EXPECT_EQ(room.Tips(), 0);
    EXPECT_FALSE(TipsMarker("Room 1").ActiveSelf());
    // One floating label rises from the marker with the amount.
    int shown = 0;
    for (auto* effect : runtime_.FindObjectsOfType<Utils::RewardEffectItem>()) {
        if (effect->GetGameObject().ActiveInHierarchy()) {
            ++shown;
            const Engine::Vector3 at = effect->GetTransform().Position();
            EXPECT_NEAR(Engine::Vector3::Distance(at, marker), 0.0f, 1e-4f);
        }
    }
    EXPECT_EQ(shown, 1);
    // The save comes at once; the hidden marker takes no second tap.
    Core::Save::GameSaver::WaitForPendingWrites();
    const auto written = Engine::TextFile::Read(SavePath());
    ASSERT_TRUE(written);
    EXPECT_NE(written->find("\"Money\": " + std::to_string(money + 15)), std::string::npos)
        << *written;
    Tap(OnScreen(marker));
    EXPECT_EQ(State().UserState().Money, money + 15);
}

TEST_F(GameTapTest, TheDeadZoneIsEightPixelsOrEightDpAndItsLimitStillTaps) {
    struct Case {
        const char* name;
        float dpi;       // 0: unknown
        float distance;  // [pixels] from the press to where the finger lifts
        bool held;       // seen held at the lift point before lifting, else lifted straight
        bool collects;
    };
    const Case cases[] = {
        {"unknown density, 8 px", 0.0f, 8.0f, true, true},
        {"unknown density, 9 px", 0.0f, 9.0f, true, false},
        {"unknown density, 9 px lifted in one frame", 0.0f, 9.0f, false, false},
        {"low density keeps 8 px", 100.0f, 8.0f, true, true},
        {"low density, 9 px", 100.0f, 9.0f, true, false},
        {"420 dpi, 21 px is 8 dp", 420.0f, 21.0f, true, true},
        {"420 dpi, 22 px", 420.0f, 22.0f, true, false},
        {"420 dpi, 22 px lifted in one frame", 420.0f, 22.0f, false, false},
    };
    Start();
    Gameplay::Upgrades::Rooms::Room& room = Room("Room 1");
    const Engine::Vector2 marker = OnScreen(TipsMarker("Room 1").GetTransform().Position());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Screen::SetDpi(c.dpi);
        room.ClaimTips();
        room.AddTips(7);
        const int32_t money = State().UserState().Money;
        Down({marker.x + c.distance, marker.y});
        if (c.held) {
            Move(marker);
        }
        Up(marker);
        EXPECT_EQ(room.Tips(), c.collects ? 0 : 7);
        EXPECT_EQ(State().UserState().Money, money + (c.collects ? 7 : 0));
    }
}

TEST_F(GameTapTest, ASecondFingerDownAtTheReleaseMakesItNoTap) {
    Start();
    Gameplay::Upgrades::Rooms::Room& room = Room("Room 1");
    room.AddTips(7);
    const Engine::Vector2 marker = OnScreen(TipsMarker("Room 1").GetTransform().Position());
    Down(marker, 1);
    Down({40.0f, 40.0f}, 2);
    Up(marker, 1);
    Up({40.0f, 40.0f}, 2);
    EXPECT_EQ(room.Tips(), 7);
    Tap(marker);  // one finger again
    EXPECT_EQ(room.Tips(), 0);
}

TEST_F(GameTapTest, TipsWinOverTheAreaUnderThemWhicheverIsNearer) {
    struct Case {
        const char* name;
        float markerDepth;  // the marker's z in the room, toward the viewer when negative
        std::vector<std::string> hits;
    };
    const Case cases[] = {
        {"tips in front", -0.7f, {"Room 1", "Tips"}},
        {"tips behind the room", 0.6f, {"Tips", "Room 1"}},
    };
    Start();
    Gameplay::Upgrades::Rooms::Room& room = Room("Room 1");
    Engine::Transform& marker = TipsMarker("Room 1").GetTransform();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        marker.SetLocalPosition({0.0f, 1.8f, c.markerDepth});
        room.AddTips(9);
        // The lower edge of the marker overlaps the top of the room.
        const Engine::Vector2 at = OnScreen(room.GetTransform().TransformPoint({0, 1.45f, 0}));
        ASSERT_EQ(HitNames(at), c.hits);
        const int32_t money = State().UserState().Money;
        Tap(at);
        EXPECT_EQ(room.Tips(), 0);
        EXPECT_EQ(State().UserState().Money, money + 9);
    }
}

TEST_F(GameTapTest, ATapOnNothingOrOnAnAreaWithoutTipsChangesNothing) {
    Start();
    const int32_t money = State().UserState().Money;
    Tap({2.0f, 2.0f});
    // The lobby floor carries no area.
    Tap(OnScreen(runtime_.FindObject("Lobby")->GetTransform().Position()));
    EXPECT_EQ(State().UserState().Money, money);
    EXPECT_TRUE(ArrowShown("Room 2"));
    EXPECT_FALSE(Shown(Game::Instance()->UpgradePanel()));
    EXPECT_FALSE(Shown(Game::Instance()->UnlockPanel()));
}

// --- Arrows while a panel is shown ------------------------------------------------------------

TEST(GamePanels, ArrowsStayAsTheyAreWhileAPanelIsShownAndFollowMoneyOnceItHasClosed) {
    // Suite's bed (level 1) charges 100 for its next level and needs no more energy.
    const std::string bed =
        ItemJson("Bed", "Gameplay::Upgrades::RewardUpgradableItem", 1,
                 R"("_arrowAnimation": {"ref": "Item Arrow"}, "_upgradePrice": 100,
           "_rewardStat": {"Value": 5, "Coefficient": 1}, "_energyStat": {"Value": 0, "Coefficient": 1})");
    const std::string generator =
        ItemJson("Generator", "Gameplay::Upgrades::EnergyUpgradableItem", 1,
                 R"("_arrowAnimation": {"ref": "Item Arrow"}, "_upgradePrice": 5000,
                    "_energyStat": {"Value": 10, "Coefficient": 1})");
    AreaScene scene;
    scene.Load({
        R"({"name": "Services", "components": [{"type": "Core::State::GamePlayState"}]})",
        R"({"id": "Item Arrow", "name": "Item Arrow", "active": false})",
        AreaJson("Suite", "Gameplay::Upgrades::Rooms::Room", false, {"Bed"}, {bed}),
        AreaJson("Generators", "Gameplay::Upgrades::EnergyRoom", false, {"Generator"}, {generator}),
        R"({"id": "Hotel", "name": "Hotel", "components": [{"type": "Gameplay::Hotel",
            "fields": {"_upgradableAreas": [{"ref": "Suite"}, {"ref": "Generators"}]}}]})",
        R"({"id": "Upgrade Panel", "name": "Upgrade Panel", "active": false,
            "components": [{"type": "Gameplay::Upgrades::UI::UIUpgradePanel"}]})",
        R"({"id": "Unlock Panel", "name": "Unlock Panel", "active": false,
            "components": [{"type": "Gameplay::Upgrades::UI::UIUnlockPanel"}]})",
        R"({"name": "Game", "components": [{"type": "Gameplay::Game", "fields": {
            "_levels": [{"ref": "Hotel"}], "_upgradePanel": {"ref": "Upgrade Panel"},
            "_unlockPanel": {"ref": "Unlock Panel"}}}]})",
    });
    Core::State::GamePlayState& state = *Core::State::GamePlayState::Instance();
    Engine::GameObject& arrow = scene.Object("Suite-arrow");
    ASSERT_FALSE(arrow.ActiveSelf());

    for (const char* panelName : {"Upgrade Panel", "Unlock Panel"}) {
        // A panel hides itself when it first wakes.
        scene.Object(panelName).SetActive(true);
    }
    for (const char* panelName : {"Upgrade Panel", "Unlock Panel"}) {
        SCOPED_TRACE(panelName);
        Engine::GameObject& panel = scene.Object(panelName);
        panel.SetActive(true);
        state.AddMoney(100);  // enough, but the arrow waits
        EXPECT_FALSE(arrow.ActiveSelf());
        panel.SetActive(false);
        Game::Instance()->CheckForUpgrades(state.UserState());
        EXPECT_TRUE(arrow.ActiveSelf());

        panel.SetActive(true);
        ASSERT_TRUE(state.RemoveMoney(100));
        EXPECT_TRUE(arrow.ActiveSelf());
        panel.SetActive(false);
        state.AddMoney(0);
        EXPECT_FALSE(arrow.ActiveSelf());
    }
}

TEST_F(GameTest, PlaySavesEveryThirtySecondsWhenTheRecordChanged) {
    // No parking place bought, so no guest changes the money meanwhile.
    const std::string record = R"({"Version": "1.3", "Level": 0, "Money": 500, "Exp": 0,
        "TutorialPassed": true, "UpgradableDatas": [{"ID": "Parking", "Parts": [0, 0]}]})";
    std::filesystem::create_directories(SavePath().parent_path());
    ASSERT_TRUE(Engine::TextFile::Write(SavePath(), record));
    Start();
    auto file = [&] {
        Core::Save::GameSaver::WaitForPendingWrites();
        return Engine::TextFile::Read(SavePath()).value_or("");
    };
    auto play = [&](double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kStep + 0.5); ++frame) {
            runtime_.RunFrame(kStep);
        }
    };

    play(Game::kPeriodicSaveSeconds - 0.5);
    EXPECT_EQ(file(), record);
    play(1.0);  // the hotel's records differ from the file's: saved
    const std::string first = file();
    EXPECT_NE(first.find("\"ID\": \"Cleaners Room\""), std::string::npos) << first;

    State().AddMoney(7);
    play(Game::kPeriodicSaveSeconds - 1.0);
    EXPECT_EQ(file(), first);
    play(1.0);
    const std::string second = file();
    EXPECT_NE(second.find("\"Money\": 507"), std::string::npos) << second;

    play(2 * Game::kPeriodicSaveSeconds);  // nothing changed: not even the save time
    EXPECT_EQ(file(), second);
}

// --- The panels of a tapped area -------------------------------------------------------------

TEST_F(GameTapTest, ALockedAreaUnlocksIntoItsUpgradePanelWithoutZoomingOutAndSavesAtTheEnd) {
    Game& game = Start();
    auto* camera = game.CameraPinchController();
    State().AddMoney(150 - State().UserState().Money);  // exactly Room 3's price
    TapArea("Room 3");
    EXPECT_FALSE(game.CastEnabled());
    Frames(30);
    ASSERT_TRUE(Shown(game.UnlockPanel()));
    EXPECT_EQ(runtime_.FindObject("Unlock Panel")
                  ->Find("Sheet")
                  ->Find("Description")
                  ->GetComponent<Engine::RichTextLabel>()
                  ->Text(),
              "You will need   <sprite=0> <color=#16161C>3</color> to build the room");
    const std::string before = SavedText();

    TapControl("Unlock Button");
    EXPECT_FALSE(Area("Room 3").Locked());
    EXPECT_EQ(State().UserState().Money, 0);
    EXPECT_FALSE(Shown(game.UnlockPanel()));  // gone at once
    // The upgrade panel takes over; the camera stays zoomed in all along.
    for (int frame = 0; frame < 30; ++frame) {
        world_.Step();
        EXPECT_NEAR(camera->Controller()->OrthographicSize(), camera->MinZoomLimit(), 1e-3f)
            << "frame " << frame;
    }
    ASSERT_TRUE(Shown(game.UpgradePanel()));
    EXPECT_EQ(game.UpgradePanel()->SelectedArea(), &Area("Room 3"));
    EXPECT_FALSE(game.CastEnabled());
    EXPECT_EQ(SavedText(), before);  // nothing saved yet

    TapControl("Upgrade Close");
    Frames(30);
    EXPECT_FALSE(Shown(game.UpgradePanel()));
    EXPECT_TRUE(game.CastEnabled());
    EXPECT_GT(camera->Controller()->OrthographicSize(), camera->MinZoomLimit() + 1.0f);
    EXPECT_NE(SavedText().find("\"ID\": \"Room 3\",\n      \"Parts\": [\n        1,"),
              std::string::npos)
        << SavedText();
}

TEST_F(GameTapTest, TheUnlockButtonFollowsMoneyWhileThePanelIsOpen) {
    Game& game = Start();
    TapArea("Room 3");
    Frames(30);
    ASSERT_TRUE(Shown(game.UnlockPanel()));
    const auto* button = runtime_.FindObject("Unlock Button")->GetComponent<Engine::Button>();
    EXPECT_FALSE(button->Interactable());  // 60 of 150
    State().AddMoney(89);
    EXPECT_FALSE(button->Interactable());
    State().AddMoney(1);  // a guest pays: 150
    EXPECT_TRUE(button->Interactable());
    // Closed without building: the room stays locked, the camera zooms out, taps come back.
    TapControl("Unlock Close");
    Frames(30);
    EXPECT_FALSE(Shown(game.UnlockPanel()));
    EXPECT_TRUE(Area("Room 3").Locked());
    EXPECT_TRUE(game.CastEnabled());
    State().RemoveMoney(150);
    EXPECT_TRUE(button->Interactable());  // no longer listening
}

TEST_F(GameTapTest, MapTapsAreIgnoredWhileAPanelIsOpenOrClosing) {
    Game& game = Start();
    Gameplay::Upgrades::Rooms::Room& room = Room("Room 1");
    room.AddTips(7);
    const Engine::Vector2 tips = OnScreen(TipsMarker("Room 1").GetTransform().Position());
    const int32_t money = State().UserState().Money;
    TapArea("Room 2");
    Frames(30);
    ASSERT_TRUE(Shown(game.UpgradePanel()));
    Tap(tips);  // open
    TapArea("Room 4");
    EXPECT_EQ(State().UserState().Money, money);
    EXPECT_FALSE(Shown(game.UnlockPanel()));
    TapControl("Upgrade Close");
    Tap(tips);  // fading out
    EXPECT_EQ(State().UserState().Money, money);
    Frames(30);
    ASSERT_FALSE(Shown(game.UpgradePanel()));
    Tap(OnScreen(TipsMarker("Room 1").GetTransform().Position()));
    EXPECT_EQ(State().UserState().Money, money + 7);
}

TEST_F(GameTapTest, APurchaseWithThePanelStillOpenIsInTheSaveAfterAQuit) {
    Game& game = Start();
    TapArea("Room 2");
    Frames(30);
    ASSERT_TRUE(Shown(game.UpgradePanel()));
    TapControl("Upgrade Button");  // the bed: 40 of 60
    Frames(10);
    EXPECT_EQ(Area("Room 2").UpgradableItems()[0]->Level(), 1);
    runtime_.ApplicationQuitting.Invoke();
    const std::string saved = SavedText();
    EXPECT_NE(saved.find("\"ID\": \"Room 2\",\n      \"Parts\": [\n        1,"), std::string::npos)
        << saved;
    EXPECT_NE(saved.find("\"Money\": 20"), std::string::npos) << saved;
}

namespace {

// A first run in the shipped game: the record asks for the tutorial.
class TutorialTest : public GameTapTest {
protected:
    // A first-run record; `room1` and `energy` are the saved parts of Room 1 and the energy
    // room ("null" while locked).
    void WriteFirstRun(int32_t money, const std::string& room1, const std::string& energy) {
        const std::string record =
            R"({"Version": "1.3", "Level": 0, "Money": )" + std::to_string(money) +
            R"(, "Exp": 0, "TutorialPassed": false, "UpgradableDatas": [
            {"ID": "Room 1", "Parts": )" +
            room1 + R"(}, {"ID": "Energy Room", "Parts": )" + energy + R"(}], "SaveTime": null})";
        std::filesystem::create_directories(SavePath().parent_path());
        ASSERT_TRUE(Engine::TextFile::Write(SavePath(), record));
    }
    Gameplay::Tutorials::Tutorial& Tutorial() { return *Game::Instance()->Tutorial(); }
    Utils::EventBlocker::EventSystemIntreruption& Blocker() {
        return *Utils::EventBlocker::EventSystemIntreruption::Instance();
    }
    bool Visible(const std::string& name) const {
        return runtime_.FindObject(name)->ActiveInHierarchy();
    }
    void UntilCircled() {
        world_.StepUntil("the area is circled", 300, [&] { return Visible("Highlight Circle"); });
    }
    void UntilButtonFramed() {
        world_.StepUntil("the upgrade button is framed", 300,
                         [&] { return Visible("Highlight Rectangle") && Visible("Hand"); });
    }
    int32_t LevelOf(const std::string& area, const std::string& item) {
        return runtime_.FindObject(area)
            ->Find(item)
            ->GetComponent<Gameplay::Upgrades::UpgradableItem>()
            ->Level();
    }
    bool EveryAreaTappable() {
        for (const auto& area : Game::Instance()->Hotel()->UpgradableAreas()) {
            const auto* collider = area->GetGameObject().GetComponent<Engine::Collider>();
            if (collider && !static_cast<const Engine::Component*>(collider)->Enabled()) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace

TEST_F(TutorialTest, TeachesTheRoomWithTwoPressesAndTheEnergyAreaWithOneThenIsSavedPassed) {
    WriteFirstRun(1000, "[1, 0]", "[2, 0]");
    Game& game = Start(/*firstRun=*/true);
    UntilCircled();
    EXPECT_TRUE(Blocker().IsRestricted());
    // Only the room taught takes taps.
    TapArea("Room 2");
    Frames(30);
    EXPECT_FALSE(Shown(game.UpgradePanel()));
    TapArea("Room 1");
    UntilButtonFramed();
    EXPECT_FALSE(Blocker().IsRestricted());
    EXPECT_EQ(Tutorial().RequestedRemaining(), 2);

    TapControl("Upgrade Button");
    EXPECT_EQ(LevelOf("Room 1", "Bed"), 2);
    EXPECT_EQ(Tutorial().RequestedRemaining(), 1);
    Frames(10);
    EXPECT_TRUE(Shown(game.UpgradePanel()));  // one press is not enough
    EXPECT_FALSE(Blocker().IsRestricted());
    TapControl("Upgrade Button");
    EXPECT_EQ(LevelOf("Room 1", "Bed"), 3);
    Frames(2);
    EXPECT_TRUE(Blocker().IsRestricted());
    world_.StepUntil("the room's panel closes", 300, [&] { return !Shown(game.UpgradePanel()); });
    EXPECT_FALSE(State().UserState().TutorialPassed);

    // The energy script: the room no longer reacts, the energy area does.
    UntilCircled();
    EXPECT_TRUE(Blocker().IsRestricted());
    TapArea("Room 1");
    Frames(30);
    EXPECT_FALSE(Shown(game.UpgradePanel()));
    TapArea("Energy Room");
    UntilButtonFramed();
    EXPECT_EQ(Tutorial().RequestedRemaining(), 1);
    TapControl("Upgrade Button");
    EXPECT_EQ(LevelOf("Energy Room", "Generator 1"), 3);
    EXPECT_EQ(LevelOf("Room 1", "Bed"), 3);
    // Another source blocking input keeps it blocked after the tutorial.
    Frames(2);
    Blocker().AddRestriction(&game);
    world_.StepUntil("the tutorial is passed", 600,
                     [&] { return State().UserState().TutorialPassed; });
    EXPECT_TRUE(Blocker().IsRestricted());
    Blocker().RemoveRestriction(&game);
    EXPECT_FALSE(Blocker().IsRestricted());
    EXPECT_TRUE(EveryAreaTappable());
    EXPECT_TRUE(game.CameraPinchController()->Activated());
    EXPECT_NE(SavedText().find("\"TutorialPassed\": true"), std::string::npos) << SavedText();
    // Presses after the count reached zero are not counted.
    EXPECT_EQ(Tutorial().RequestedRemaining(), 0);
}

TEST_F(TutorialTest, APressTheButtonDoesNotAcceptIsNotCounted) {
    WriteFirstRun(19, "[1, 0]", "[2, 0]");  // the bed's next level and nothing more
    Start(/*firstRun=*/true);
    UntilCircled();
    TapArea("Room 1");
    UntilButtonFramed();
    TapControl("Upgrade Button");
    EXPECT_EQ(State().UserState().Money, 0);
    Frames(10);
    TapControl("Upgrade Button");  // inactive now: money is short
    Frames(10);
    EXPECT_EQ(LevelOf("Room 1", "Bed"), 2);
    EXPECT_EQ(Tutorial().RequestedRemaining(), 1);
    EXPECT_FALSE(State().UserState().TutorialPassed);
}

// A script whose area is locked in the save cannot open the panel: it is skipped, and the
// other still plays.
struct SkipCase {
    const char* room1;  // "[]": locked
    const char* energy;
    const char* name;  // of the locked areas
};

void PrintTo(const SkipCase& c, std::ostream* out) {
    *out << c.name;
}

class TutorialSkipTest : public TutorialTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(TutorialSkipTest, AScriptWhoseAreaIsLockedIsSkippedWithAWarning) {
    const SkipCase& c = GetParam();
    const bool roomSkipped = std::string(c.room1) == "[]";
    const bool energySkipped = std::string(c.energy) == "[]";
    WriteFirstRun(1000, c.room1, c.energy);
    Game& game = Start(/*firstRun=*/true);
    Engine::LogCapture& log = world_.Log();
    const int32_t bed = LevelOf("Room 1", "Bed");
    const int32_t generator = LevelOf("Energy Room", "Generator 1");
    EXPECT_EQ(log.Contains(Engine::LogLevel::Warning,
                           "tutorial: the room script is skipped: the area 'Room 1' is locked, so "
                           "its upgrade panel cannot open"),
              roomSkipped);
    if (!roomSkipped) {
        UntilCircled();
        TapArea("Room 1");
        UntilButtonFramed();
        TapControl("Upgrade Button");
        Frames(10);
        TapControl("Upgrade Button");
        world_.StepUntil("the room's panel closes", 300,
                         [&] { return !Shown(game.UpgradePanel()); });
    }
    if (!energySkipped) {
        UntilCircled();
        EXPECT_TRUE(Blocker().IsRestricted());  // blocked also when the room script was skipped
        TapArea("Energy Room");
        UntilButtonFramed();
        TapControl("Upgrade Button");
    }
    world_.StepUntil("the tutorial is passed", 600,
                     [&] { return State().UserState().TutorialPassed; });
    EXPECT_EQ(log.Contains(Engine::LogLevel::Warning,
                           "tutorial: the energy script is skipped: the area 'Energy Room' is "
                           "locked, so its upgrade panel cannot open"),
              energySkipped);
    EXPECT_FALSE(Blocker().IsRestricted());
    EXPECT_TRUE(EveryAreaTappable());
    EXPECT_EQ(LevelOf("Room 1", "Bed"), roomSkipped ? bed : 3);
    EXPECT_EQ(LevelOf("Energy Room", "Generator 1"), energySkipped ? generator : 3);
}

INSTANTIATE_TEST_SUITE_P(LockedAreas, TutorialSkipTest,
                         ::testing::Values(SkipCase{"[]", "[2, 0]", "Room"},
                                           SkipCase{"[1, 0]", "[]", "Energy"},
                                           SkipCase{"[]", "[]", "Both"}),
                         [](const auto& param) { return std::string(param.param.name); });

// --- The level-up -----------------------------------------------------------------------------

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
        Frames(30);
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
    Frames(2);
    const std::string saved = SavedText();
    EXPECT_NE(saved.find("\"Level\": 1,"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"ID\": \"Suite 1\""), std::string::npos) << saved;
    EXPECT_EQ(saved.find("\"ID\": \"Room 1\""), std::string::npos) << saved;
    // Map taps wait while the transition covers the screen.
    TapArea("Suite 3");
    Frames(30);
    EXPECT_FALSE(Shown(game.UpgradePanel()));

    // The popup is up long before the block ends, and its control does nothing until then.
    world_.StepUntil("the popup takes touches", 300,
                     [&] { return game.LocationTransition()->Popup()->Interactable(); });
    TapControl("Transition Continue");
    Frames(40);
    EXPECT_TRUE(game.LocationTransition()->IsShown());
    world_.StepUntil("the block ends", 600, [&] { return !Blocker().IsRestricted(); });
    EXPECT_NEAR(Now() - levelUp, 6.5, 2 * kStep);
    TapControl("Transition Continue");
    world_.StepUntil("the popup has gone", 60,
                     [&] { return !game.LocationTransition()->IsShown(); });
    EXPECT_EQ(game.HotelIndex(), 1);
    EXPECT_EQ(State().UserState().Level, 1);
    TapArea("Suite 3");
    Frames(30);
    EXPECT_TRUE(Shown(game.UpgradePanel()));
}

TEST_F(LevelUpTest, AQuitInTheHalfSecondBeforeTheSwitchSavesTheWholeLevelUp) {
    Game& game = StartOneStarShort();
    BuyTheStar(game);
    Frames(15);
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
    Frames(60);
    EXPECT_EQ(State().UserState().Exp, target + 5);
    EXPECT_EQ(State().UserState().Level, 1);
    EXPECT_GE(State().UserState().Money, 300);
    EXPECT_FALSE(Blocker().IsRestricted());
    EXPECT_FALSE(game.LocationTransition()->IsShown());
    EXPECT_EQ(game.HotelIndex(), 1);
}

namespace {

struct SavedLevelCase {
    int32_t level;
    const char* hotel;
    const char* name;
};

void PrintTo(const SavedLevelCase& c, std::ostream* out) {
    *out << c.name;
}

class SavedLevelTest : public GameTest, public ::testing::WithParamInterface<SavedLevelCase> {};

}  // namespace

TEST_P(SavedLevelTest, TheSavedLevelPicksTheHotelClampedIntoTheList) {
    const SavedLevelCase& c = GetParam();
    const std::string record = R"({"Version": "1.3", "Level": )" + std::to_string(c.level) +
                               R"(, "Money": 0, "Exp": 0, "TutorialPassed": true,
        "UpgradableDatas": null, "SaveTime": null})";
    std::filesystem::create_directories(SavePath().parent_path());
    ASSERT_TRUE(Engine::TextFile::Write(SavePath(), record));
    Game& game = Start();
    EXPECT_EQ(game.Hotel(), runtime_.FindObject(c.hotel)->GetComponent<Gameplay::Hotel>());
    EXPECT_TRUE(runtime_.FindObject(c.hotel)->ActiveSelf());
    for (const char* other : {"Hotel 1", "Hotel 2"}) {
        if (std::string(other) != c.hotel) {
            EXPECT_FALSE(runtime_.FindObject(other)->ActiveSelf()) << other;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SavedLevelTest,
                         ::testing::Values(SavedLevelCase{-3, "Hotel 1", "Negative"},
                                           SavedLevelCase{1, "Hotel 2", "Second"},
                                           SavedLevelCase{7, "Hotel 2", "PastTheLast"}),
                         [](const auto& param) { return std::string(param.param.name); });
