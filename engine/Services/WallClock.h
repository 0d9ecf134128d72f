#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Services/DateTime.h"

namespace Engine {

// The calendar time the game may compare with the times it saved (how long the player was
// away). None until the program chooses: the machine's clock in a window; a run that must
// repeat (headless, tests) has none, or a fixed one that stands still. The engine clock
// (Clock::Time) is a separate thing: it counts the frames' time and never the calendar.
//
// A recorded run hands every reading to a listener, and its replay gives the same readings
// back in the same order (UseReadings), so that a session that read the machine's clock plays
// again to the same state. Main thread only.
class WallClock {
public:
    using Reading = std::optional<DateTime>;

    // The time now, or nullopt when the run has no calendar clock.
    static Reading Now();

    // The machine's clock.
    static void UseSystemClock();
    // A clock that always reads `fixed`.
    static void UseFixed(const DateTime& fixed);
    // No calendar clock (the default): Now() gives nullopt.
    static void UseNone();
    // The readings of a recorded run, one per call of Now() in their order, as runs of
    // (reading, readings in a row); past the last, none.
    static void UseReadings(std::vector<std::pair<Reading, std::uint64_t>> runs);

    // Called with each reading Now() gives (an empty function: none). The listener must not
    // read the clock.
    static void SetListener(std::function<void(const Reading&)> listener);
};

}  // namespace Engine
