/*
 * Checks the money offered for time spent away, first as plain calculations and then in the
 * running game. The calculation tests turn a save time into counted seconds, and seconds with a
 * rate and a share into whole money. The game tests write a save, fix the calendar clock, start a
 * world on that save, and follow the offer through the popup, the player's money and the file on
 * disk. The clock is shared by the whole process, so it must be set before the world starts and
 * cleared afterwards.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Render/RichTextLabel.h"
#include "engine/Services/DateTime.h"
#include "engine/Services/Log.h"
#include "engine/Services/TextFile.h"
#include "engine/Services/WallClock.h"
#include "game/Core/Save/GameSaver.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Core/State/UserState.h"
#include "game/Gameplay/AwayEarnings.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/UI/UIWelcomeBack.h"
#include "game/Gameplay/WelcomeBack.h"
#include "tests/TempFolder.h"
#include "tests/game/HotelWorld.h"

namespace {

using Gameplay::AwayEarnings;

// The clock's "now" of these tests, in UTC.
const Engine::DateTime kNow = Engine::DateTime::FromUtcFields(2027, 1, 4, 20, 0, 0);

// A save time `seconds` before kNow, written as the game writes it, in a zone of its own.
std::string SavedBefore(double seconds, int offsetMinutes = 60) {
    // A negative number of seconds puts the save after kNow, as if the clock had since been turned
    // back.
    const auto ticks = static_cast<int64_t>(seconds * Engine::DateTime::TicksPerSecond);
    const int64_t utc = kNow.UtcTicks() - ticks;
    // The offset is added because FromLocalTicks takes local time; the instant stays the same. An
    // hour before 20:00 UTC is 19:00 UTC, written as 20:00 at +60 minutes or 14:00 at -300.
    return Engine::DateTime::FromLocalTicks(
               utc + int64_t{offsetMinutes} * 60 * Engine::DateTime::TicksPerSecond, offsetMinutes)
        .ToRoundTripString();
}

TEST(AwayEarningsTime, CountsTheTimeSinceTheSaveWithinTheMinuteAndTheCap) {
    struct Case {
        const char* name;
        std::optional<std::string> saveTime;
        double counted;
    };
    // Below 60 seconds nothing counts, and above 8 hours (28800 seconds) the count stops there: 10
    // hours, or 36000 seconds, gives 28800. Missing, unreadable and future times all count as 0
    // rather than failing.
    const Case cases[] = {
        {"under a minute", SavedBefore(59.9), 0.0},
        {"a minute", SavedBefore(60.0), 60.0},
        {"an hour", SavedBefore(3600.0), 3600.0},
        {"an hour, saved in UTC", SavedBefore(3600.0, 0), 3600.0},
        {"an hour, saved west of UTC", SavedBefore(3600.0, -300), 3600.0},
        {"just under the cap", SavedBefore(8 * 3600.0 - 1.0), 8 * 3600.0 - 1.0},
        {"past the cap", SavedBefore(10 * 3600.0), 8 * 3600.0},
        {"a clock turned forward by years", SavedBefore(3.0 * 365 * 86400), 8 * 3600.0},
        {"a clock turned back: the save lies ahead", SavedBefore(-3600.0), 0.0},
        {"saved this instant", SavedBefore(0.0), 0.0},
        {"no save time", std::nullopt, 0.0},
        {"unreadable", std::string("yesterday evening"), 0.0},
        {"empty", std::string(), 0.0},
        {"a date that does not exist", std::string("2027-02-30T12:00:00.0000000Z"), 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AwayEarnings::CountedSeconds(c.saveTime, kNow), c.counted, 1e-6) << c.name;
    }
}

// The product is seconds x rate x share: 3600 x 2.5 x 0.2 = 1800, and 60 x 0.1 x 0.25 = 1.5, cut
// to 1. Eight hours at a rate of 1e9 goes far beyond 32 bits and is held at the maximum, while a
// rate that is not a number gives 0.
TEST(AwayEarningsMoney, IsTheShareOfTheRateRoundedDownAndBounded) {
    EXPECT_EQ(AwayEarnings::Earned(3600.0, 2.5, 0.2), 1800);
    EXPECT_EQ(AwayEarnings::Earned(60.0, 0.1, 0.25), 1);  // 1.5 rounded down
    EXPECT_EQ(AwayEarnings::Earned(0.0, 2.5, 0.2), 0);
    EXPECT_EQ(AwayEarnings::Earned(3600.0, 0.0, 0.2), 0);
    EXPECT_EQ(AwayEarnings::Earned(8 * 3600.0, 1e9, 1.0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(AwayEarnings::Earned(3600.0, std::numeric_limits<double>::quiet_NaN(), 0.2), 0);
}

// The shipped game on a record of the first hotel saved `awaySeconds` before the clock.
class WelcomeBackTest : public ::testing::Test {
protected:
    // Clears the fixed time so that it does not carry over into the next test in the process.
    ~WelcomeBackTest() override { Engine::WallClock::UseNone(); }

    // The save and the clock must both be in place before the world is made, because the world
    // starts from them. With `clock` false the clock is left as it was, not cleared.
    void Start(std::optional<std::string> saveTime, bool clock = true) {
        // The record is prepared in a folder apart from the one the tested world starts on.
        Core::State::UserState record =
            HotelTests::HotelWorld::EverythingBought(scratch_.Path(), 2);
        record.Money = 100;
        record.SaveTime = std::move(saveTime);
        HotelTests::HotelWorld::WriteSave(data_.Path(), record);
        if (clock) {
            Engine::WallClock::UseFixed(kNow);
        }
        world_.emplace(data_.Path(), 1);
        world_->Step(2);  // the offer waits a frame after the game's start
    }
    Gameplay::UI::UIWelcomeBack& Popup() { return world_->First<Gameplay::UI::UIWelcomeBack>(); }
    bool PopupShown() { return Popup().GetGameObject().ActiveInHierarchy(); }
    int32_t Money() { return Core::State::GamePlayState::Instance()->UserState().Money; }
    // Money as it stands on disk, or -1 when the file gives no text. Wait for pending writes
    // before calling it.
    int32_t SavedMoney() {
        const std::optional<std::string> text =
            Engine::TextFile::Read(HotelTests::HotelWorld::SavePath(data_.Path()));
        return text ? nlohmann::json::parse(*text).at("Money").get<int32_t>() : -1;
    }
    // What the rules give for an hour away from this hotel, as the test works it out.
    int32_t ExpectedFor(double seconds) {
        // Takes the share and the guest cycle from the loaded game, so these tests follow its
        // settings. It uses the game's own Earned, whose arithmetic is checked with fixed numbers
        // in AwayEarningsMoney.
        const AwayEarnings& rules = world_->First<AwayEarnings>();
        return AwayEarnings::Earned(
            seconds, AwayEarnings::LiveRate(*world_->Hotel(), rules.GuestCycleSeconds()),
            rules.Share());
    }

    TempFolder scratch_{"away-scratch"};
    TempFolder data_{"away-data"};
    // Declared after the folders, so it is destroyed first, while they still exist.
    std::optional<HotelTests::HotelWorld> world_;
};

TEST_F(WelcomeBackTest, AnHourAwayIsOfferedAndCollectedOnceAndSaved) {
    Start(SavedBefore(3600.0));
    const int32_t expected = ExpectedFor(3600.0);
    // Without this, an offer of 0 could match an expected 0 and prove nothing.
    ASSERT_GT(expected, 0);
    EXPECT_EQ(world_->First<AwayEarnings>().PerHour(*world_->Hotel()), expected);
    world_->StepSeconds(0.5);  // the fade-in
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(Popup().Amount(), expected);
    EXPECT_EQ(world_->Get<Engine::RichTextLabel>("Amount").Text(), "+" + std::to_string(expected));
    EXPECT_TRUE(world_->First<Gameplay::Game>().MapTapsHeld());

    // Read just before the tap, because guests may have paid during the fade-in.
    const int32_t before = Money();
    world_->Tap(Engine::CanvasRect::ScreenRectOf(world_->Object("Welcome Collect"))->Center());
    world_->StepSeconds(1.5);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(world_->First<Gameplay::WelcomeBack>().Pending(), 0);
    EXPECT_FALSE(world_->First<Gameplay::Game>().MapTapsHeld());
    // Guests may pay meanwhile; the away money comes on top, once.
    EXPECT_GE(Money(), before + expected);
    // Being paid twice would reach at least before + 2 x expected, so this bound catches it while
    // leaving room for what guests pay.
    EXPECT_LT(Money(), before + 2 * expected);
    const Engine::GameObject* counter = world_->Object("Money").Find("Label");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->GetComponent<Engine::RichTextLabel>()->Text(), std::to_string(Money()));
    // The save may still be on its way to disk, so the file is read only after the writes finish.
    Core::Save::GameSaver::WaitForPendingWrites();
    EXPECT_EQ(SavedMoney(), Money());
}

TEST_F(WelcomeBackTest, PastTheCapCountsEightHours) {
    // Thirty hours away must be offered the same amount as eight.
    Start(SavedBefore(30 * 3600.0));
    world_->StepSeconds(0.5);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(Popup().Amount(), ExpectedFor(8 * 3600.0));
}

TEST_F(WelcomeBackTest, NothingIsOfferedWithoutAMinuteAwayOrAReadableTime) {
    struct Case {
        const char* name;
        std::optional<std::string> saveTime;
        bool clock;
    };
    const Case cases[] = {
        {"under a minute", SavedBefore(30.0), true},
        {"a clock turned back", SavedBefore(-7200.0), true},
        {"unreadable", std::string("not a time"), true},
        {"no calendar clock (headless)", SavedBefore(3600.0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous world goes first, before its clock is taken away and its save file
        // replaced.
        world_.reset();
        // Needed for the last case: Start does not clear the clock, so the time fixed by an
        // earlier case would otherwise remain.
        Engine::WallClock::UseNone();
        Start(c.saveTime, c.clock);
        world_->StepSeconds(0.5);
        EXPECT_FALSE(PopupShown());
        EXPECT_EQ(world_->First<Gameplay::WelcomeBack>().Pending(), 0);
        // Even an unreadable time is passed over quietly, with neither an error nor a warning.
        EXPECT_EQ(world_->Log().Texts(Engine::LogLevel::Error), std::vector<std::string>{});
        EXPECT_EQ(world_->Log().Texts(Engine::LogLevel::Warning), std::vector<std::string>{});
    }
}

TEST_F(WelcomeBackTest, MoneyNotCollectedBeforeQuittingIsPaidIntoTheLastSave) {
    Start(SavedBefore(3600.0));
    world_->StepSeconds(0.5);
    ASSERT_TRUE(PopupShown());
    const int32_t offered = Popup().Amount();
    const int32_t before = Money();
    // Raises only the event, so the world stays alive and its state can still be read.
    world_->Runtime().ApplicationQuitting.Invoke();
    // Exact here, unlike after collecting by tap: no frame runs between the two readings, so no
    // guest can pay in between.
    EXPECT_EQ(Money(), before + offered);
    EXPECT_EQ(world_->First<Gameplay::WelcomeBack>().Pending(), 0);
    Core::Save::GameSaver::WaitForPendingWrites();
    EXPECT_EQ(SavedMoney(), Money());
    // Coming back finds the save of a moment ago: nothing more is offered.
    world_->Runtime().ApplicationPaused.Invoke(false);
    EXPECT_EQ(world_->First<Gameplay::WelcomeBack>().Pending(), 0);
}

}  // namespace
