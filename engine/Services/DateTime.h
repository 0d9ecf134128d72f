#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A date and time of day with the UTC offset it was read in: the clock time as ticks of
// 100 ns since 0001-01-01T00:00:00, plus the offset in minutes (local time = UTC + offset).
// A UTC value (from UtcNow(), FromUtcTicks() or a parsed "Z") has offset 0 and is written
// with "Z"; a local value is always written with its offset, "+00:00" included.
// Years 0001 to 9999; both the clock time and the UTC instant must lie in them.
class DateTime {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999
    static constexpr int MaxOffsetMinutes = 14 * 60;

    // 0001-01-01T00:00:00Z.
    DateTime() = default;

    // Throws std::out_of_range if ticks, offsetMinutes (|offset| <= 14 h) or the UTC instant
    // ticks - offset lie outside the limits above.
    static DateTime FromLocalTicks(int64_t ticks, int offsetMinutes);
    static DateTime FromUtcTicks(int64_t utcTicks);
    // Throws std::out_of_range for a date that does not exist (31 April) or fields out of
    // range; ticks below one second are given apart as subSecondTicks [0, 10^7).
    static DateTime FromUtcFields(int year, int month, int day, int hour, int minute, int second,
                                  int subSecondTicks = 0);

    // The machine's time now: in the local zone with its current UTC offset (from the C
    // library, so the TZ variable applies), or in UTC.
    static DateTime Now();
    static DateTime UtcNow();

    // The same instant in the machine's local zone, with the offset that zone had then (whole
    // minutes). Throws std::out_of_range if that clock time falls outside years 1 to 9999.
    DateTime ToLocalTime() const;
    // The same instant as a UTC value.
    DateTime ToUniversalTime() const;

    int64_t Ticks() const { return ticks_; }  // the clock time shown by the text
    int64_t UtcTicks() const { return ticks_ - int64_t{offsetMinutes_} * 60 * TicksPerSecond; }
    int OffsetMinutes() const { return offsetMinutes_; }
    bool IsUtc() const { return utc_; }

    // Fields of the clock time.
    int Year() const;
    int Month() const;  // 1 to 12
    int Day() const;    // 1 to 31
    int Hour() const;
    int Minute() const;
    int Second() const;

    // "2026-12-22T19:45:01.1234567+01:00", or "...Z" for a UTC value: always seven fractional
    // digits and the offset as +hh:mm or -hh:mm, so the text round-trips exactly.
    std::string ToRoundTripString() const;
    // Accepts exactly the form ToRoundTripString() writes (digits as there, "Z" or an
    // offset); nullopt for anything else or for a date or time that does not exist.
    static std::optional<DateTime> TryParseRoundTrip(std::string_view text);

    // "yyyyMMdd-HHmmss" of the clock time, for file names.
    std::string ToFileStamp() const;

    // Same clock time, offset and kind. Two values for one instant in different zones differ;
    // compare UtcTicks() for that.
    bool operator==(const DateTime&) const = default;

private:
    DateTime(int64_t ticks, int offsetMinutes, bool utc)
        : ticks_(ticks), offsetMinutes_(offsetMinutes), utc_(utc) {}

    int64_t ticks_ = 0;
    int offsetMinutes_ = 0;
    bool utc_ = true;
};

}  // namespace Engine
