/*
 * Tests the engine's seeded random numbers and its identifiers. Random is one generator shared by
 * the whole process, so the tests that check its draws seed it first and then read a single stream
 * in a fixed order. Guids are made apart from that stream: seeding again does not bring one back.
 * The Guid tests hold a fixed byte pattern against its text, then check fresh ids for layout,
 * uniqueness, sort order and the way back through the parser.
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

// ---------------------------------------------------------------------------------------------
// Random

TEST(RandomTest, SameSeedRepeatsEveryKindOfDraw) {
    // Mixes the three kinds of draw, 600 numbers in all, so that a kind consuming a different
    // amount of the stream on the second run would shift what follows. A double holds both int and
    // float values exactly, which lets the vectors be compared with plain equality.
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
    Random::Seed(20261222);
    // The first run left the generator 600 draws further on, so this holds only if seeding resets
    // its whole state.
    EXPECT_EQ(draws(), first);
    Random::Seed(20261223);
    EXPECT_NE(draws(), first);
}

// Replays and headless runs depend on these numbers being the same on every platform and
// standard library; a change of the mapping must be a deliberate one. The values come from a
// separate Python model of mt19937_64 (checked against the standard's 10000th output) with
// the same rejection and 24-bit mappings.
TEST(RandomTest, SequenceForASeedIsPinned) {
    Random::Seed(42);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) {
        ints.push_back(Random::Range(0, 1000));
    }
    EXPECT_EQ(ints, (std::vector<int>{406, 824, 450, 662, 381, 428, 536, 144}));
    // These continue the stream after the eight integers. A draw added or removed above changes
    // the expected floats as well.
    std::vector<float> floats;
    for (int i = 0; i < 3; ++i) {
        floats.push_back(Random::Value());
    }
    // Exact comparison works because the literals carry enough digits to name one particular
    // float.
    EXPECT_EQ(floats, (std::vector<float>{0.27387404441833496f, 0.39027082920074463f,
                                          0.012382745742797852f}));
}

// One call of the integer Range with its outcome. max is exclusive while expectedHigh is
// inclusive: the range 1 to 7 must give 1 to 6. Where max is not above min, min is the single
// expected result.
struct IntRangeCase {
    const char* name;
    int min;
    int max;
    int expectedLow;   // lowest value that must appear
    int expectedHigh;  // highest value that must appear
    friend void PrintTo(const IntRangeCase& c, std::ostream* out) { *out << c.name; }
};

class RandomIntRangeTest : public testing::TestWithParam<IntRangeCase> {};

// Counts how often each value comes up in 60000 draws. Narrow ranges are checked value by value,
// wide ones by how near the draws come to both ends.
TEST_P(RandomIntRangeTest, StaysInRangeAndReachesBothEnds) {
    const IntRangeCase& c = GetParam();
    Random::Seed(7);
    std::map<int, int> counts;
    constexpr int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        const int value = Random::Range(c.min, c.max);
        // Asserting ends the test at the first stray value instead of reporting up to 60000 of
        // them.
        ASSERT_GE(value, c.expectedLow) << c.name;
        ASSERT_LE(value, c.expectedHigh) << c.name;
        ++counts[value];
    }
    // Widened before subtracting, since the whole int range has 4294967295 values here, more than
    // an int can count.
    const int64_t span = int64_t{c.expectedHigh} - c.expectedLow + 1;
    if (span <= 16) {
        // Every value appears, about equally often.
        ASSERT_EQ(counts.size(), static_cast<size_t>(span)) << c.name;
        // For the range 1 to 7 the span is 6, so 10000 of each value are expected, give or take
        // 1000.
        const int expected = draws / static_cast<int>(span);
        for (const auto& [value, count] : counts) {
            EXPECT_NEAR(count, expected, expected / 10) << c.name << " value " << value;
        }
    } else {
        // Too many values to see them all, so the smallest and largest draw must fall in the outer
        // quarters. The map is sorted by key, which puts them at its two ends. The subtraction is
        // done in double because it would overflow an int.
        const double quarter = (static_cast<double>(c.expectedHigh) - c.expectedLow) / 4;
        EXPECT_LT(counts.begin()->first, c.expectedLow + quarter) << c.name;
        EXPECT_GT(counts.rbegin()->first, c.expectedHigh - quarter) << c.name;
    }
}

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
    // Both start at the opposite end, so the first draw replaces them. Of 100000 even draws about
    // 100 should fall below 0.001 and as many above 0.999.
    float lowest = 1;
    float highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const float value = Random::Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);

        const float ranged = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(ranged, -2.0f);
        ASSERT_LE(ranged, 3.0f);
        // Swapped bounds are accepted and cover the same interval. The upper bound is checked as
        // inclusive here, unlike that of Value.
        const float reversed = Random::Range(3.0f, -2.0f);
        ASSERT_GE(reversed, -2.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(Random::Range(4.25f, 4.25f), 4.25f);
}

// ---------------------------------------------------------------------------------------------
// Guid

Guid CountingGuid() {
    Guid::Bytes bytes;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // 17 is 0x11, so byte i shows its own hex digit twice: 10 gives 170, which is 0xaa, and
        // the last, 15, gives 255 and still fits.
        bytes[i] = static_cast<uint8_t>(i * 17);
    }
    return Guid(bytes);
}
// The text of CountingGuid in the hyphenated form. No two bytes are alike, so any swap of bytes
// would show.
constexpr const char* countingText = "00112233-4455-6677-8899-aabbccddeeff";

TEST(GuidTest, NewGuidsAreVersionFourAndUnique) {
    // The two sets find duplicates by different means, one by hash and equality, the other by
    // ordering, so both operators are put to use.
    std::unordered_set<Guid> seen;
    std::set<Guid> ordered;
    for (int i = 0; i < 5000; ++i) {
        const Guid guid = Guid::NewGuid();
        const std::string text = guid.ToString();
        ASSERT_EQ(text.size(), 36u);
        for (size_t c = 0; c < text.size(); ++c) {
            if (c == 8 || c == 13 || c == 18 || c == 23) {
                ASSERT_EQ(text[c], '-') << text;
            } else {
                ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(text[c])) &&
                            !std::isupper(static_cast<unsigned char>(text[c])))
                    << text;
            }
        }
        // The third group opens with the version digit. The fourth opens with the variant, whose
        // top two bits are 1 and 0, which leaves 8, 9, a or b.
        ASSERT_EQ(text[14], '4') << text;
        ASSERT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        seen.insert(guid);
        ordered.insert(guid);
    }
    EXPECT_EQ(seen.size(), 5000u);
    EXPECT_EQ(ordered.size(), 5000u);
}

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
    // An unsupported format letter throws and does not fall back to the default form.
    EXPECT_THROW(guid.ToString("B"), std::invalid_argument);
}

TEST(GuidTest, OrderFollowsTheText) {
    std::vector<Guid> guids;
    for (int i = 0; i < 200; ++i) {
        guids.push_back(Guid::NewGuid());
    }
    std::sort(guids.begin(), guids.end());
    for (size_t i = 1; i < guids.size(); ++i) {
        // Lower-case hex digits sort in ASCII as their values do, so comparing texts equals
        // comparing bytes from the first on. Being strict, the check also fails on two equal
        // neighbours.
        EXPECT_LT(guids[i - 1].ToString(), guids[i].ToString());
    }
}

TEST(GuidTest, ParseAcceptsBothFormsInAnyCase) {
    for (const char* text :
         {countingText, "00112233-4455-6677-8899-AABBCCDDEEFF", "00112233445566778899aabbccddeeff",
          "00112233445566778899AaBbCcDdEeFf"}) {
        // TryParse returns an optional and Parse the Guid itself; both must accept the same texts.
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
        // The same texts must fail in both ways: an empty optional from TryParse, an exception
        // from Parse.
        EXPECT_EQ(Guid::TryParse(text), std::nullopt) << text;
        EXPECT_THROW(Guid::Parse(text), std::invalid_argument) << text;
    }
}

}  // namespace
}  // namespace Engine
