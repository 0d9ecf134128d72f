/*
 * Turns time away into money in two stages: LiveRate sums the hotel's rewards into money per
 * second, then Earned multiplies that by the time and the share and fits the result into 32 bits.
 * EarnedFor and PerHour join the two stages using the component's own fields. The time given to
 * EarnedFor is expected to have been through CountedSeconds, since EarnedFor applies no cap
 * itself.
 */
#include "game/Gameplay/AwayEarnings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"

namespace Gameplay {

double AwayEarnings::CountedSeconds(const std::optional<std::string>& saveTime,
                                    const Engine::DateTime& now) {
    if (!saveTime) {
        return 0.0;
    }
    const std::optional<Engine::DateTime> saved = Engine::DateTime::TryParseRoundTrip(*saveTime);
    if (!saved) {
        return 0.0;
    }
    // Both sides are UTC ticks, so a changed time zone does not count as time away. A save time
    // ahead of now gives a negative value, which the minimum below turns into 0.
    const double seconds = static_cast<double>(now.UtcTicks() - saved->UtcTicks()) /
                           static_cast<double>(Engine::DateTime::TicksPerSecond);
    if (seconds < kMinimumSeconds) {
        return 0.0;
    }
    return std::min(seconds, kCapSeconds);
}

double AwayEarnings::LiveRate(const Hotel& hotel, double cycleSeconds) {
    if (!(cycleSeconds > 0.0)) {
        return 0.0;
    }
    double perCycle = 0.0;
    const Upgrades::RestaurantUpgradable* restaurant = hotel.Restaurant();
    const double meal = restaurant && !restaurant->Locked()
                            ? static_cast<double>(restaurant->CalculateReward())
                            : 0.0;
    for (const auto& room : hotel.Rooms()) {
        if (room && !room->Locked()) {
            perCycle += static_cast<double>(room->CalculateReward()) + meal;
        }
    }
    // With a meal of 30, rooms paying 100 and 140 give 130 + 170 = 300 a cycle, or 5 per second
    // over 60 s.
    return perCycle / cycleSeconds;
}

int32_t AwayEarnings::Earned(double seconds, double ratePerSecond, double share) {
    const double money = std::floor(seconds * ratePerSecond * share);
    if (!(money > 0.0)) {  // also NaN
        return 0;
    }
    // The limit is applied while the value is still a double, because converting one outside the
    // int32_t range is undefined.
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::min(money, kMax));
}

int32_t AwayEarnings::EarnedFor(double seconds, const Hotel& hotel) const {
    return Earned(seconds, LiveRate(hotel, _guestCycleSeconds), _share);
}

int32_t AwayEarnings::PerHour(const Hotel& hotel) const {
    return Earned(3600.0, LiveRate(hotel, _guestCycleSeconds), _share);
}

void AwayEarnings::VisitFields(Engine::FieldVisitor& visitor) {
    Singleton::VisitFields(visitor);
    visitor("_share", _share);
    visitor("_guestCycleSeconds", _guestCycleSeconds);
}

void AwayEarnings::CheckFields(const FieldProblemReport& report) const {
    // The negated form also reports NaN.
    if (!(_share >= 0.0 && _share <= 1.0)) {
        report("_share", "invalid scene data: the share of the live rate lies in 0..1");
    }
    if (!(_guestCycleSeconds > 0.0)) {
        report("_guestCycleSeconds", "invalid scene data: a guest cycle takes more than 0 s");
    }
}

}  // namespace Gameplay
