/*
 * Exercises the engine's services through GoogleTest: random draws, ids, dates, data paths, text
 * files, start-up timing and text decoding. Several of these services keep process-wide state, so
 * a test seeds or sets what it needs before its first call, and the fixtures and ScopedEnv put
 * back the settings and environment variables they change. Expected results are mostly fixed
 * literals or hand-derived numbers, while random loops add breadth under a fixed seed. Log
 * messages are checked with a LogCapture that has to exist before the call that logs. File tests
 * work inside a TempFolder, whose listing also shows whether stray files were left behind.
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
#include "tests/TempFolder.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedEnv {
public:
    // A value of nullopt removes the variable for the object's lifetime, which is a different
    // state from setting it to an empty string. The path tests rely on being able to ask for both.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = getenv(name)) {
            // Copied into a string before Set runs, because a later setenv or unsetenv may
            // invalidate the buffer that getenv returned.
            old_ = old;
        }
        Set(value);
    }
    // If the variable was absent at the start, old_ is still empty here and Set unsets it again,
    // rather than leaving an empty value behind.
    ~ScopedEnv() { Set(old_); }
    // A copy would restore the same variable a second time, possibly over a value set in between,
    // so copying is ruled out.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            // The final 1 asks for overwriting. With 0, a variable already present in the test
            // environment would silently keep its value.
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name must outlive the object. The callers pass string
    // literals, which do.
    const char* name_;
    std::optional<std::string> old_;
};

// A fresh folder under /tmp, removed with everything in it afterwards.
std::string ErrorText(std::errc code) {
    // Takes the wording from the standard library instead of spelling it out in the tests, so
    // expected messages follow the platform's own text for an errno value.
    return std::make_error_code(code).message();
}

// ---------------------------------------------------------------------------------------------
// Random

TEST(RandomTest, SameSeedRepeatsEveryKindOfDraw) {
    // One call draws 600 values through three different overloads from a single sequence. Ints and
    // floats convert to double without loss, so the vectors can be compared exactly.
    auto draws = [] {
        std::vector<double> values;
        for (int i = 0; i < 200; ++i) {
            values.push_back(Random::Range(-50, 50));
            values.push_back(Random::Value());
            values.push_back(Random::Range(-2.5f, 7.5f));
        }
        return values;
    };
    Random::Seed(20261222);
    EXPECT_EQ(Random::CurrentSeed(), 20261222u);
    const std::vector<double> first = draws();
    // Seeding again rewinds the sequence. Without it the second run would continue where the first
    // stopped and produce different numbers.
    Random::Seed(20261222);
    EXPECT_EQ(draws(), first);
    // A neighbouring seed must give other draws, which also shows that the equality above isn't
    // met by a generator that ignores its seed.
    Random::Seed(20261223);
    EXPECT_NE(draws(), first);
}

// Replays and headless runs depend on these numbers being the same on every platform and
// standard library; a change of the mapping must be a deliberate one. The values come from a
// separate Python model of mt19937_64 (checked against the standard's 10000th output) with
// the same rejection and 24-bit mappings.
TEST(RandomTest, SequenceForASeedIsPinned) {
    // The eight ints and the three floats below come from one running sequence, so adding,
    // removing or reordering a draw shifts the values after it.
    Random::Seed(42);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) {
        ints.push_back(Random::Range(0, 1000));
    }
    EXPECT_EQ(ints, (std::vector<int>{406, 824, 450, 662, 381, 428, 536, 144}));
    std::vector<float> floats;
    for (int i = 0; i < 3; ++i) {
        floats.push_back(Random::Value());
    }
    // Exact comparison is intended: a 24-bit mapping yields multiples of 2^-24 below 1, which a
    // float holds without rounding, so there is no tolerance to choose.
    EXPECT_EQ(floats, (std::vector<float>{0.27387404441833496f, 0.39027082920074463f,
                                          0.012382745742797852f}));
}

// The first two numbers go to Random::Range as they stand, the last two say what may come out. The
// upper bound is exclusive, so 1 and 7 give 1 to 6, and when max is not above min the result is
// min itself, as with 7 and 3 giving 7.
struct IntRangeCase {
    const char* name;
    int min;
    int max;
    int expectedLow;   // lowest value that must appear
    int expectedHigh;  // highest value that must appear
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
    // instead of a dump of the struct's bytes.
    friend void PrintTo(const IntRangeCase& c, std::ostream* out) { *out << c.name; }
};

class RandomIntRangeTest : public testing::TestWithParam<IntRangeCase> {};

// Every draw is checked against the bounds and counted. The size of the range then decides whether
// full coverage or only spread can be demanded of 60000 draws.
TEST_P(RandomIntRangeTest, StaysInRangeAndReachesBothEnds) {
    const IntRangeCase& c = GetParam();
    // With a fixed seed the frequency checks below either hold on each run or fail on each run;
    // they can't fail now and then by chance.
    Random::Seed(7);
    std::map<int, int> counts;
    constexpr int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        const int value = Random::Range(c.min, c.max);
        ASSERT_GE(value, c.expectedLow) << c.name;
        ASSERT_LE(value, c.expectedHigh) << c.name;
        ++counts[value];
    }
    // Widened before subtracting because the whole int range spans 4294967295 values, which
    // overflows an int.
    const int64_t span = int64_t{c.expectedHigh} - c.expectedLow + 1;
    if (span <= 16) {
        // Every value appears, about equally often.
        ASSERT_EQ(counts.size(), static_cast<size_t>(span)) << c.name;
        // For the dice case this is 60000 / 6 = 10000, and each face may differ from it by a
        // tenth, so 9000 to 11000 occurrences pass.
        const int expected = draws / static_cast<int>(span);
        for (const auto& [value, count] : counts) {
            EXPECT_NEAR(count, expected, expected / 10) << c.name << " value " << value;
        }
    } else {
        // A range this wide can't be covered, so the smallest draw has to fall in the lowest
        // quarter and the largest in the top quarter. The map is sorted by key, which makes its
        // first and last entries those two. The arithmetic is in double since the difference
        // overflows an int.
        const double quarter = (static_cast<double>(c.expectedHigh) - c.expectedLow) / 4;
        EXPECT_LT(counts.begin()->first, c.expectedLow + quarter) << c.name;
        EXPECT_GT(counts.rbegin()->first, c.expectedHigh - quarter) << c.name;
    }
}

// The trailing lambda turns each case's name into part of the test name, so names must be unique
// and limited to characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Ranges, RandomIntRangeTest,
    testing::Values(IntRangeCase{"SingleValue", 3, 4, 3, 3},
                    IntRangeCase{"MinEqualsMax", 5, 5, 5, 5},
                    IntRangeCase{"MaxBelowMin", 7, 3, 7, 7}, IntRangeCase{"Dice", 1, 7, 1, 6},
                    IntRangeCase{"AcrossZero", -3, 3, -3, 2},
                    IntRangeCase{"AllNegative", -10, -5, -10, -6},
                    IntRangeCase{"WholeIntRange", INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1}),
    [](const testing::TestParamInfo<IntRangeCase>& param) { return param.param.name; });

TEST(RandomTest, FloatsStayInTheirRanges) {
    Random::Seed(11);
    // The two trackers start at the opposite ends of the range, so that the first draws pull them
    // in and the final checks measure real values.
    float lowest = 1;
    float highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const float value = Random::Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);

        const float ranged = Random::Range(-2.0f, 3.0f);
        // A ranged float may equal its upper bound, unlike Value, which has to stay below 1. Code
        // that uses a ranged draw as an index or divisor has to allow for that.
        ASSERT_GE(ranged, -2.0f);
        ASSERT_LE(ranged, 3.0f);
        // Bounds given in reverse are accepted for floats and still give values between the two,
        // whereas the int overload returns min in that case.
        const float reversed = Random::Range(3.0f, -2.0f);
        ASSERT_GE(reversed, -2.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    // Staying in range would also hold for a generator stuck near the middle, so both extremes
    // have to be approached to within a thousandth.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(Random::Range(4.25f, 4.25f), 4.25f);
}

// ---------------------------------------------------------------------------------------------
// Guid

Guid CountingGuid() {
    // Byte i holds i * 17, so byte 1 is 0x11, byte 2 is 0x22 and byte 15 is 255 or 0xff. Each byte
    // shows up as a doubled digit, which makes any change of byte order visible in the text.
    Guid::Bytes bytes;
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 17);
    }
    return Guid(bytes);
}
// The text of CountingGuid with its bytes in storage order. A layout that reversed the first group
// would begin with 33221100 instead.
constexpr const char* countingText = "00112233-4455-6677-8899-aabbccddeeff";

// Checks the layout of each id character by character, then uniqueness over 5000 of them.
TEST(GuidTest, NewGuidsAreVersionFourAndUnique) {
    std::unordered_set<Guid> seen;
    // Filled beside the unordered set on purpose: one container relies on hashing and equality,
    // the other on operator<, and both have to tell all the ids apart.
    std::set<Guid> ordered;
    for (int i = 0; i < 5000; ++i) {
        const Guid guid = Guid::NewGuid();
        const std::string text = guid.ToString();
        ASSERT_EQ(text.size(), 36u);
        for (size_t c = 0; c < text.size(); ++c) {
            if (c == 8 || c == 13 || c == 18 || c == 23) {
                ASSERT_EQ(text[c], '-') << text;
            } else {
                // The cast matters because the cctype functions are undefined for negative char
                // values. isxdigit accepts capitals as well, hence the second condition.
                ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(text[c])) &&
                            !std::isupper(static_cast<unsigned char>(text[c])))
                    << text;
            }
        }
        // Position 14 starts the third group and holds the version digit.
        ASSERT_EQ(text[14], '4') << text;
        // Position 19 starts the fourth group and holds the variant, whose top two bits are binary
        // 10. That leaves 8, 9, a or b as the digit.
        ASSERT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        seen.insert(guid);
        ordered.insert(guid);
    }
    EXPECT_EQ(seen.size(), 5000u);
    EXPECT_EQ(ordered.size(), 5000u);
}

// If ids were drawn from the game's seeded generator, replaying with the same seed would hand out
// the same ids again. Equal seeds before both calls would expose that.
TEST(GuidTest, SeedingTheGameDoesNotRepeatIds) {
    Random::Seed(99);
    const Guid first = Guid::NewGuid();
    Random::Seed(99);
    EXPECT_NE(Guid::NewGuid(), first);
}

TEST(GuidTest, TextFormsWriteBytesInOrder) {
    const Guid guid = CountingGuid();
    EXPECT_EQ(guid.ToString(), countingText);
    EXPECT_EQ(guid.ToString("D"), countingText);
    EXPECT_EQ(guid.ToString("N"), "00112233445566778899aabbccddeeff");
    EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(Guid().IsEmpty());
    EXPECT_FALSE(guid.IsEmpty());
    // Only the hyphenated "D" and the bare "N" forms are covered here as supported; asking for the
    // braced form has to throw instead of falling back to a default.
    EXPECT_THROW(guid.ToString("B"), std::invalid_argument);
}

// Sorts by the Guid's own order and then requires the texts to rise strictly. In ASCII the digits
// come before the lower-case letters, so text order equals byte order from the first byte on.
TEST(GuidTest, OrderFollowsTheText) {
    std::vector<Guid> guids;
    for (int i = 0; i < 200; ++i) {
        guids.push_back(Guid::NewGuid());
    }
    std::sort(guids.begin(), guids.end());
    for (size_t i = 1; i < guids.size(); ++i) {
        EXPECT_LT(guids[i - 1].ToString(), guids[i].ToString());
    }
}

// TryParse gives an optional and Parse a plain Guid, and both have to accept the same texts.
// Comparing an empty optional with a Guid is simply false, so a refusal shows up as a mismatch.
TEST(GuidTest, ParseAcceptsBothFormsInAnyCase) {
    for (const char* text :
         {countingText, "00112233-4455-6677-8899-AABBCCDDEEFF", "00112233445566778899aabbccddeeff",
          "00112233445566778899AaBbCcDdEeFf"}) {
        EXPECT_EQ(Guid::TryParse(text), CountingGuid()) << text;
        EXPECT_EQ(Guid::Parse(text), CountingGuid()) << text;
    }
    for (int i = 0; i < 100; ++i) {
        const Guid guid = Guid::NewGuid();
        EXPECT_EQ(Guid::Parse(guid.ToString()), guid);
        EXPECT_EQ(Guid::Parse(guid.ToString("N")), guid);
    }
}

TEST(GuidTest, ParseRejectsOtherText) {
    // Several entries have the right length, so counting characters isn't enough to refuse them:
    // the 0x text and the one ending in a hyphen are both 32 long, and the one with the moved
    // hyphen is 36.
    for (const char* text : {
             "",
             "00112233-4455-6677-8899-aabbccddeef",        // one digit short
             "00112233-4455-6677-8899-aabbccddeeff0",      // one digit long
             "{00112233-4455-6677-8899-aabbccddeeff}",     // braces
             "0011223-34455-6677-8899-aabbccddeeff",       // hyphen moved
             "00112233-4455-6677-8899-aabbccddeefg",       // not a hex digit
             "00112233 4455 6677 8899 aabbccddeeff",       // spaces for hyphens
             " 00112233445566778899aabbccddeeff",          // leading space
             "00112233445566778899aabbccddeef-",           // hyphen in the N form
             "0x112233445566778899aabbccddeeff",           // hex prefix
             "00112233-4455-6677-8899-aabbccddeeff-0000",  // trailing group
         }) {
        // The same refusal is reported in two ways, as nullopt by TryParse and as an exception by
        // Parse, so both are checked for each text.
        EXPECT_EQ(Guid::TryParse(text), std::nullopt) << text;
        EXPECT_THROW(Guid::Parse(text), std::invalid_argument) << text;
    }
}

// ---------------------------------------------------------------------------------------------
// DateTime

constexpr int64_t unixEpochTicks = 621355968000000000;

struct RoundTripCase {
    const char* name;
    // A tick is 100 ns, counted from the start of year 1, which is why the text has seven
    // fractional digits. Adding 1234567 to a whole second therefore reads as .1234567.
    int64_t ticks;                     // clock time
    // Zero and nullopt are different cases: a local time at offset 0 is written with +00:00, UTC
    // with Z, and reading must keep them apart.
    std::optional<int> offsetMinutes;  // nullopt: UTC
    const char* text;
    // The same clock time cut to whole seconds, without zone or fraction, so two times in
    // different zones can share a stamp.
    const char* fileStamp;
    friend void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }
};

// Chooses by whether an offset is present, not by its value, so an offset of 0 still makes a local
// time.
DateTime Make(const RoundTripCase& c) {
    return c.offsetMinutes ? DateTime::FromLocalTicks(c.ticks, *c.offsetMinutes)
                           : DateTime::FromUtcTicks(c.ticks);
}

class DateTimeTextTest : public testing::TestWithParam<RoundTripCase> {};

// Compares the written forms with the table first, then parses the table's text instead of the
// written one, so a mistake shared by writer and reader can't cancel out.
TEST_P(DateTimeTextTest, WritesAndReadsBack) {
    const RoundTripCase& c = GetParam();
    const DateTime value = Make(c);
    EXPECT_EQ(value.ToRoundTripString(), c.text);
    EXPECT_EQ(value.ToFileStamp(), c.fileStamp);
    const std::optional<DateTime> parsed = DateTime::TryParseRoundTrip(c.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, value);
    // Clock ticks and kind are compared on their own as well, so the test doesn't depend on how
    // much the equality operator takes into account.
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

// Apart from the empty text, the entries differ from an accepted form in a single respect. In the
// last two every field is valid alone, but applying the offset moves the instant outside years 1
// to 9999: midnight at +01:00 on the first day is 23:00 UTC the day before.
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
    EXPECT_THROW(DateTime::FromUtcTicks(DateTime::MaxTicks + 1), std::out_of_range);
    // The limit is 14 hours, or 840 minutes, and 841 is the first value beyond it.
    EXPECT_THROW(DateTime::FromLocalTicks(unixEpochTicks, 14 * 60 + 1), std::out_of_range);
    // Clock tick 0 is valid in UTC, yet at an offset of +60 minutes the instant lies an hour
    // before the first tick, so the pair is refused.
    EXPECT_THROW(DateTime::FromLocalTicks(0, 60), std::out_of_range);
    EXPECT_THROW(DateTime::FromUtcFields(2026, 2, 29, 0, 0, 0), std::out_of_range);
    // 257 would read as January if the month were kept in a byte unchecked.
    EXPECT_THROW(DateTime::FromUtcFields(2026, 257, 1, 0, 0, 0), std::out_of_range);
    // A second has 10,000,000 ticks, so the largest valid fraction is 9,999,999 and this is one
    // past it.
    EXPECT_THROW(DateTime::FromUtcFields(2026, 1, 1, 0, 0, 0, 10'000'000), std::out_of_range);
    EXPECT_EQ(DateTime::FromUtcFields(1970, 1, 1, 0, 0, 0).Ticks(), unixEpochTicks);
}

TEST(DateTimeTest, RandomValuesRoundTrip) {
    Random::Seed(5);
    for (int i = 0; i < 2000; ++i) {
        // Range returns an int, so the ticks are put together from two draws, and the first is
        // widened before the multiplication to avoid overflow. The largest possible sum is about
        // 2.1e18, below the last tick of year 9999 at about 3.2e18.
        const int64_t ticks =
            int64_t{Random::Range(0, INT_MAX)} * 1'000'000'000 + Random::Range(0, 1'000'000'000);
        // The exclusive upper bound leaves out +14:00 itself, while -14:00 can be drawn.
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
        // Restoring TZ has to come before tzset, which makes the C library read the variable
        // again. In the other order the test's zone would stay in force for later tests.
        tz_.reset();
        tzset();
    }
    void UseZone(const char* zone) {
        // emplace destroys a ScopedEnv already held before building the next one. The old TZ is
        // thus back in place when the new object saves it, and several zones in one test still
        // restore the value from before the test.
        tz_.emplace("TZ", zone);
        tzset();
    }
    std::optional<ScopedEnv> tz_;
};

TEST_F(DateTimeZoneTest, LocalTimeTakesTheZonesOffsetAtThatInstant) {
    struct Case {
        // In these rules the number is what has to be added to local time to reach UTC, so CET-1
        // is one hour ahead of UTC and EST5 five hours behind. M3.5.0 means the last Sunday in
        // March.
        const char* zone;
        int64_t utcTicks;
        const char* local;
    };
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
        // The zone has to be in force before the conversion. With IST-5:30, 18:45 UTC becomes
        // 24:15, so the expected text is 00:15 on the next day.
        UseZone(c.zone);
        const DateTime local = DateTime::FromUtcTicks(c.utcTicks).ToLocalTime();
        EXPECT_EQ(local.ToRoundTripString(), c.local) << c.zone;
        // Conversion changes the clock reading and the offset but not the instant, and going back
        // to UTC has to give an equal value.
        EXPECT_EQ(local.UtcTicks(), c.utcTicks) << c.zone;
        EXPECT_EQ(local.ToUniversalTime(), DateTime::FromUtcTicks(c.utcTicks)) << c.zone;
    }
}

TEST_F(DateTimeZoneTest, NowIsLocalAndUtcNowIsUtc) {
    UseZone("NST3:30NDT,M3.2.0,M11.1.0");
    const DateTime before = DateTime::UtcNow();
    // Taken between two UTC readings so that its instant can be bracketed by them without knowing
    // the actual time.
    const DateTime now = DateTime::Now();
    const DateTime after = DateTime::UtcNow();
    EXPECT_TRUE(before.IsUtc());
    EXPECT_EQ(before.ToRoundTripString().back(), 'Z');
    EXPECT_FALSE(now.IsUtc());
    // Which of the two offsets applies depends on the date of the run: 3:30 behind UTC is -210
    // minutes, and daylight time adds an hour to give -150.
    EXPECT_TRUE(now.OffsetMinutes() == -210 || now.OffsetMinutes() == -150)
        << now.ToRoundTripString();
    EXPECT_LE(before.UtcTicks(), now.UtcTicks());
    EXPECT_LE(now.UtcTicks(), after.UtcTicks());
    EXPECT_GT(before.Year(), 2020);
}

// ---------------------------------------------------------------------------------------------
// Paths

class PathsTest : public testing::Test {
protected:
    PathsTest() { Paths::SetDataFolderName("game"); }
    ~PathsTest() override {
        // Both settings are static, so they are cleared with empty values here or they would reach
        // the next test. This body runs before folder_ is destroyed, so the override is gone
        // before the folder it may point into.
        Paths::SetPersistentDataPath({});
        Paths::SetDataFolderName({});
    }
    TempFolder folder_;
};

// Only an absolute XDG_DATA_HOME counts. Unset, empty and relative values all fall back to
// .local/share under HOME.
TEST_F(PathsTest, DefaultComesFromTheEnvironment) {
    struct Case {
        std::optional<std::string> xdgDataHome;
        std::string expected;  // under the temporary folder
    };
    const std::string root = folder_.Path().string();
    for (const Case& c : {
             Case{root + "/data", "data/game"},
             Case{std::nullopt, "home/.local/share/game"},
             Case{"", "home/.local/share/game"},
             Case{"relative/data", "home/.local/share/game"},
         }) {
        // Both variables are scoped to one pass of the loop, so each case starts from the
        // surrounding environment and not from the previous case.
        ScopedEnv home("HOME", root + "/home");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(Paths::DefaultPersistentDataPath(), folder_.Path() / c.expected);
        EXPECT_EQ(Paths::PersistentDataPath(), folder_.Path() / c.expected);
        // Asking for the persistent path is expected to create the folder, parents included, so
        // the check comes after that call.
        EXPECT_TRUE(fs::is_directory(folder_.Path() / c.expected)) << c.expected;
    }
}

TEST_F(PathsTest, OverrideWinsUntilCleared) {
    ScopedEnv xdg("XDG_DATA_HOME", (folder_.Path() / "xdg").string());
    const fs::path custom = folder_.Path() / "custom" / "deep";
    Paths::SetPersistentDataPath(custom);
    EXPECT_EQ(Paths::PersistentDataPath(), custom);
    EXPECT_TRUE(fs::is_directory(custom));
    // With an override in place the default folder must not be created as a side effect.
    EXPECT_FALSE(fs::exists(folder_.Path() / "xdg"));

    // An empty path lifts the override, and the lookup goes back to the environment and the
    // program's folder name.
    Paths::SetPersistentDataPath({});
    EXPECT_EQ(Paths::PersistentDataPath(), folder_.Path() / "xdg" / "game");
}

TEST_F(PathsTest, TheFolderNameIsTheProgramsAndOneNameOnly) {
    ScopedEnv xdg("XDG_DATA_HOME", (folder_.Path() / "xdg").string());
    for (const char* bad : {".", "..", "a/b", "a\\b"}) {
        EXPECT_THROW(Paths::SetDataFolderName(bad), std::invalid_argument) << bad;
    }
    // A refused name must leave the earlier one in force, so the default still ends in game after
    // four failed attempts.
    EXPECT_EQ(Paths::DefaultPersistentDataPath(), folder_.Path() / "xdg" / "game");

    Paths::SetDataFolderName({});
    // Without a name there is no sensible default folder, and both lookups throw instead of
    // returning the shared data directory itself.
    EXPECT_THROW(Paths::DefaultPersistentDataPath(), std::logic_error);
    EXPECT_THROW(Paths::PersistentDataPath(), std::logic_error);
    // An override needs no name.
    Paths::SetPersistentDataPath(folder_.Path() / "custom");
    EXPECT_EQ(Paths::PersistentDataPath(), folder_.Path() / "custom");
}

TEST_F(PathsTest, FolderThatCannotBeMadeIsAWarning) {
    // A regular file standing where a parent folder is needed makes creation fail whatever the
    // user's rights are, so the test also works as root.
    ASSERT_TRUE(TextFile::Write(folder_.Path() / "file", "x"));
    const fs::path blocked = folder_.Path() / "file" / "data";
    Paths::SetPersistentDataPath(blocked);
    LogCapture capture;
    // Failure to create the folder isn't fatal: the caller still gets the path, and the only sign
    // is the warning checked next.
    EXPECT_EQ(Paths::PersistentDataPath(), blocked);
    EXPECT_EQ(capture.Texts(LogLevel::Warning),
              std::vector<std::string>{"Could not create the data folder " + blocked.string() +
                                       ": " + ErrorText(std::errc::not_a_directory)});
}

// ---------------------------------------------------------------------------------------------
// TextFile

class TextFileTest : public testing::Test {
protected:
    fs::path File(const char* name) const { return folder_.Path() / name; }
    TempFolder folder_;
};

TEST_F(TextFileTest, KeepsBytesAsTheyAre) {
    // Holds a CRLF pair, a NUL and two bytes that are not valid UTF-8, so newline translation,
    // C-string handling or re-encoding would each alter it.
    constexpr char raw[] = "line\r\nnext\n\0after nul \xff\xfe";
    // The explicit length carries the text past the embedded NUL; subtracting 1 drops the
    // terminator that the compiler appends.
    const std::string bytes(raw, sizeof raw - 1);
    for (const fs::path& path : {File("plain.txt"), File("atomic.txt")}) {
        std::string error;
        // The file name selects the writer, so both writers go through identical checks.
        const bool written = path.filename() == "plain.txt"
                                 ? TextFile::Write(path, bytes, &error)
                                 : TextFile::WriteAtomically(path, bytes, &error);
        ASSERT_TRUE(written) << error;
        EXPECT_EQ(TextFile::Read(path), bytes);
        ASSERT_TRUE(TextFile::Write(path, ""));
        // An empty file reads as an empty string, not as nullopt, which is kept for failures. The
        // write also has to cut off the earlier content.
        EXPECT_EQ(TextFile::Read(path), "");
    }
}

TEST_F(TextFileTest, ReadOfMissingFileSaysWhy) {
    std::string error;
    EXPECT_EQ(TextFile::Read(File("missing.json"), &error), std::nullopt);
    EXPECT_EQ(error, "Could not open " + File("missing.json").string() + ": " +
                         ErrorText(std::errc::no_such_file_or_directory));
}

TEST_F(TextFileTest, AtomicWriteReplacesTheWholeFile) {
    const fs::path save = File("save.json");
    // The old text is longer than the new one, so overwriting in place without truncation would
    // leave a tail and fail the read below.
    ASSERT_TRUE(TextFile::Write(save, "the old and much longer content"));
    std::string error;
    ASSERT_TRUE(TextFile::WriteAtomically(save, "new", &error)) << error;
    EXPECT_EQ(TextFile::Read(save), "new");
    // A listing with the target alone shows that the temporary used for the write is gone.
    EXPECT_EQ(folder_.Names(), std::set<std::string>{"save.json"});
}

TEST_F(TextFileTest, FailuresSayWhyAndLeaveNoTemporary) {
    ASSERT_TRUE(TextFile::Write(File("file"), "x"));
    // The folder is given content so that it can't be swapped for a file by a plain rename.
    ASSERT_TRUE(fs::create_directories(File("folder") / "inside"));
    struct Case {
        fs::path target;
        // Names the step expected to fail: with a file as parent no temporary can be created,
        // while with a folder as target the write gets as far as replacing it.
        const char* action;
        std::errc reason;
    };
    // Neither fails by permissions, so both fail when run as root too.
    for (const Case& c : {
             Case{File("file") / "save.json", "create", std::errc::not_a_directory},
             Case{File("folder"), "replace", std::errc::is_a_directory},
         }) {
        std::string error;
        EXPECT_FALSE(TextFile::WriteAtomically(c.target, "text", &error)) << c.target;
        // Start and end are matched separately, which leaves the wording between the target's path
        // and the system's reason open.
        EXPECT_TRUE(
            error.starts_with(std::string("Could not ") + c.action + " " + c.target.string()))
            << error;
        EXPECT_TRUE(error.ends_with(": " + ErrorText(c.reason))) << error;
        EXPECT_EQ(folder_.Names(), (std::set<std::string>{"file", "folder"})) << c.target;
    }
    EXPECT_EQ(TextFile::Read(File("file")), "x");
    EXPECT_TRUE(fs::is_directory(File("folder") / "inside"));

    std::string error;
    EXPECT_FALSE(TextFile::Write(File("file") / "save.json", "text", &error));
    EXPECT_EQ(error, "Could not open " + (File("file") / "save.json").string() + ": " +
                         ErrorText(std::errc::not_a_directory));
}

TEST_F(TextFileTest, RemovesOnlyThisFilesStaleTemporaries) {
    // Each file holds its own name as content, so the last read can tell that save.json was left
    // untouched.
    for (const char* name :
         {"save.json", "save.json.tmp-3f9a1c", "save.json.tmp-", "save.json.tmp-x",
          "other.json.tmp-3f9a1c", "save.jsonx.tmp-1", "save.json.tmp"}) {
        ASSERT_TRUE(TextFile::Write(File(name), name));
    }
    ASSERT_TRUE(fs::create_directory(File("save.json.tmp-folder")));
    // Three names qualify, those that continue the exact prefix save.json.tmp- with 3f9a1c,
    // nothing and x. The folder with that prefix stays, as do names with another stem or without
    // the final hyphen.
    EXPECT_EQ(TextFile::RemoveStaleTemporaries(File("save.json")), 3);
    EXPECT_EQ(folder_.Names(),
              (std::set<std::string>{"save.json", "other.json.tmp-3f9a1c", "save.jsonx.tmp-1",
                                     "save.json.tmp", "save.json.tmp-folder"}));
    EXPECT_EQ(TextFile::Read(File("save.json")), "save.json");

    std::string error;
    // A folder that doesn't exist has nothing to clean, so the result is 0 and the error text
    // stays empty.
    EXPECT_EQ(TextFile::RemoveStaleTemporaries(File("gone") / "save.json", &error), 0);
    EXPECT_EQ(error, "");
}

// Readers never see a torn file while workers replace it, and no temporary outlives a write.
TEST_F(TextFileTest, ConcurrentWritersLeaveOneWholeText) {
    const fs::path save = File("save.json");
    constexpr int writers = 6;
    constexpr int writesEach = 15;
    std::vector<std::string> texts;
    for (int i = 0; i < writers; ++i) {
        // Each writer has its own letter and its own length, from 200000 to 205000 characters, so
        // a mixture of two writes or a partial one equals none of the texts.
        texts.push_back(std::string(200'000 + i * 1000, static_cast<char>('a' + i)));
    }
    // The file has to exist before the reader starts, as a failed read counts as a failure.
    ASSERT_TRUE(TextFile::WriteAtomically(save, texts[0]));

    std::atomic<int> failures{0};
    std::atomic<bool> done{false};
    // Polls the file during the writes and counts anything that isn't one of the complete texts,
    // failed reads included.
    std::thread reader([&] {
        while (!done) {
            const std::optional<std::string> text = TextFile::Read(save);
            if (!text || std::find(texts.begin(), texts.end(), *text) == texts.end()) {
                ++failures;
            }
        }
    });
    std::vector<std::thread> threads;
    for (int i = 0; i < writers; ++i) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run. The rest can be captured by reference since every thread is joined before those
        // variables go away.
        threads.emplace_back([&, i] {
            for (int n = 0; n < writesEach; ++n) {
                if (!TextFile::WriteAtomically(save, texts[i])) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Set only after the writers are joined, so the reader keeps polling until the last write is
    // over. Joining before setting it would wait forever.
    done = true;
    reader.join();
    EXPECT_EQ(failures, 0);
    const std::optional<std::string> last = TextFile::Read(save);
    ASSERT_TRUE(last.has_value());
    EXPECT_NE(std::find(texts.begin(), texts.end(), *last), texts.end());
    EXPECT_EQ(folder_.Names(), std::set<std::string>{"save.json"});
}

// --- Start-up times ------------------------------------------------------------------------

TEST(StartupTimesTest, MarksOnlyBetweenEnableAndFinishWithGrowingTimes) {
    // The capture comes first so that it would also catch a line logged wrongly for the mark made
    // before Enable.
    LogCapture log;
    StartupTimes::Mark("before");
    StartupTimes::Enable();
    StartupTimes::Mark("first");
    StartupTimes::Mark("second");
    // Finish logs a step of its own and then switches marking off, so three lines are expected and
    // the two calls after it add none.
    StartupTimes::Finish("last");
    StartupTimes::Mark("after");
    StartupTimes::Finish("again");
    EXPECT_FALSE(StartupTimes::Enabled());

    const std::vector<std::string> lines = log.Texts(LogLevel::Info);
    // Has to stop the test on a mismatch, because the loop below uses the line number as an index
    // into the three step names.
    ASSERT_EQ(lines.size(), 3u);
    // Starts below zero so that a first time of 0 passes. Later times may equal the one before,
    // since two marks can fall on the same clock reading.
    double previous = -1.0;
    const char* steps[] = {"first", "second", "last"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].ends_with(std::string("): ") + steps[i])) << lines[i];
        // Asserted before the number is parsed: the prefix is nine characters long, and stod
        // throws if no number follows it.
        ASSERT_TRUE(lines[i].starts_with("start-up ")) << lines[i];
        const double since = std::stod(lines[i].substr(9));  // ms since the program was loaded
        EXPECT_GE(since, previous) << lines[i];
        previous = since;
    }
}

}  // namespace
}  // namespace Engine

// --- Text encodings ---------------------------------------------------------------------------

TEST(TextEncodingTest, EveryFormAnEditorWritesBecomesTheSameUtf8) {
    // "{é€𝄞}" in each form: two-, three- and four-byte UTF-8, the last a surrogate pair.
    const std::string utf8 = "{\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E}";
    // The length is given because the text is full of NUL bytes. Five characters take six UTF-16
    // units, the last character before the brace needing two (D834 DD1E), which makes 12 bytes.
    const std::string le("{\0\xE9\0\xAC\x20\x34\xD8\x1E\xDD}\0", 12);
    const std::string be("\0{\0\xE9\x20\xAC\xD8\x34\xDD\x1E\0}", 12);
    // The last two forms carry no mark, so their byte order has to be worked out from the bytes
    // themselves.
    const struct {
        const char* name;
        std::string bytes;
    } forms[] = {
        {"UTF-8", utf8},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8},
        {"UTF-16 LE with its mark", "\xFF\xFE" + le},
        {"UTF-16 BE with its mark", "\xFE\xFF" + be},
        {"UTF-16 LE without a mark", le},
        {"UTF-16 BE without a mark", be},
    };
    for (const auto& form : forms) {
        std::string error;
        EXPECT_EQ(Engine::TextEncoding::ToUtf8(form.bytes, error), utf8) << form.name << error;
    }

    // Three kinds of damage: an odd byte left over after the first unit, a high surrogate followed
    // by an ordinary character, and a low surrogate with no high one before it.
    for (const std::string& broken :
         {std::string("\xFF\xFE{\0}", 5), std::string("\xFF\xFE\x34\xD8{\0", 6),
          std::string("\xFE\xFF\xDD\x1E", 4)}) {
        std::string error;
        EXPECT_FALSE(Engine::TextEncoding::ToUtf8(broken, error));
        EXPECT_NE(error.find("UTF-16"), std::string::npos) << error;
    }
}
