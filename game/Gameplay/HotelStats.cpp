/*
 * Holds one program-wide set of counters, created on first use.
 */
#include "game/Gameplay/HotelStats.h"

namespace Gameplay {

HotelStats& HotelStats::Current() {
    static HotelStats stats;
    return stats;
}

}  // namespace Gameplay
