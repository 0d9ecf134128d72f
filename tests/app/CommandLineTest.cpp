/*
 * Feeds argument lists to the command line parser and checks both what it accepts and the exact
 * message it gives on refusal. A local helper puts the program name in front, so a test writes
 * only the options it is about. A refusal shows as an empty optional with the reason in the
 * caller's error string, and an accepted line is read back through its fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// The list is taken by value, so putting "hotel" in the program name's place leaves the caller's
// list alone. The count covers that extra entry, and no null pointer follows the last argument.
std::optional<CommandLine> Parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "hotel");
    return CommandLine::Parse(static_cast<int>(args.size()), args.data(), error);
}

TEST(CommandLine, NumbersOfTimeMustBeFiniteAndPositive) {
    const struct {
        std::vector<const char*> args;
        const char* error;
    } refused[] = {
        {{"--seconds", "nan"}, "--seconds takes a positive number of seconds"},
        {{"--seconds", "inf"}, "--seconds takes a positive number of seconds"},
        {{"--seconds", "-inf"}, "--seconds takes a positive number of seconds"},
        {{"--seconds", "0"}, "--seconds takes a positive number of seconds"},
        {{"--seconds", "-1"}, "--seconds takes a positive number of seconds"},
        {{"--fixed-dt", "nan"}, "--fixed-dt takes seconds between 0 and 1"},
        {{"--fixed-dt", "inf"}, "--fixed-dt takes seconds between 0 and 1"},
        {{"--fixed-dt", "0"}, "--fixed-dt takes seconds between 0 and 1"},
        {{"--fixed-dt", "1.5"}, "--fixed-dt takes seconds between 0 and 1"},
        {{"--screenshot-every", "nan", "out"}, "--screenshot-every takes seconds and a folder"},
        {{"--screenshot-every", "inf", "out"}, "--screenshot-every takes seconds and a folder"},
        {{"--frame-times", "nan"}, "--frame-times takes seconds, 0 or more"},
        {{"--frame-times", "-1"}, "--frame-times takes seconds, 0 or more"},
    };
    // The whole message is compared, so a case refused for some other reason fails too.
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.args[0]) + " " + c.args[1]);
        std::string error;
        EXPECT_FALSE(Parse(c.args, error));
        EXPECT_EQ(error, c.error);
    }

    // The accepted line sits on the edges of the ranges: 1 passes for --fixed-dt where 1.5 was
    // refused, and 0 passes for --frame-times where -1 was refused.
    std::string error;
    const std::optional<CommandLine> line =
        Parse({"--seconds", "2.5", "--fixed-dt", "1", "--screenshot-every", "0.5", "out",
               "--frame-times", "0"},
              error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->frameTimesFrom, 0.0);
    EXPECT_EQ(line->seconds, 2.5);
    EXPECT_EQ(line->fixedDt, 1.0);
    EXPECT_EQ(line->screenshotEvery, 0.5);
}

TEST(CommandLine, BotReportComesWithTheBot) {
    std::string error;
    EXPECT_FALSE(Parse({"--bot-report", "r.json"}, error));
    EXPECT_EQ(error, "--bot-report needs --bot");

    // The report comes before --bot here, so whether the bot is present can only be judged once
    // the whole line has been read.
    const std::optional<CommandLine> line = Parse({"--bot-report", "r.json", "--bot"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_TRUE(line->bot);
    EXPECT_EQ(line->botReport, "r.json");
}

TEST(CommandLine, ClockTakesATimeAsTheRecordWritesIt) {
    // The second entry is a full UTC time and lacks only the seven digits of the fraction, which
    // shows that they are required.
    for (const char* bad : {"2027-01-04", "2027-01-04T20:00:00Z", "tomorrow", ""}) {
        SCOPED_TRACE(bad);
        std::string error;
        EXPECT_FALSE(Parse({"--clock", bad}, error));
        EXPECT_EQ(error, "--clock takes a time like 2027-01-04T20:00:00.0000000Z");
    }
    std::string error;
    const std::optional<CommandLine> line =
        Parse({"--clock", "2027-01-04T21:00:00.0000000+01:00"}, error);
    ASSERT_TRUE(line) << error;
    // The text is kept as given: 21:00 at +01:00 is not rewritten as 20:00Z.
    EXPECT_EQ(line->clock, "2027-01-04T21:00:00.0000000+01:00");
}

}  // namespace
