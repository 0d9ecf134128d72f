#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "game/Gameplay/UI/UIExp.h"
#include "tests/game/ShippedGame.h"

using HotelTests::Game;
using HotelTests::GameTapTest;
using HotelTests::GameTest;
using HotelTests::kStep;
using HotelTests::kTutorialPassed;
using HotelTests::UpgradableArea;

TEST_F(GameTest, AFreshRecordShowsTheTestHotelWithItsArrowsAndLabels) {
    Game& game = Start(/*firstRun=*/true);
    ASSERT_NE(game.Hotel(), nullptr);
    EXPECT_TRUE(game.Hotel()->GetGameObject().ActiveInHierarchy());
    ASSERT_NE(game.CameraPinchController(), nullptr);
    EXPECT_EQ(game.CameraPinchController(), WorldMap::WorldMapCameraPinchZoom::Instance());
    // One generator at level 2 makes 14; Room 1's bed at level 1 takes 4.
    EXPECT_EQ(game.Hotel()->EnergyRoom()->GetFreeEnergy(), 10);
    EXPECT_EQ(LabelText("Energy"), "10");
    EXPECT_EQ(
        runtime_.FindObject("Money")->Find("Label")->GetComponent<Engine::RichTextLabel>()->Text(),
        "60");
    EXPECT_EQ(runtime_.FindObject("Experience")
                  ->Find("Label")
                  ->GetComponent<Engine::RichTextLabel>()
                  ->Text(),
              "0/85");

    // Room 1 can buy its lamp (30), the energy room its generator (20); the locked rooms and the
    // dear restaurant show nothing.
    EXPECT_TRUE(ArrowShown("Room 1"));
    EXPECT_FALSE(ArrowShown("Room 2"));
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
    // Room 3 now also consumes: 14 - 4 - 8 - 2 = 0.
    EXPECT_EQ(LabelText("Energy"), "0");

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
    // Room 2's bed at level 3 takes 12: free energy is 14 - 4 - 12 = -2.
    const std::string record = R"({"Version": "1.3", "Level": 0, "Money": 500, "Exp": 0,
        "TutorialPassed": true, "UpgradableDatas": [{"ID": "Room 2", "Parts": [3, 0]}]})";
    std::filesystem::create_directories(SavePath().parent_path());
    ASSERT_TRUE(Engine::TextFile::Write(SavePath(), record));
    Game& game = Start();
    ASSERT_EQ(game.Hotel()->EnergyRoom()->GetFreeEnergy(), -2);
    EXPECT_EQ(LabelText("Energy"), "-2");
    // Money covers everything, energy nothing: only the generators can be bought.
    EXPECT_FALSE(ArrowShown("Room 1"));
    EXPECT_FALSE(ArrowShown("Restaurant"));
    EXPECT_TRUE(ArrowShown("Energy Room"));
}

// --- Taps on the map --------------------------------------------------------------------------

TEST_F(GameTapTest, ATapOnARoomsTipsPaysThemShowsTheRewardAndSaves) {
    Start();
    Gameplay::Upgrades::Rooms::Room& room = Room("Room 1");
    room.AddTips(10);
    room.AddTips(5);
    const Engine::Vector3 marker = TipsMarker("Room 1").GetTransform().Position();
    const int32_t money = State().UserState().Money;
    ASSERT_EQ(HitNames(OnScreen(marker)).back(), "Tips");
    std::vector<int32_t> shown;
    State().UserStateChanged.Add(
        [&](Core::State::UserState& user) { shown.push_back(user.Money); });

    Tap(OnScreen(marker));
    EXPECT_EQ(State().UserState().Money, money + 15);
    // The whole claim is paid at once: listeners see one change, to the new total.
    EXPECT_EQ(shown, std::vector<int32_t>{money + 15});
    EXPECT_EQ(room.Tips(), 0);
    EXPECT_FALSE(TipsMarker("Room 1").ActiveSelf());
    // One floating label rises from the marker with the amount.
    int labels = 0;
    for (auto* effect : runtime_.FindObjectsOfType<Utils::RewardEffectItem>()) {
        if (effect->GetGameObject().ActiveInHierarchy()) {
            ++labels;
            const Engine::Vector3 at = effect->GetTransform().Position();
            EXPECT_NEAR(Engine::Vector3::Distance(at, marker), 0.0f, 1e-4f);
        }
    }
    EXPECT_EQ(labels, 1);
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
    EXPECT_TRUE(ArrowShown("Room 1"));
    EXPECT_FALSE(Shown(Game::Instance()->UpgradePanel()));
    EXPECT_FALSE(Shown(Game::Instance()->UnlockPanel()));
}

// A touch that begins on the HUD is the HUD's, also with UI input blocked: after a zoom and a
// pan that put Room 1 under a chip (the money chip, the experience bar), a tap on it opens
// nothing; the bar's own answer, its hint, shows while input is open.
class HudChipTest : public GameTapTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HudChipTest, ATapOnTheHudIsNotATapOnTheAreaBehindIt) {
    Game& game = Start();
    WorldMap::WorldMapCameraController& camera = *game.CameraPinchController()->Controller();
    const auto chip = Engine::CanvasRect::ScreenRectOf(*runtime_.FindObject(GetParam()));
    ASSERT_TRUE(chip);
    const Engine::Vector3 room = Area("Room 1").GetTransform().TransformPoint({0, 0.8f, 0});
    camera.SetOrthographicSize(game.CameraPinchController()->MinZoomLimit());
    for (int pass = 0; pass < 2; ++pass) {  // the size is applied in the first frame
        world_.Step(2);
        const Engine::Vector2 off =
            (OnScreen(room) - chip->Center()) *
            (2.0f * camera.OrthographicSize() / static_cast<float>(Engine::Screen::Height()));
        camera.SetTravelCameraPosition(camera.TravelCameraPosition() +
                                       Engine::Vector3{off.x, off.y, 0.0f});
    }
    world_.Step(2);
    const std::vector<std::string> under = HitNames(chip->Center());
    ASSERT_NE(std::find(under.begin(), under.end(), "Room 1"), under.end());
    Tap(chip->Center());
    world_.Step(30);
    EXPECT_FALSE(Shown(game.UpgradePanel()));
    const bool bar = std::string(GetParam()) == "Experience";
    EXPECT_EQ(runtime_.FindObject("Exp Hint")->ActiveSelf(), bar);
    auto& blocker = *Utils::EventBlocker::EventSystemIntreruption::Instance();
    blocker.AddRestriction(&game);
    Tap(chip->Center());
    world_.Step(30);
    EXPECT_FALSE(Shown(game.UpgradePanel()));
    blocker.RemoveRestriction(&game);
    // Clear of the chip the same room opens.
    Tap(OnScreen(Area("Room 1").GetTransform().TransformPoint({0, 0.3f, 0})));
    world_.Step(30);
    EXPECT_TRUE(Shown(game.UpgradePanel()));
}

INSTANTIATE_TEST_SUITE_P(Chips, HudChipTest, ::testing::Values("Money", "Experience"),
                         [](const auto& param) { return std::string(param.param); });

// --- Arrows while a panel is shown ------------------------------------------------------------

TEST(GamePanels, ArrowsStayAsTheyAreWhileAPanelIsShownAndFollowMoneyOnceItHasClosed) {
    // A suite and a generator room with both panels (scenes/panel-arrows.json). Suite's bed
    // (level 1) charges 100 for its next level and needs no more energy.
    AreaScene scene;
    scene.LoadFile("scenes/panel-arrows.json");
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
    State().AddMoney(120 - State().UserState().Money);  // exactly Room 3's price
    TapArea("Room 3");
    EXPECT_FALSE(game.CastEnabled());
    world_.Step(30);
    ASSERT_TRUE(Shown(game.UnlockPanel()));
    EXPECT_EQ(runtime_.FindObject("Unlock Panel")
                  ->Find("Sheet")
                  ->Find("Description")
                  ->GetComponent<Engine::RichTextLabel>()
                  ->Text(),
              "You will need   <sprite=0> <color=#16161C>4</color> to build the room")
        << "what its bed takes once built";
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
    world_.Step(30);
    EXPECT_FALSE(Shown(game.UpgradePanel()));
    EXPECT_TRUE(game.CastEnabled());
    EXPECT_GT(camera->Controller()->OrthographicSize(), camera->MinZoomLimit() + 1.0f);
    EXPECT_NE(SavedText().find("\"ID\": \"Room 3\",\n      \"Parts\": [\n        1,"),
              std::string::npos)
        << SavedText();
}

// The item being upgraded shows above its panel's sheet, and once the panel has closed the camera
// is back at the view of the tap.
TEST_F(GameTapTest, TheItemShowsAboveItsPanelAndTheViewComesBackAfterwards) {
    Game& game = Start();
    WorldMap::WorldMapCameraController& camera = *game.CameraPinchController()->Controller();
    camera.SetOrthographicSize(5.0f);
    camera.SetTravelCameraPosition(camera.TravelCameraPosition() + Engine::Vector3{0.5f, 0.4f, 0});
    world_.Step(2);
    const Engine::Vector3 travel = camera.TravelCameraPosition();
    TapArea("Room 1");
    world_.Step(30);
    ASSERT_TRUE(Shown(game.UpgradePanel()));
    const std::optional<float> sheetTop = game.UpgradePanel()->SheetTop();
    ASSERT_TRUE(sheetTop);
    for (const char* item : {"Bed", "Lamp"}) {
        TapControl(item == std::string("Bed") ? "Upgrade Entry 1" : "Upgrade Entry 2");
        world_.Step(20);
        const auto* shown = runtime_.FindObject("Room 1")
                                ->Find(item)
                                ->GetComponent<Gameplay::Upgrades::UpgradableItem>();
        // Where its drawing stands, and its arrow above it.
        const float y = OnScreen(shown->LevelsObjects()[0]->GetTransform().Position()).y;
        EXPECT_LT(OnScreen(shown->LookPivot()).y, static_cast<float>(Engine::Screen::Height()));
        EXPECT_GT(y, *sheetTop) << item;
        EXPECT_LT(y, static_cast<float>(Engine::Screen::Height())) << item;
    }
    TapControl("Upgrade Close");
    world_.Step(30);
    EXPECT_NEAR(camera.OrthographicSize(), 5.0f, 1e-3f);
    EXPECT_NEAR(Engine::Vector3::Distance(camera.TravelCameraPosition(), travel), 0.0f, 1e-3f);
}

TEST_F(GameTapTest, TheUnlockButtonFollowsMoneyWhileThePanelIsOpen) {
    Game& game = Start();
    TapArea("Room 3");
    world_.Step(30);
    ASSERT_TRUE(Shown(game.UnlockPanel()));
    const auto* button = runtime_.FindObject("Unlock Button")->GetComponent<Engine::Button>();
    EXPECT_FALSE(button->Interactable());  // 60 of 120
    State().AddMoney(59);
    EXPECT_FALSE(button->Interactable());
    State().AddMoney(1);  // a guest pays: 120
    EXPECT_TRUE(button->Interactable());
    // Closed without building: the room stays locked, the camera zooms out, taps come back.
    TapControl("Unlock Close");
    world_.Step(30);
    EXPECT_FALSE(Shown(game.UnlockPanel()));
    EXPECT_TRUE(Area("Room 3").Locked());
    EXPECT_TRUE(game.CastEnabled());
    State().RemoveMoney(120);
    EXPECT_TRUE(button->Interactable());  // no longer listening
}

TEST_F(GameTapTest, MapTapsAreIgnoredWhileAPanelIsOpenOrClosing) {
    Game& game = Start();
    Gameplay::Upgrades::Rooms::Room& room = Room("Room 1");
    room.AddTips(7);
    const Engine::Vector2 tips = OnScreen(TipsMarker("Room 1").GetTransform().Position());
    const int32_t money = State().UserState().Money;
    TapArea("Energy Room");
    world_.Step(30);
    ASSERT_TRUE(Shown(game.UpgradePanel()));
    Tap(tips);  // open
    TapArea("Room 4");
    EXPECT_EQ(State().UserState().Money, money);
    EXPECT_FALSE(Shown(game.UnlockPanel()));
    TapControl("Upgrade Close");
    Tap(tips);  // fading out
    EXPECT_EQ(State().UserState().Money, money);
    world_.Step(30);
    ASSERT_FALSE(Shown(game.UpgradePanel()));
    Tap(OnScreen(TipsMarker("Room 1").GetTransform().Position()));
    EXPECT_EQ(State().UserState().Money, money + 7);
}

TEST_F(GameTapTest, APurchaseWithThePanelStillOpenIsInTheSaveAfterAQuit) {
    Game& game = Start();
    TapArea("Room 1");
    world_.Step(30);
    ASSERT_TRUE(Shown(game.UpgradePanel()));
    TapControl("Upgrade Button");  // the bed's second level: 19 of 60
    world_.Step(10);
    EXPECT_EQ(Area("Room 1").UpgradableItems()[0]->Level(), 2);
    runtime_.ApplicationQuitting.Invoke();
    const std::string saved = SavedText();
    EXPECT_NE(saved.find("\"ID\": \"Room 1\",\n      \"Parts\": [\n        2,"), std::string::npos)
        << saved;
    EXPECT_NE(saved.find("\"Money\": 41"), std::string::npos) << saved;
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

// --- What the experience bar leads to ------------------------------------------------------------

TEST_F(GameTapTest, ATapOnTheExperienceBarShowsWhatIsLeftToTheNextHotelForAWhile) {
    Start();
    auto* exp = runtime_.FindObject("Experience")->GetComponent<Gameplay::UI::UIExp>();
    Engine::GameObject& hint = *runtime_.FindObject("Exp Hint");
    const auto* label =
        runtime_.FindObject("Exp Hint Label")->GetComponent<Engine::RichTextLabel>();
    ASSERT_FALSE(hint.ActiveSelf());
    TapControl("Experience");
    EXPECT_TRUE(hint.ActiveSelf());
    EXPECT_EQ(label->Text(), "85 more <sprite=0> to the next hotel");
    world_.Step(30);
    State().AddExp(2);  // the hint follows the record while it shows
    EXPECT_EQ(label->Text(), "83 more <sprite=0> to the next hotel");
    world_.Step(static_cast<int>(3.0 / kStep));
    EXPECT_FALSE(hint.ActiveSelf());
    // A tap while it shows hides it.
    TapControl("Experience");
    ASSERT_TRUE(hint.ActiveSelf());
    TapControl("Level");
    EXPECT_FALSE(hint.ActiveSelf());
    EXPECT_TRUE(exp != nullptr && !exp->HintShown());
}

TEST_F(GameTest, TheExperienceHintSaysWhereTheHotelsExperienceLeads) {
    Start();
    const auto& exp = *runtime_.FindObject("Experience")->GetComponent<Gameplay::UI::UIExp>();
    ASSERT_EQ(exp.MaxExp(), 85);
    struct Case {
        int32_t level;
        int32_t exp;
        const char* says;
    };
    for (const Case& c : {Case{0, 0, "85 more <sprite=0> to the next hotel"},
                          Case{0, 84, "1 more <sprite=0> to the next hotel"},
                          Case{0, 90, "0 more <sprite=0> to the next hotel"},
                          Case{1, 20, "65 more <sprite=0> to this hotel's goal"},
                          Case{1, 85, "Every <sprite=0> of this hotel is yours"},
                          Case{1, 120, "Every <sprite=0> of this hotel is yours"}}) {
        Core::State::UserState record;
        record.Level = c.level;
        record.Exp = c.exp;
        EXPECT_EQ(exp.HintText(record), c.says) << "level " << c.level << ", exp " << c.exp;
    }
}
