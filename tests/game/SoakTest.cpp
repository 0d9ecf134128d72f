#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "engine/Core/Runtime.h"
#include "engine/Services/Log.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Car.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/HotelStats.h"
#include "game/Gameplay/StateDump.h"
#include "game/Gameplay/Upgrades/CarUpgradableItem.h"
#include "game/Gameplay/Upgrades/ParkingArea.h"
#include "tests/TempFolder.h"
#include "tests/game/HotelWorld.h"

#ifndef HOTEL_SOAK_SECONDS
#define HOTEL_SOAK_SECONDS 7200
#endif

namespace {

using Gameplay::Character::GuestCharacter;
using HotelTests::HotelWorld;

// The build sets the length (CMakeLists.txt): two hours, and less under the sanitizers.
constexpr double kSoakSeconds = HOTEL_SOAK_SECONDS;
// Of each kind of work, at least this many in the run: 50 in two hours.
constexpr int kLeastWork = static_cast<int>(50 * kSoakSeconds / 7200);
constexpr double kStuckAfter = 60.0;  // [s] without a state change
constexpr int kSampleEvery = 30;      // frames between looks at the live guests

struct SoakResult {
    std::string dump;
    int64_t moneyGained = 0;
    Gameplay::HotelStats stats;
    std::size_t mostGuests = 0;
    std::size_t mostCars = 0;
    std::size_t parkingPlaces = 0;  // of the hotel run
    int32_t hotelIndex = -1;
    double longestUnchanged = 0.0;  // [s] by a guest still there at the end
    int stuckGuests = 0;
};

// Runs a hotel with everything bought for the soak's simulated time and records what the
// checks need. Each guest's state changes are timed through its own StateBeginChange.
SoakResult RunSoak(const Core::State::UserState& save, uint32_t seed) {
    TempFolder data("hotel-soak");
    HotelWorld::WriteSave(data.Path(), save);
    HotelWorld world(data.Path(), seed);
    Engine::Runtime& runtime = world.Runtime();
    const int64_t moneyAtStart = Core::State::GamePlayState::Instance()->UserState().Money;

    SoakResult result;
    result.hotelIndex = Gameplay::Game::Instance()->HotelIndex();
    for (const auto& area : world.Hotel()->UpgradableAreas()) {
        if (auto* parking = dynamic_cast<Gameplay::Upgrades::ParkingArea*>(area.Get())) {
            result.parkingPlaces += parking->CarUpgradableItems().size();
        }
    }
    std::map<int64_t, double> lastChange;  // by guest number
    const int64_t frames = static_cast<int64_t>(kSoakSeconds / HotelTests::kFixedStep);
    for (int64_t frame = 0; frame < frames; ++frame) {
        world.Step();
        if (frame % kSampleEvery != 0) {
            continue;
        }
        const double now = runtime.GetClock().Time();
        const auto guests = runtime.FindObjectsOfType<GuestCharacter>();
        result.mostGuests = std::max(result.mostGuests, guests.size());
        result.mostCars =
            std::max(result.mostCars, runtime.FindObjectsOfType<Gameplay::Car>().size());
        for (GuestCharacter* guest : guests) {
            const int64_t number = guest->Number();
            if (lastChange.emplace(number, now).second) {
                guest->StateBeginChange.Add([&lastChange, &runtime, number](auto*) {
                    lastChange[number] = runtime.GetClock().Time();
                });
            }
        }
    }
    const double end = runtime.GetClock().Time();
    for (GuestCharacter* guest : runtime.FindObjectsOfType<GuestCharacter>()) {
        // A guest that came after the last look has only just begun.
        const auto seen = lastChange.find(guest->Number());
        const double unchanged = seen == lastChange.end() ? 0.0 : end - seen->second;
        result.longestUnchanged = std::max(result.longestUnchanged, unchanged);
        if (unchanged > kStuckAfter) {
            ++result.stuckGuests;
        }
    }
    result.moneyGained = Core::State::GamePlayState::Instance()->UserState().Money - moneyAtStart;
    result.stats = Gameplay::HotelStats::Current();
    result.dump = Gameplay::StateDump::ToText(runtime, world.Frames());
    return result;
}

struct SoakCase {
    int32_t hotelLevel;  // the record's Level: 0 is the first hotel
    std::size_t parkingPlaces;
    const char* name;
};

void PrintTo(const SoakCase& c, std::ostream* out) {
    *out << c.name;
}

class Soak : public ::testing::TestWithParam<SoakCase> {};

// A hotel, every area bought, for two simulated hours (half an hour under the sanitizers):
// nobody gets stuck, guests and cars stay
// bounded, the money is exactly what was paid, and the same seed repeats the run.
TEST_P(Soak, AHotelRunsForHoursAndRepeatsWithItsSeed) {
    const SoakCase& c = GetParam();
    Engine::LogCapture quiet;
    TempFolder scratch("hotel-soak");
    const Core::State::UserState save =
        HotelWorld::EverythingBought(scratch.Path(), 1, c.hotelLevel);

    const SoakResult first = RunSoak(save, 20261222);
    EXPECT_EQ(first.hotelIndex, c.hotelLevel);
    EXPECT_EQ(first.stuckGuests, 0)
        << "longest without a state change: " << first.longestUnchanged << " s";
    ASSERT_EQ(first.parkingPlaces, c.parkingPlaces);
    EXPECT_LE(first.mostCars, first.parkingPlaces);
    EXPECT_LE(first.mostGuests, 4 * first.parkingPlaces);
    EXPECT_EQ(first.moneyGained, first.stats.paidAtReception + first.stats.paidAtRestaurant +
                                     first.stats.tipsCollected);
    // The hotel did its work all along, not once.
    EXPECT_GT(first.stats.guestsLeft, kLeastWork);
    EXPECT_GT(first.stats.roomsCleaned, kLeastWork);
    EXPECT_GT(first.stats.meals, kLeastWork);
    EXPECT_GE(first.stats.checkIns, first.stats.guestsLeft);
    EXPECT_GT(first.stats.tipsLeft, 0);

    const SoakResult second = RunSoak(save, 20261222);
    EXPECT_EQ(first.dump, second.dump);
}

INSTANTIATE_TEST_SUITE_P(Hotels, Soak,
                         ::testing::Values(SoakCase{0, 2, "TheFirstHotel"},
                                           SoakCase{1, 3, "TheSecondHotel"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
