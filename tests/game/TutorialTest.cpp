#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/Input/KeyCode.h"
#include "engine/Math/Rect.h"
#include "engine/Render/CanvasGraphic.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/UiHitTest.h"
#include "tests/game/ShippedGame.h"

using HotelTests::Game;
using HotelTests::GameTapTest;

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
    // UI input is open to the framed button alone: the event system is on but held to it.
    bool HeldToTheFramedButton() const {
        return Engine::EventSystem::IsOn() && !Engine::EventSystem::TakesAllInput();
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
    world_.Step(30);
    EXPECT_FALSE(Shown(game.UpgradePanel()));
    TapArea("Room 1");
    UntilButtonFramed();
    EXPECT_TRUE(HeldToTheFramedButton());
    EXPECT_EQ(Tutorial().RequestedRemaining(), 2);

    TapControl("Upgrade Button");
    EXPECT_EQ(LevelOf("Room 1", "Bed"), 2);
    EXPECT_EQ(Tutorial().RequestedRemaining(), 1);
    world_.Step(10);
    EXPECT_TRUE(Shown(game.UpgradePanel()));  // one press is not enough
    EXPECT_TRUE(HeldToTheFramedButton());
    TapControl("Upgrade Button");
    EXPECT_EQ(LevelOf("Room 1", "Bed"), 3);
    world_.Step(2);
    EXPECT_TRUE(Blocker().IsRestricted());
    world_.StepUntil("the room's panel closes", 300, [&] { return !Shown(game.UpgradePanel()); });
    EXPECT_FALSE(State().UserState().TutorialPassed);

    // The energy script: the room no longer reacts, the energy area does.
    UntilCircled();
    EXPECT_TRUE(Blocker().IsRestricted());
    TapArea("Room 1");
    world_.Step(30);
    EXPECT_FALSE(Shown(game.UpgradePanel()));
    TapArea("Energy Room");
    UntilButtonFramed();
    EXPECT_EQ(Tutorial().RequestedRemaining(), 1);
    TapControl("Upgrade Button");
    EXPECT_EQ(LevelOf("Energy Room", "Generator 1"), 3);
    EXPECT_EQ(LevelOf("Room 1", "Bed"), 3);
    // Another source blocking input keeps it blocked after the tutorial.
    world_.Step(2);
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

// While the button is framed the panel's close control, the back key and the item list do
// nothing, so the taught presses buy the item shown and the tutorial cannot be left stuck.
TEST_F(TutorialTest, WhileTheButtonIsFramedOnlyItTakesInput) {
    WriteFirstRun(1000, "[1, 0]", "[2, 0]");
    Game& game = Start(/*firstRun=*/true);
    UntilCircled();
    TapArea("Room 1");
    UntilButtonFramed();
    auto* panel = game.UpgradePanel();
    TapControl("Upgrade Close");
    input_.KeyDown(Engine::KeyCode::Escape);
    world_.Step(30);
    EXPECT_TRUE(panel->IsOpen());
    TapControl("Upgrade Entry 2");  // the lamp
    EXPECT_EQ(panel->SelectedItem(), panel->Items()[0].Get());
    TapControl("Upgrade Button");
    world_.Step(10);
    TapControl("Upgrade Button");
    EXPECT_EQ(LevelOf("Room 1", "Bed"), 3);
    EXPECT_EQ(LevelOf("Room 1", "Lamp"), 0);
    world_.StepUntil("the room's panel closes", 300, [&] { return !Shown(panel); });
    UntilCircled();  // the energy script goes on
}

// A panel that still closes some other way before the presses are counted brings the circle
// back; the presses already made count.
TEST_F(TutorialTest, APanelClosedBeforeItsPressesBringsTheCircleBack) {
    WriteFirstRun(1000, "[1, 0]", "[2, 0]");
    Game& game = Start(/*firstRun=*/true);
    UntilCircled();
    TapArea("Room 1");
    UntilButtonFramed();
    TapControl("Upgrade Button");
    world_.Step(10);
    game.UpgradePanel()->Release();
    world_.StepUntil("the panel closes", 300, [&] { return !Shown(game.UpgradePanel()); });
    UntilCircled();
    EXPECT_FALSE(Engine::EventSystem::IsOn());  // blocked again while circling
    EXPECT_EQ(Tutorial().RequestedRemaining(), 1);
    TapArea("Room 1");
    UntilButtonFramed();
    TapControl("Upgrade Button");
    EXPECT_EQ(LevelOf("Room 1", "Bed"), 3);
    world_.StepUntil("the room's panel closes", 300, [&] { return !Shown(game.UpgradePanel()); });
    UntilCircled();
    TapArea("Energy Room");
    UntilButtonFramed();
    TapControl("Upgrade Button");
    world_.StepUntil("the tutorial is passed", 600,
                     [&] { return State().UserState().TutorialPassed; });
}

TEST_F(TutorialTest, APressTheButtonDoesNotAcceptIsNotCounted) {
    WriteFirstRun(19, "[1, 0]", "[2, 0]");  // the bed's next level and nothing more
    Start(/*firstRun=*/true);
    UntilCircled();
    TapArea("Room 1");
    UntilButtonFramed();
    TapControl("Upgrade Button");
    EXPECT_EQ(State().UserState().Money, 0);
    world_.Step(10);
    TapControl("Upgrade Button");  // inactive now: money is short
    world_.Step(10);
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
        world_.Step(10);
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

namespace {

struct ScreenSize {
    int width;
    int height;
};

void PrintTo(const ScreenSize& s, std::ostream* out) {
    *out << s.width << "x" << s.height;
}

// The tutorial's words on each screen size of the gallery.
class TutorialWordsTest : public TutorialTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override { Engine::Screen::SetSize(GetParam().width, GetParam().height); }
    void TearDown() override {
        Engine::Screen::SetSize(Engine::Screen::kDefaultWidth, Engine::Screen::kDefaultHeight);
    }
    Engine::Rect RectOf(const std::string& name) const {
        const auto* rect = runtime_.FindObject(name)->GetComponent<Engine::CanvasRect>();
        return rect->ScreenRect().value();
    }
    // The plate says `words`, lies on the screen below the HUD's row, covers neither the shape
    // nor the hand, and lets a touch through to what is under it.
    void ExpectSaid(const std::string& words, const std::string& shape) {
        SCOPED_TRACE(words);
        ASSERT_TRUE(Visible("Tutorial Words"));
        EXPECT_EQ(runtime_.FindObject("Words Label")->GetComponent<Engine::RichTextLabel>()->Text(),
                  words);
        const Engine::Rect plate = RectOf("Tutorial Words");
        const auto width = static_cast<float>(Engine::Screen::Width());
        const auto height = static_cast<float>(Engine::Screen::Height());
        const Engine::Rect hud = RectOf("Money");
        EXPECT_GE(plate.x, 0.0f);
        EXPECT_LE(plate.XMax(), width);
        EXPECT_GE(plate.y, 0.0f);
        EXPECT_LE(plate.YMax(), hud.y) << "under the HUD";
        EXPECT_LE(plate.YMax(), height);
        EXPECT_FALSE(plate.Overlaps(RectOf(shape))) << shape;
        EXPECT_FALSE(plate.Overlaps(RectOf("Hand")));
        const Engine::CanvasGraphic* hit = Engine::UiHitTest::Raycast(plate.Center());
        EXPECT_TRUE(hit == nullptr || (hit->GetGameObject().Name() != "Tutorial Words" &&
                                       hit->GetGameObject().Name() != "Words Label"));
    }
    void UntilSaid() {
        world_.StepUntil("the words show", 120, [&] { return Visible("Tutorial Words"); });
    }
};

}  // namespace

TEST_P(TutorialWordsTest, TheHandSaysWhatToDoAtEveryStepAndCheersAtTheEnd) {
    WriteFirstRun(1000, "[1, 0]", "[2, 0]");
    Game& game = Start(/*firstRun=*/true);
    UntilCircled();
    UntilSaid();
    ExpectSaid("Tap the room", "Highlight Circle");
    TapArea("Room 1");
    world_.Step();
    EXPECT_FALSE(Visible("Tutorial Words"));  // gone with the circle
    UntilButtonFramed();
    UntilSaid();
    ExpectSaid("Upgrade the bed", "Highlight Rectangle");
    TapControl("Upgrade Button");
    world_.Step(10);
    TapControl("Upgrade Button");
    world_.StepUntil("the room's panel closes", 300, [&] { return !Shown(game.UpgradePanel()); });
    UntilCircled();
    UntilSaid();
    ExpectSaid("Now the energy room", "Highlight Circle");
    TapArea("Energy Room");
    UntilButtonFramed();
    UntilSaid();
    ExpectSaid("Upgrade the generator", "Highlight Rectangle");
    TapControl("Upgrade Button");
    world_.Step(2);
    ASSERT_TRUE(Visible("Tutorial Words"));
    EXPECT_EQ(runtime_.FindObject("Words Label")->GetComponent<Engine::RichTextLabel>()->Text(),
              "Well done!");
    EXPECT_FALSE(Visible("Hand"));
    world_.StepUntil("the cheer ends", 300, [&] { return !Visible("Tutorial Words"); });
    world_.StepUntil("the tutorial is passed", 600,
                     [&] { return State().UserState().TutorialPassed; });
}

INSTANTIATE_TEST_SUITE_P(GallerySizes, TutorialWordsTest,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920},
                                           ScreenSize{768, 1024}, ScreenSize{540, 1200}),
                         [](const auto& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });
