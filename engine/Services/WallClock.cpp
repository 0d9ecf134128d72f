/*
 * Keeps one calendar clock for the whole program in file-level variables. The Use functions pick
 * the source, and Now() takes a reading from it and shows it to the listener before returning it.
 */
#include "engine/Services/WallClock.h"

#include <cstddef>

namespace Engine {

namespace {
enum class Source { System, Fixed, None, Readings };
Source source = Source::None;
DateTime fixedTime;
std::vector<std::pair<WallClock::Reading, std::uint64_t>> runs;
std::size_t run = 0;           // the run of the next reading
std::uint64_t takenOfRun = 0;  // readings given of that run
std::function<void(const WallClock::Reading&)> listener;

WallClock::Reading Read() {
    switch (source) {
        case Source::System:
            return DateTime::Now();
        case Source::Fixed:
            return fixedTime;
        case Source::Readings:
            // A loop, not a single step, so that runs with a count of 0 are passed over: (A, 2),
            // (B, 0), (C, 1) gives A, A, C, then nullopt.
            while (run < runs.size() && takenOfRun >= runs[run].second) {
                ++run;
                takenOfRun = 0;
            }
            if (run < runs.size()) {
                ++takenOfRun;
                return runs[run].first;
            }
            break;
        case Source::None:
            break;
    }
    return std::nullopt;
}
}  // namespace

WallClock::Reading WallClock::Now() {
    Reading reading = Read();
    // Empty readings are reported too, so a recording can count every call and its replay stays in
    // step.
    if (listener) {
        listener(reading);
    }
    return reading;
}

void WallClock::UseSystemClock() {
    source = Source::System;
}

void WallClock::UseFixed(const DateTime& fixed) {
    source = Source::Fixed;
    fixedTime = fixed;
}

void WallClock::UseNone() {
    source = Source::None;
}

void WallClock::UseReadings(std::vector<std::pair<Reading, std::uint64_t>> given) {
    source = Source::Readings;
    runs = std::move(given);
    // Left over from an earlier list, these would skip the new one's first readings.
    run = 0;
    takenOfRun = 0;
}

void WallClock::SetListener(std::function<void(const Reading&)> given) {
    listener = std::move(given);
}

}  // namespace Engine
