#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "engine/Core/Runtime.h"
#include "engine/Services/Log.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Car.h"
#include "game/Gameplay/Character/GuestCharacter.h"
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

constexpr double kSoakSeconds = HOTEL_SOAK_SECONDS;
constexpr double kStuckAfter = 60.0;  // [s] without a state change
constexpr int kSampleEvery = 30;      // frames between looks at the live guests

struct SoakResult {
    std::string dump;
    int64_t moneyGained = 0;
    Gameplay::HotelStats stats;
    std::size_t mostGuests = 0;
    std::size_t mostCars = 0;
    std::size_t parkingPlaces = 0;
    double longestUnchanged = 0.0;  // [s] by a guest still there at the end
    int stuckGuests = 0;
};

// Runs the first hotel with everything bought for the soak's simulated time and records what
// the checks need. Each guest's state changes are timed through its own StateBeginChange.
SoakResult Soak(const Core::State::UserState& save, uint32_t seed) {
    TempFolder data("hotel-soak");
    HotelWorld::WriteSave(data.Path(), save);
    HotelWorld world(data.Path(), seed);
    Engine::Runtime& runtime = world.Runtime();
    const int64_t moneyAtStart = Core::State::GamePlayState::Instance()->UserState().Money;

    SoakResult result;
    for (auto* parking : runtime.FindObjectsOfType<Gameplay::Upgrades::ParkingArea>()) {
        result.parkingPlaces += parking->CarUpgradableItems().size();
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
        const double unchanged = end - lastChange[guest->Number()];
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

// The first hotel, every area bought, for two simulated hours: nobody gets stuck, guests and
// cars stay bounded, the money is exactly what was paid, and the same seed repeats the run.
TEST(Soak, TheFirstHotelRunsForHoursAndRepeatsWithItsSeed) {
    Engine::LogCapture quiet;
    TempFolder scratch("hotel-soak");
    const Core::State::UserState save = HotelWorld::EverythingBought(scratch.Path(), 1);

    const SoakResult first = Soak(save, 20261222);
    EXPECT_EQ(first.stuckGuests, 0)
        << "longest without a state change: " << first.longestUnchanged << " s";
    ASSERT_GT(first.parkingPlaces, 0u);
    EXPECT_LE(first.mostCars, first.parkingPlaces);
    EXPECT_LE(first.mostGuests, 4 * first.parkingPlaces);
    EXPECT_EQ(first.moneyGained, first.stats.paidAtReception + first.stats.paidAtRestaurant +
                                     first.stats.tipsCollected);
    // The hotel did its work all along, not once.
    EXPECT_GT(first.stats.guestsLeft, 50);
    EXPECT_GT(first.stats.roomsCleaned, 50);
    EXPECT_GT(first.stats.meals, 50);
    EXPECT_GE(first.stats.checkIns, first.stats.guestsLeft);
    EXPECT_GT(first.stats.tipsLeft, 0);

    const SoakResult second = Soak(save, 20261222);
    EXPECT_EQ(first.dump, second.dump);
}

}  // namespace
