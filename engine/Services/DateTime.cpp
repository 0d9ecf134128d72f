/*
 * Converts between tick counts, calendar fields, text and the machine's local zone, leaving
 * calendar arithmetic to std::chrono and zone rules to the C library. The factories refuse values
 * out of range, so the other methods can rely on both the clock time and the UTC instant being
 * within limits. Field getters and both text writers work from the clock ticks, while zone
 * conversions go through UtcTicks().
 */
#include "engine/Services/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace Engine {
namespace {

constexpr int64_t TicksPerMinute = 60 * DateTime::TicksPerSecond;
constexpr int64_t TicksPerDay = 24 * 60 * TicksPerMinute;
// 1969 years of 365 days plus 477 leap days: 718'685 + 477 = 719'162.
constexpr int64_t DaysFromYearOneToUnixEpoch = 719'162;
constexpr int64_t UnixEpochTicks = DaysFromYearOneToUnixEpoch * TicksPerDay;

bool InRange(int64_t ticks) {
    return ticks >= 0 && ticks <= DateTime::MaxTicks;
}

std::chrono::year_month_day DateOf(int64_t ticks) {
    // Needs ticks >= 0, since the division truncates toward zero. Tick 0 gives day -719'162, which
    // is 0001-01-01.
    const int64_t days = ticks / TicksPerDay - DaysFromYearOneToUnixEpoch;
    return std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(days)));
}

int64_t TimeOfDay(int64_t ticks) {
    return ticks % TicksPerDay;
}

// Reads exactly count decimal digits at text[position]; -1 if any is not a digit.
int ReadDigits(std::string_view text, size_t position, size_t count) {
    // There is no bounds check: the caller must make sure that position + count lies within text.
    // Seven digits, the most asked for here, fit an int.
    int value = 0;
    for (size_t i = position; i < position + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

DateTime DateTime::FromLocalTicks(int64_t ticks, int offsetMinutes) {
    if (offsetMinutes < -MaxOffsetMinutes || offsetMinutes > MaxOffsetMinutes) {
        throw std::out_of_range("UTC offset out of range: " + std::to_string(offsetMinutes) +
                                " minutes");
    }
    const DateTime value(ticks, offsetMinutes, false);
    // The offset is already bounded and ticks is tested first, so the subtraction in UtcTicks()
    // cannot overflow. Ticks 0 at offset 60 fail the second test: the UTC instant would lie an
    // hour before year 1.
    if (!InRange(ticks) || !InRange(value.UtcTicks())) {
        throw std::out_of_range("date and time out of range: " + std::to_string(ticks) +
                                " ticks at offset " + std::to_string(offsetMinutes));
    }
    return value;
}

DateTime DateTime::FromUtcTicks(int64_t utcTicks) {
    if (!InRange(utcTicks)) {
        throw std::out_of_range("date and time out of range: " + std::to_string(utcTicks) +
                                " ticks");
    }
    return DateTime(utcTicks, 0, true);
}

DateTime DateTime::FromUtcFields(int year, int month, int day, int hour, int minute, int second,
                                 int subSecondTicks) {
    using namespace std::chrono;
    // Checked before std::chrono sees them: it keeps month and day modulo 256.
    const bool fieldsInRange = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                               day <= 31 && hour >= 0 && hour <= 23 && minute >= 0 &&
                               minute <= 59 && second >= 0 && second <= 59 && subSecondTicks >= 0 &&
                               subSecondTicks < TicksPerSecond;
    const year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                              std::chrono::day(unsigned(day))};
    // date.ok() adds month lengths and leap years to the plain limits, so 29 February 2023 is
    // refused here.
    if (!fieldsInRange || !date.ok()) {
        throw std::out_of_range("no such date and time");
    }
    const int64_t days = sys_days(date).time_since_epoch().count() + DaysFromYearOneToUnixEpoch;
    return DateTime(days * TicksPerDay + (hour * 60 + minute) * TicksPerMinute +
                        second * TicksPerSecond + subSecondTicks,
                    0, true);
}

DateTime DateTime::UtcNow() {
    using Tick = std::chrono::duration<int64_t, std::ratio<1, TicksPerSecond>>;
    const auto sinceUnixEpoch = std::chrono::system_clock::now().time_since_epoch();
    return FromUtcTicks(std::chrono::floor<Tick>(sinceUnixEpoch).count() + UnixEpochTicks);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::ToLocalTime() const {
    const int64_t utcTicks = UtcTicks();
    const int64_t sinceUnixEpoch = utcTicks - UnixEpochTicks;
    int64_t wholeSeconds = sinceUnixEpoch / TicksPerSecond;
    // Division truncates toward zero: one tick before 1970 gives 0 with remainder -1, and has to
    // become second -1.
    if (sinceUnixEpoch % TicksPerSecond < 0) {
        --wholeSeconds;  // round down before 1970 too
    }
    const std::time_t seconds = static_cast<std::time_t>(wholeSeconds);
    std::tm local{};
    int offsetMinutes = 0;
    // timegm reads the local fields as if they were UTC, so its difference from the true seconds
    // is the zone's offset: a clock one hour ahead gives 3600 / 60 = 60. If localtime_r fails, the
    // offset stays 0.
    if (localtime_r(&seconds, &local) != nullptr) {
        // Old local mean times have offsets with seconds; those are dropped.
        offsetMinutes = static_cast<int>((timegm(&local) - seconds) / 60);
    }
    // UtcTicks() of the result subtracts the same whole minutes again, so the instant is kept
    // exactly even when seconds were dropped from the offset.
    return FromLocalTicks(utcTicks + offsetMinutes * TicksPerMinute, offsetMinutes);
}

DateTime DateTime::ToUniversalTime() const {
    return DateTime(UtcTicks(), 0, true);
}

int DateTime::Year() const {
    return static_cast<int>(DateOf(ticks_).year());
}
int DateTime::Month() const {
    return static_cast<int>(unsigned(DateOf(ticks_).month()));
}
int DateTime::Day() const {
    return static_cast<int>(unsigned(DateOf(ticks_).day()));
}
int DateTime::Hour() const {
    return static_cast<int>(TimeOfDay(ticks_) / (60 * TicksPerMinute));
}
int DateTime::Minute() const {
    return static_cast<int>(TimeOfDay(ticks_) / TicksPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(TimeOfDay(ticks_) / TicksPerSecond % 60);
}

std::string DateTime::ToRoundTripString() const {
    // The longest text is 27 characters of clock time plus 6 of offset, so 33 and a terminator
    // fit.
    char text[40];
    int length =
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07d", Year(), Month(),
                      Day(), Hour(), Minute(), Second(), static_cast<int>(ticks_ % TicksPerSecond));
    if (utc_) {
        // Overwrites the terminator; the string below is built from length and does not need it.
        text[length++] = 'Z';
    } else {
        // Split from the magnitude so that the sign appears once: -90 becomes "-01:30".
        const int magnitude = offsetMinutes_ < 0 ? -offsetMinutes_ : offsetMinutes_;
        length += std::snprintf(text + length, sizeof text - length, "%c%02d:%02d",
                                offsetMinutes_ < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    }
    return std::string(text, static_cast<size_t>(length));
}

std::optional<DateTime> DateTime::TryParseRoundTrip(std::string_view text) {
    constexpr size_t clockLength = 27;  // "yyyy-MM-ddTHH:mm:ss.fffffff"
    // Only 28 characters (with "Z") or 33 (with an offset) pass, which keeps every fixed index
    // below inside the text.
    if (text.size() != clockLength + 1 && text.size() != clockLength + 6) {
        return std::nullopt;
    }
    for (auto [position, separator] :
         {std::pair{4, '-'}, {7, '-'}, {10, 'T'}, {13, ':'}, {16, ':'}, {19, '.'}}) {
        if (text[position] != separator) {
            return std::nullopt;
        }
    }
    const int year = ReadDigits(text, 0, 4);
    const int month = ReadDigits(text, 5, 2);
    const int day = ReadDigits(text, 8, 2);
    const int hour = ReadDigits(text, 11, 2);
    const int minute = ReadDigits(text, 14, 2);
    const int second = ReadDigits(text, 17, 2);
    const int fraction = ReadDigits(text, 20, 7);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || fraction < 0) {
        return std::nullopt;
    }
    DateTime clock;
    try {
        // Built as a UTC value to have the date and time checked; when an offset follows, its
        // ticks are reused as local clock time.
        clock = FromUtcFields(year, month, day, hour, minute, second, fraction);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
    if (text.size() == clockLength + 1) {
        return text[clockLength] == 'Z' ? std::optional(clock) : std::nullopt;
    }
    const char sign = text[clockLength];
    const int offsetHours = ReadDigits(text, clockLength + 1, 2);
    const int offsetMinutes = ReadDigits(text, clockLength + 4, 2);
    // Hours have no upper limit here: "+14:30" gives 870 minutes, which FromLocalTicks refuses as
    // above 840.
    if ((sign != '+' && sign != '-') || text[clockLength + 3] != ':' || offsetHours < 0 ||
        offsetMinutes < 0 || offsetMinutes > 59) {
        return std::nullopt;
    }
    // The sign covers hours and minutes together: "-01:30" is -(60 + 30) = -90.
    const int offset = (sign == '-' ? -1 : 1) * (offsetHours * 60 + offsetMinutes);
    try {
        return FromLocalTicks(clock.Ticks(), offset);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

std::string DateTime::ToFileStamp() const {
    // The offset is left out, so equal clock times in different zones give the same stamp.
    char text[24];
    const int length = std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", Year(),
                                     Month(), Day(), Hour(), Minute(), Second());
    return std::string(text, static_cast<size_t>(length));
}

}  // namespace Engine
