#pragma once

#include <cstdint>

namespace Gameplay {

// The hotel's running statistics since the program started, counted where the events happen;
// read by the state dump and the tests, never by the game itself. Main thread only.
struct HotelStats {
    int64_t guestsArrived = 0;     // guests a car let out
    int64_t checkIns = 0;          // check-ins completed
    int64_t meals = 0;             // meals completed
    int64_t guestsLeft = 0;        // guests who re-entered their car
    int64_t roomsCleaned = 0;      // cleanings completed by a cleaner
    int64_t paidAtReception = 0;   // [money] paid at check-in
    int64_t paidAtRestaurant = 0;  // [money] paid after meals
    int64_t tipsLeft = 0;          // [money] left in rooms after sleeping
    int64_t tipsCollected = 0;     // [money] the player collected from rooms

    static HotelStats& Current();
    // Back to zero (tests).
    static void Reset() { Current() = HotelStats{}; }
};

}  // namespace Gameplay
