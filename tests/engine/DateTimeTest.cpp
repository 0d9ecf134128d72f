/*
 * Checks the calendar types: DateTime's text forms, range limits and zone conversion, and
 * WallClock's replay of recorded readings. A DateTime counts ticks of 100 ns from the start of
 * year 1 and is either UTC or a local clock time with an offset in minutes. Expected values are
 * mostly written out as literals, so the code under test is not compared with itself. The zone
 * tests change the process's TZ variable and the WallClock test sets process-wide state, so both
 * put things back before they end.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/Services/DateTime.h"
#include "engine/Services/Guid.h"
#include "engine/Services/Log.h"
#include "engine/Services/Paths.h"
#include "engine/Services/Random.h"
#include "engine/Services/StartupTimes.h"
#include "engine/Services/TextEncoding.h"
#include "engine/Services/TextFile.h"
#include "engine/Services/WallClock.h"
#include "tests/TempFolder.h"
#include "tests/engine/ScopedEnv.h"

namespace Engine {
namespace {

// ---------------------------------------------------------------------------------------------
// DateTime

constexpr int64_t unixEpochTicks = 621355968000000000;

struct RoundTripCase {
    const char* name;
    int64_t ticks;                     // clock time
    // An offset of 0 is not the same as none: it makes a local time that is written with +00:00,
    // where UTC is written with Z.
    std::optional<int> offsetMinutes;  // nullopt: UTC
    const char* text;
    // Date and time of the clock down to the second; the fraction and the zone are dropped.
    const char* fileStamp;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
    // instead of the bytes of the struct.
    friend void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }
};

DateTime Make(const RoundTripCase& c) {
    // Tests whether an offset is present, not whether it is nonzero, so LocalAtZeroOffset still
    // takes the local branch.
    return c.offsetMinutes ? DateTime::FromLocalTicks(c.ticks, *c.offsetMinutes)
                           : DateTime::FromUtcTicks(c.ticks);
}

class DateTimeTextTest : public testing::TestWithParam<RoundTripCase> {};

TEST_P(DateTimeTextTest, WritesAndReadsBack) {
    const RoundTripCase& c = GetParam();
    const DateTime value = Make(c);
    EXPECT_EQ(value.ToRoundTripString(), c.text);
    EXPECT_EQ(value.ToFileStamp(), c.fileStamp);
    const std::optional<DateTime> parsed = DateTime::TryParseRoundTrip(c.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, value);
    // Ticks and kind are compared as well as the whole value, so the test does not depend on what
    // equality takes into account. Ticks is the clock time, not the instant: the Berlin case reads
    // 19:45:01 here although it is 18:45:01 in UTC.
    EXPECT_EQ(parsed->Ticks(), c.ticks);
    EXPECT_EQ(parsed->IsUtc(), !c.offsetMinutes.has_value());
}

// Ticks are independent values (Python's datetime arithmetic), not made by DateTime itself.
INSTANTIATE_TEST_SUITE_P(
    Values, DateTimeTextTest,
    testing::Values(RoundTripCase{"FirstTick", 0, std::nullopt, "0001-01-01T00:00:00.0000000Z",
                                  "00010101-000000"},
                    RoundTripCase{"LastTick", DateTime::MaxTicks, std::nullopt,
                                  "9999-12-31T23:59:59.9999999Z", "99991231-235959"},
                    RoundTripCase{"UnixEpoch", unixEpochTicks, std::nullopt,
                                  "1970-01-01T00:00:00.0000000Z", "19700101-000000"},
                    RoundTripCase{"Berlin", 639335655010000000 + 1234567, 60,
                                  "2026-12-22T19:45:01.1234567+01:00", "20261222-194501"},
                    RoundTripCase{"NewYork", 639335619010000000 + 1, -300,
                                  "2026-12-22T18:45:01.0000001-05:00", "20261222-184501"},
                    RoundTripCase{"Kolkata", 638448479990000000 + 9999999, 330,
                                  "2024-02-29T23:59:59.9999999+05:30", "20240229-235959"},
                    RoundTripCase{"NegativeUnderAnHour", 630874656000000000, -30,
                                  "2000-03-01T00:00:00.0000000-00:30", "20000301-000000"},
                    RoundTripCase{"LocalAtZeroOffset", 639185040000000000, 0,
                                  "2026-07-01T12:00:00.0000000+00:00", "20260701-120000"},
                    RoundTripCase{"LargestOffset", 639185040000000000, -14 * 60,
                                  "2026-07-01T12:00:00.0000000-14:00", "20260701-120000"}),
    [](const testing::TestParamInfo<RoundTripCase>& param) { return param.param.name; });

// Parsing accepts one exact layout and reports anything else as nullopt rather than by throwing.
// The last two texts have valid fields throughout; only their conversion to UTC leaves the range.
TEST(DateTimeTest, ParseRejectsOtherText) {
    for (const char* text : {
             "",
             "2026-12-22T19:45:01.1234567",         // no zone
             "2026-12-22T19:45:01.123456Z",         // six fractional digits
             "2026-12-22T19:45:01Z",                // no fraction
             "2026-12-22 19:45:01.1234567Z",        // space for T
             "2026-12-22T19:45:01.1234567z",        // lower-case z
             "2026-12-22T19:45:01.1234567+0100",    // offset without colon
             "2026-12-22T19:45:01.1234567+01:00 ",  // trailing space
             "2026-02-29T00:00:00.0000000Z",        // not a leap year
             "2026-04-31T00:00:00.0000000Z",        // no 31 April
             "2026-13-01T00:00:00.0000000Z",        // month 13
             "2026-00-01T00:00:00.0000000Z",        // month 0
             "2026-12-22T24:00:00.0000000Z",        // hour 24
             "2026-12-22T23:60:00.0000000Z",        // minute 60
             "2026-12-22T23:59:60.0000000Z",        // leap second
             "0000-12-31T00:00:00.0000000Z",        // year 0
             "2026-12-22T19:45:01.1234567+14:01",   // offset beyond 14 h
             "2026-12-22T19:45:01.1234567+01:60",   // offset minute 60
             "2026-12-22T19:45:01.12-4567+01:00",   // sign inside the digits
             "0001-01-01T00:00:00.0000000+01:00",   // instant before year 1
             "9999-12-31T23:59:59.9999999-00:01",   // instant after year 9999
         }) {
        EXPECT_EQ(DateTime::TryParseRoundTrip(text), std::nullopt) << text;
    }
}

TEST(DateTimeTest, ConstructionRejectsValuesOutOfRange) {
    EXPECT_THROW(DateTime::FromUtcTicks(-1), std::out_of_range);
    // MaxTicks itself is valid, as the LastTick case shows, so this is the first value beyond the
    // end.
    EXPECT_THROW(DateTime::FromUtcTicks(DateTime::MaxTicks + 1), std::out_of_range);
    // Uses a tick count far from both ends, so that only the offset, one minute over 14 hours, can
    // be the reason for the throw.
    EXPECT_THROW(DateTime::FromLocalTicks(unixEpochTicks, 14 * 60 + 1), std::out_of_range);
    // Clock time and offset are each valid, but the instant would be one hour before the first
    // tick.
    EXPECT_THROW(DateTime::FromLocalTicks(0, 60), std::out_of_range);
    EXPECT_THROW(DateTime::FromUtcFields(2026, 2, 29, 0, 0, 0), std::out_of_range);
    // 257 would read as January if the month were kept in a byte unchecked.
    EXPECT_THROW(DateTime::FromUtcFields(2026, 257, 1, 0, 0, 0), std::out_of_range);
    // The last argument counts ticks within the second, so 9'999'999 is the largest and ten
    // million would be a whole second more.
    EXPECT_THROW(DateTime::FromUtcFields(2026, 1, 1, 0, 0, 0, 10'000'000), std::out_of_range);
    EXPECT_EQ(DateTime::FromUtcFields(1970, 1, 1, 0, 0, 0).Ticks(), unixEpochTicks);
}

TEST(DateTimeTest, RandomValuesRoundTrip) {
    // A fixed seed gives the same values on every run, so a failure can be repeated.
    Random::Seed(5);
    for (int i = 0; i < 2000; ++i) {
        // The first draw is widened to 64 bits before the multiplication, which would overflow an
        // int. It picks a step of 100 seconds, and the second draw fills in the seconds and all
        // seven fractional digits. The sum stays near 2.15e18 at most, below MaxTicks at about
        // 3.16e18.
        const int64_t ticks =
            int64_t{Random::Range(0, INT_MAX)} * 1'000'000'000 + Random::Range(0, 1'000'000'000);
        const int offset = Random::Range(-DateTime::MaxOffsetMinutes, DateTime::MaxOffsetMinutes);
        const DateTime local = DateTime::FromLocalTicks(ticks, offset);
        EXPECT_EQ(DateTime::TryParseRoundTrip(local.ToRoundTripString()), local);
        const DateTime utc = DateTime::FromUtcTicks(ticks);
        EXPECT_EQ(DateTime::TryParseRoundTrip(utc.ToRoundTripString()), utc);
    }
}

// Runs each case with TZ set to a POSIX zone rule (no zone database needed) and restores TZ.
class DateTimeZoneTest : public testing::Test {
protected:
    void TearDown() override {
        // The variable has to be restored before tzset, which makes the C library read it again;
        // the other way round, later tests would keep this zone.
        tz_.reset();
        tzset();
    }
    void UseZone(const char* zone) {
        // emplace destroys the old ScopedEnv before it makes the new one, so TZ is back at its
        // original value when the new one takes over. Assigning a fresh object would build it
        // while the previous zone was still set.
        tz_.emplace("TZ", zone);
        tzset();
    }
    std::optional<ScopedEnv> tz_;
};

// POSIX zone rules count the offset westward, so CET-1 is one hour ahead of UTC and EST5 five
// hours behind. The M entries give the month, week and weekday on which summer time starts and
// ends, which is why the same zone yields two offsets here.
TEST_F(DateTimeZoneTest, LocalTimeTakesTheZonesOffsetAtThatInstant) {
    struct Case {
        const char* zone;
        int64_t utcTicks;
        const char* local;
    };
    // The fraction must pass through the conversion unchanged. With IST-5:30 this instant also
    // crosses midnight: 18:45:01 plus 5:30 is 00:15:01 on the next day.
    const int64_t winter = 639335619010000000 + 1234567;  // 2026-12-22T18:45:01.1234567Z
    const int64_t summer = 639185040000000000;            // 2026-07-01T12:00:00Z
    for (const Case& c : {
             Case{"CET-1CEST,M3.5.0,M10.5.0/3", winter, "2026-12-22T19:45:01.1234567+01:00"},
             Case{"CET-1CEST,M3.5.0,M10.5.0/3", summer, "2026-07-01T14:00:00.0000000+02:00"},
             Case{"EST5EDT,M3.2.0,M11.1.0", winter, "2026-12-22T13:45:01.1234567-05:00"},
             Case{"EST5EDT,M3.2.0,M11.1.0", summer, "2026-07-01T08:00:00.0000000-04:00"},
             Case{"IST-5:30", winter, "2026-12-23T00:15:01.1234567+05:30"},
             Case{"NST3:30NDT,M3.2.0,M11.1.0", winter, "2026-12-22T15:15:01.1234567-03:30"},
             Case{"UTC0", winter, "2026-12-22T18:45:01.1234567+00:00"},
         }) {
        UseZone(c.zone);
        const DateTime local = DateTime::FromUtcTicks(c.utcTicks).ToLocalTime();
        EXPECT_EQ(local.ToRoundTripString(), c.local) << c.zone;
        // Converting changes the clock reading and the offset but never the instant, and going
        // back must give the UTC value again.
        EXPECT_EQ(local.UtcTicks(), c.utcTicks) << c.zone;
        EXPECT_EQ(local.ToUniversalTime(), DateTime::FromUtcTicks(c.utcTicks)) << c.zone;
    }
}

TEST_F(DateTimeZoneTest, NowIsLocalAndUtcNowIsUtc) {
    // Neither of this zone's offsets is zero, so a local time cannot be mistaken for UTC.
    UseZone("NST3:30NDT,M3.2.0,M11.1.0");
    const DateTime before = DateTime::UtcNow();
    const DateTime now = DateTime::Now();
    const DateTime after = DateTime::UtcNow();
    EXPECT_TRUE(before.IsUtc());
    EXPECT_EQ(before.ToRoundTripString().back(), 'Z');
    EXPECT_FALSE(now.IsUtc());
    // -210 is standard time and -150 summer time; both are accepted because the test may run on
    // any day of the year.
    EXPECT_TRUE(now.OffsetMinutes() == -210 || now.OffsetMinutes() == -150)
        << now.ToRoundTripString();
    // Now is read between two UTC readings and compared by instant, as its clock ticks are hours
    // away from theirs.
    EXPECT_LE(before.UtcTicks(), now.UtcTicks());
    EXPECT_LE(now.UtcTicks(), after.UtcTicks());
    EXPECT_GT(before.Year(), 2020);
}

// A replay gives back a recorded run's calendar readings in their order, runs of equal ones
// counted out, and none past the last; the listener sees every reading, whatever its source.
TEST(WallClock, GivesRecordedReadingsBackInOrderAndTellsTheListenerOfEach) {
    const DateTime evening = DateTime::FromUtcFields(2027, 1, 4, 20, 0, 0);
    const DateTime later = DateTime::FromUtcFields(2027, 1, 4, 21, 30, 0);
    std::vector<WallClock::Reading> heard;
    WallClock::SetListener(
        [&heard](const WallClock::Reading& reading) { heard.push_back(reading); });
    // Stands for four readings: evening twice, one without a time, then later. The six calls below
    // run two past the end, and those get nullopt.
    WallClock::UseReadings({{evening, 2}, {std::nullopt, 1}, {later, 1}});
    std::vector<WallClock::Reading> read;
    for (int i = 0; i < 6; ++i) {
        read.push_back(WallClock::Now());
    }
    const std::vector<WallClock::Reading> expected = {evening, evening,      std::nullopt,
                                                      later,   std::nullopt, std::nullopt};
    EXPECT_EQ(read, expected);
    // Takes over from the used-up recording at once.
    WallClock::UseFixed(later);
    EXPECT_EQ(WallClock::Now(), later);
    WallClock::UseNone();
    EXPECT_EQ(WallClock::Now(), std::nullopt);
    // The listener refers to a local vector, so it must be removed before the test returns. The
    // call after it shows that nothing more is heard: the list stays at six replayed readings plus
    // the fixed one and the empty one.
    WallClock::SetListener({});
    WallClock::Now();
    std::vector<WallClock::Reading> all = expected;
    all.insert(all.end(), {later, std::nullopt});
    EXPECT_EQ(heard, all);
}

}  // namespace
}  // namespace Engine
