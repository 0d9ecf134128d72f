#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Input/Input.h"

namespace Engine {

// A played session in a file, enough to play it again to the same state: how the run was set
// up (the seed, the picture's size and density, the first scene, the player record it started
// from), every reading of the calendar clock (Engine::WallClock), the time of every frame, every
// raw input event with the frame update that read it, every trip to the background and back, and
// named checksums of the game's state taken at some frames. The engine gives the checksums no
// meaning; the program names and computes them.
//
// The file is JSON (format "hotel-recording", version 1); frame times and clock readings are
// kept as runs of equal ones, so a fixed-step run without a calendar clock costs one entry of
// each. A recording without "clock" (made before it was kept) read no calendar clock. Numbers
// round-trip exactly. Any thread.
class InputRecording {
public:
    static constexpr int kVersion = 1;

    // One thing the game received, in the order received.
    struct Entry {
        std::uint64_t update = 0;  // Input::UpdatesStarted() when it came
        bool pause = false;        // a trip to the background (paused) or back, not an event
        bool paused = false;
        Input::RawEvent event;
        bool operator==(const Entry&) const = default;
    };
    // The checksums taken after frame `frame` ran (1-based, as the clock counts).
    struct Check {
        std::uint64_t frame = 0;
        double time = 0.0;                // the clock's Time() then [s]
        std::vector<std::uint64_t> sums;  // one per name in `sections`
        bool operator==(const Check&) const = default;
    };

    std::uint64_t seed = 0;
    int width = 0;
    int height = 0;
    double dpi = 0.0;
    int scene = 0;
    std::optional<std::string> record;  // the player record's file as the run found it
    // The calendar clock's readings in order, as (reading, readings in a row): the time in the
    // record's round-trip form (DateTime::ToRoundTripString), or nullopt for none.
    std::vector<std::pair<std::optional<std::string>, std::uint64_t>> clock;
    std::vector<std::pair<double, std::uint64_t>> steps;  // (frame time [s], frames in a row)
    std::vector<Entry> entries;
    std::vector<std::string> sections;  // names of the checksums, in each Check's order
    std::vector<Check> checks;

    // Appends one frame's time.
    void AddStep(double step);
    // Appends one reading of the calendar clock.
    void AddClockReading(const std::optional<std::string>& reading);
    std::uint64_t FrameCount() const;

    std::string ToText() const;
    // The recording in `text`; nullopt with `error` set when it is not one.
    static std::optional<InputRecording> Parse(std::string_view text, std::string& error);

    bool operator==(const InputRecording&) const = default;
};

// FNV-1a, 64 bits: a checksum of a text that stays the same across builds and machines.
std::uint64_t TextChecksum(std::string_view text);

}  // namespace Engine
