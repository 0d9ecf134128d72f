#pragma once

#include <optional>

#include "engine/Services/DateTime.h"

namespace Engine {

// The calendar time the game may compare with the times it saved (how long the player was
// away). None until the program chooses: the machine's clock in a window; a run that must
// repeat (headless, tests) has none, or a fixed one that stands still. The engine clock
// (Clock::Time) is a separate thing: it counts the frames' time and never the calendar. Main thread
// only.
class WallClock {
public:
    // The time now, or nullopt when the run has no calendar clock.
    static std::optional<DateTime> Now();

    // The machine's clock.
    static void UseSystemClock();
    // A clock that always reads `fixed`.
    static void UseFixed(const DateTime& fixed);
    // No calendar clock (the default): Now() gives nullopt.
    static void UseNone();
};

}  // namespace Engine
