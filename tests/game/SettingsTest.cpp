/*
 * Checks the player's settings from the panel down to the file. SettingsTest starts the shipped
 * game and works the controls by taps and keys, then looks at the service, the frame rate, the
 * sounds, the vibration pulses and the file. SettingsFile runs only the start-up scene, again and
 * again on one data folder, to see what a run reads from the file that was there before it.
 * Settings are written in the background like the record, so a test waits for pending writes
 * before it reads the file or starts the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Audio/AudioSource.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Platform/Vibration.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Render/RichTextLabel.h"
#include "engine/Services/Log.h"
#include "engine/Services/TextFile.h"
#include "game/Core/Save/GameSaver.h"
#include "game/Core/Settings/PlayerSettings.h"
#include "game/Core/Settings/SettingsService.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/SettingsMenu.h"
#include "game/Gameplay/Tutorials/Tutorial.h"
#include "game/Gameplay/UI/UISettingsPanel.h"
#include "game/Gameplay/Upgrades/PurchaseRule.h"
#include "game/Utils/SFXGamePlayer.h"
#include "tests/TempFolder.h"
#include "tests/game/SaveWorld.h"
#include "tests/game/ShippedGame.h"

namespace {

using Core::Settings::PlayerSettings;
using Core::Settings::SettingsService;

// The shipped game with its settings file beside the record.
class SettingsTest : public HotelTests::GameTest {
protected:
    std::filesystem::path SettingsPath() const {
        return world_.DataFolder() / "saves" / "settings.json";
    }
    SettingsService& Service() { return *SettingsService::Instance(); }
    Gameplay::UI::UISettingsPanel& Panel() { return world_.First<Gameplay::UI::UISettingsPanel>(); }
    bool PanelShown() { return Panel().GetGameObject().ActiveInHierarchy(); }
    // Taps the middle of the control on the screen instead of calling it, so a control that takes
    // no presses can be tested too. A missing rectangle fails the test but returns only from this
    // method; the test itself goes on.
    void Press(const char* control) {
        const std::optional<Engine::Rect> rect =
            Engine::CanvasRect::ScreenRectOf(world_.Object(control));
        ASSERT_TRUE(rect) << control;
        world_.Tap(rect->Center());
        world_.StepSeconds(0.4);  // fades
    }
    // An empty text means that the row has no "State" child, so a comparison with "On" or "Off"
    // fails instead of crashing.
    std::string StateOf(const char* row) {
        const Engine::GameObject* state = world_.Object(row).Find("State");
        return state ? state->GetComponent<Engine::RichTextLabel>()->Text() : "";
    }
    // Gives nullopt when there is no file to read. The text is parsed, so comparisons do not
    // depend on spacing or the order of members; malformed text throws.
    std::optional<nlohmann::json> Written() {
        Core::Save::GameSaver::WaitForPendingWrites();
        const std::optional<std::string> text = Engine::TextFile::Read(SettingsPath());
        return text ? std::optional(nlohmann::json::parse(*text)) : std::nullopt;
    }
};

TEST_F(SettingsTest, AFirstStartHasTheDefaultsAndSaysSoOnce) {
    Start();
    EXPECT_EQ(Service().Current(), PlayerSettings{});
    // 120 is the rate with the battery saver off; turning it on gives 60, as the next test checks.
    EXPECT_EQ(runtime_.TargetFrameRate(), 120);
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));  // nothing changed, nothing written
    const std::vector<std::string> lines = world_.Log().Texts(Engine::LogLevel::Info);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("settings:"); }),
              1);
}

// Follows one visit to the panel: open, change two settings, try a control that is not available,
// close. Taps on the map must be held for exactly as long as the panel is open.
TEST_F(SettingsTest, TheControlsChangeTheSettingsAtOnceAndTheyOutliveARestart) {
    Start();
    Press("Settings Button");
    ASSERT_TRUE(PanelShown());
    EXPECT_TRUE(Gameplay::Game::Instance()->MapTapsHeld());
    EXPECT_EQ(StateOf("Music Toggle"), "On");

    Press("Music Toggle");
    Press("Battery Saver Toggle");
    EXPECT_EQ(StateOf("Music Toggle"), "Off");
    EXPECT_EQ(StateOf("Battery Saver Toggle"), "On");
    EXPECT_EQ(runtime_.TargetFrameRate(), 60);
    // Written at once, beside the record, not into it.
    EXPECT_EQ(Written(), nlohmann::json::parse(R"({"SoundEffects": true, "Music": false,
        "Vibration": true, "BatterySaver": true})"));
    const std::optional<std::string> record = Engine::TextFile::Read(SavePath());
    // Without this check, a missing record would be dereferenced in the search below.
    ASSERT_TRUE(record);
    EXPECT_EQ(record->find("Music"), std::string::npos);

    // No vibration on this machine: the toggle says so and takes no presses.
    EXPECT_EQ(StateOf("Vibration Toggle"), Gameplay::UI::UISettingsPanel::kNoVibration);
    Press("Vibration Toggle");
    // Vibration is on by default, so a press that got through would have turned it off.
    EXPECT_TRUE(Service().Current().Vibration);

    Press("Settings Close");
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(Gameplay::Game::Instance()->MapTapsHeld());
}

TEST_F(SettingsTest, SoundEffectsOffPlayNothing) {
    Start();
    Engine::GameObject& sounds = world_.Object("Sounds");
    // Adds up both ways a source can play, so it does not matter which one a sound uses. A name
    // that is not found adds nothing, which the check for 8 further down would reveal.
    const auto played = [&sounds] {
        std::uint64_t total = 0;
        for (const char* name : {"Coins", "Room Click", "Room Close", "Upgrade", "Star", "Refused",
                                 "Built", "Stage Done"}) {
            const Engine::GameObject* object = sounds.Find(name);
            const auto* source = object ? object->GetComponent<Engine::AudioSource>() : nullptr;
            total += source ? source->PlayCount() + source->OneShotCount() : 0;
        }
        return total;
    };
    // One call for each of the eight names above; a sound added to one list belongs in the other
    // too.
    const auto playAll = [] {
        Utils::SFXGamePlayer& sfx = *Utils::SFXGamePlayer::Instance();
        sfx.PlayCoins();
        sfx.PlayRoomClick();
        sfx.PlayCloseRoom();
        sfx.PlayUpgrade();
        sfx.PLayStar();
        sfx.PlayRefused();
        sfx.PlayBuilt();
        sfx.PlayStageDone();
    };
    PlayerSettings settings;
    settings.SoundEffects = false;
    Service().Set(settings);
    // Taken after the start, so sounds the game has already played do not count.
    const std::uint64_t before = played();
    playAll();
    EXPECT_EQ(played(), before);

    settings.SoundEffects = true;
    Service().Set(settings);
    playAll();
    // Shows that the silence above came from the setting: the same eight calls now add 8 plays in
    // total.
    EXPECT_EQ(played(), before + 8);
}

// A purchase gives a short vibration where the device has one, unless the setting is off; a
// device without one (a headless run) is never asked.
TEST_F(SettingsTest, APurchaseVibratesWhereItCanUnlessTurnedOff) {
    Start();
    // Has to cover three purchases, one for each case below.
    State().AddMoney(10000);
    Gameplay::Hotel& hotel = *Gameplay::Game::Instance()->Hotel();
    Gameplay::Upgrades::UpgradableArea& energy = Area("Energy Room");
    // Buys the next level of the area's first item through the rule itself, without the panel or a
    // tap. The result says whether the purchase was allowed.
    const auto buy = [&] {
        return Gameplay::Upgrades::PurchaseRule::Upgrade(hotel, energy,
                                                         *energy.UpgradableItems()[0], State())
            .verdict.Allowed();
    };
    struct Case {
        const char* name;
        bool available;
        bool on;
        std::uint64_t pulses;
    };
    // One pulse is expected only when the device can vibrate and the setting is on; each of the
    // other rows takes away one of the two.
    const Case cases[] = {
        {"no vibration on the device", false, true, 0},
        {"the setting on", true, true, 1},
        {"the setting off", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Vibration::SetAvailable(c.available);
        PlayerSettings settings = Service().Current();
        settings.Vibration = c.on;
        Service().Set(settings);
        // The count keeps growing from case to case, so only the difference across one purchase is
        // compared.
        const std::uint64_t before = Engine::Vibration::PulseCount();
        // A refused purchase would also give no pulse, and the cases that expect 0 would then pass
        // for the wrong reason.
        ASSERT_TRUE(buy());
        EXPECT_EQ(Engine::Vibration::PulseCount(), before + c.pulses);
    }
    // Availability is not part of the world, so it is put back for the tests that run after this
    // one.
    Engine::Vibration::SetAvailable(false);
}

// The tutorial waits for presses that buy: without the money for them it is not offered.
TEST_F(SettingsTest, TheTutorialIsPlayedAgainOnlyWhenItCanBePlayedThrough) {
    std::filesystem::create_directories(SavePath().parent_path());
    std::string record = SaveTests::ReadBytes(HOTEL_SOURCE_DIR "/tests/fixtures/saves/rich.json");
    // Replaces the first "1000" in the fixture's text by "3", which is meant to leave too little
    // money for the tutorial. If the fixture no longer contains "1000", replace() throws. The file
    // must be in place before Start(), which loads it.
    SaveTests::WriteBytes(SavePath(), record.replace(record.find("1000"), 4, "3"));
    Start();
    Press("Settings Button");
    EXPECT_FALSE(world_.Get<Engine::Button>("Tutorial Again Button").Interactable());
    // The tap lands on a button that is not interactable, so the panel must stay open.
    Press("Tutorial Again Button");
    EXPECT_TRUE(PanelShown());

    // With the money added, the panel is closed and opened again before the button is looked at,
    // so the check applies to a newly opened panel.
    State().AddMoney(1000);
    Press("Settings Close");
    Press("Settings Button");
    EXPECT_TRUE(world_.Get<Engine::Button>("Tutorial Again Button").Interactable());
    Press("Tutorial Again Button");
    world_.StepSeconds(0.5);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(
        world_.Log().Contains(Engine::LogLevel::Info, "tutorial: played again from the settings"));
    // The room script waits for its tap on the first room.
    EXPECT_FALSE(world_.First<Gameplay::SettingsMenu>().CanReplayTutorial());
    // The running tutorial restricts input, and for as long as it runs it cannot be started a
    // second time.
    EXPECT_TRUE(Utils::EventBlocker::EventSystemIntreruption::Instance()->IsRestricted());
}

TEST_F(SettingsTest, EscapeClosesThePanelLikeItsCloseControl) {
    Start();
    Press("Settings Button");
    ASSERT_TRUE(PanelShown());
    // Goes through the input of the world, as a real key press would, and must also release the
    // map taps.
    world_.Input().KeyDown(Engine::KeyCode::Escape);
    world_.StepSeconds(0.5);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(Gameplay::Game::Instance()->MapTapsHeld());
}

// The start-up scene alone: the settings service reads its file when it wakes.
class SettingsFile : public ::testing::Test {
protected:
    std::filesystem::path Path() const { return data_.Path() / "saves" / "settings.json"; }
    // A run of the start-up scene's first frame on this data folder.
    HotelTests::TestWorld& Run() {
        // The old world is destroyed before the next one is built, so two never exist at once. The
        // data folder stays, which lets a run find what the one before it wrote.
        world_.reset();
        world_.emplace(HotelTests::TestWorld::Options()
                           .Assets({HotelTests::kShippedAssets})
                           .Data(data_.Path()));
        world_->LoadBuildIndex(0);
        return *world_;
    }
    // Keeps only lines that mention "settings", so warnings about other things do not disturb a
    // test. Needs a Run() first, as it reads the log of the current world.
    std::vector<std::string> SettingsLines(Engine::LogLevel level) {
        std::vector<std::string> lines;
        for (const std::string& line : world_->Log().Texts(level)) {
            if (line.find("settings") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    // Declared before world_ and therefore destroyed after it, so the folder is still there while
    // the world shuts down.
    TempFolder data_{"settings-data"};
    std::optional<HotelTests::TestWorld> world_;
};

TEST_F(SettingsFile, WhatIsSetOutlivesTheRun) {
    PlayerSettings quiet;
    quiet.SoundEffects = false;
    quiet.Music = false;
    quiet.BatterySaver = true;
    Run();
    SettingsService::Instance()->Set(quiet);
    // The second run reads the file as it starts, so the write has to be finished by then.
    Core::Save::GameSaver::WaitForPendingWrites();

    HotelTests::TestWorld& again = Run();
    EXPECT_EQ(SettingsService::Instance()->Current(), quiet);
    // The loaded battery saver must also be applied at the start, not just be reported by
    // Current().
    EXPECT_EQ(again.Runtime().TargetFrameRate(), 60);
    EXPECT_EQ(SettingsLines(Engine::LogLevel::Warning), std::vector<std::string>{});
}

TEST_F(SettingsFile, ADamagedFileGivesTheDefaultsAndSaysSoOnce) {
    // The bytes are a C string, so a case cannot contain a zero byte.
    struct Case {
        const char* name;
        const char* bytes;
    };
    const Case cases[] = {
        {"malformed", R"({"Music": fal)"},
        {"a value of the wrong kind", R"({"Music": "loud"})"},
        {"not an object", R"([true, false])"},
        {"empty", ""},
        {"binary", "\x01\x02\xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveTests::WriteBytes(Path(), c.bytes);
        Run();
        EXPECT_EQ(SettingsService::Instance()->Current(), PlayerSettings{});
        const std::vector<std::string> warnings = SettingsLines(Engine::LogLevel::Warning);
        // There may be several warnings about the settings, for instance one with the details, but
        // exactly one may say that the defaults are used.
        ASSERT_GE(warnings.size(), 1u);
        EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                [](const std::string& line) {
                                    return line.find("the defaults are used") != std::string::npos;
                                }),
                  1);
        // Kept until the first change replaces it.
        EXPECT_EQ(SaveTests::ReadBytes(Path()), c.bytes);
    }
}

// "Music" is read although "Volume" is unknown and the other members are missing. Neither is worth
// a warning, unlike the damaged files above.
TEST_F(SettingsFile, MissingMembersKeepTheirDefaultsAndUnknownOnesAreIgnored) {
    SaveTests::WriteBytes(Path(), R"({"Music": false, "Volume": 11})");
    Run();
    PlayerSettings expected;
    expected.Music = false;
    EXPECT_EQ(SettingsService::Instance()->Current(), expected);
    EXPECT_EQ(SettingsLines(Engine::LogLevel::Warning), std::vector<std::string>{});
}

}  // namespace
