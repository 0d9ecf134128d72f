/*
 * Starts the built program through a shell and judges it from outside, by its exit code, its
 * printed text and the files it leaves. Tests prepare a temporary folder with a save or a damaged
 * copy of the assets, point the program at it and look for fragments of the expected messages.
 * Exit code 1 stands for a run or check that failed, and 2 for arguments that were refused. The
 * replay tests need two runs in order, since the first writes the recording that the second plays.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TempFolder.h"

// The `hotel` program run as a player or a tool would, on shipped assets changed in one place.
namespace {

namespace fs = std::filesystem;

struct Outcome {
    // Stays -1 when the command could not be started, a value no finished run gives.
    int exitCode = -1;
    std::string output;  // standard output and error
};

Outcome RunHotel(const std::string& arguments) {
    // The shell splits this line at spaces, so the arguments must already be in the form a shell
    // expects. The redirection joins errors to standard output, because popen reads only the
    // latter.
    const std::string command = std::string(HOTEL_BINARY) + " " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return outcome;
    }
    std::array<char, 4096> buffer;
    // Reads until fread returns 0 at the end of the output. The pipe has to be emptied before
    // pclose waits, or a program with much to print could block on a full pipe.
    while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        outcome.output.append(buffer.data(), read);
    }
    const int status = pclose(pipe);
    // pclose returns a wait status, not an exit code. A run ended by a signal is given 128 plus
    // its number, as shells do, so a segmentation fault (11) becomes 139 and cannot pass for the
    // expected 1 or 2.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

// A file that cannot be opened gives an empty string, so a later search for expected text fails
// instead of passing unnoticed.
std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A copy of the shipped assets with `from` replaced by `to` once in `file`.
class BrokenAssets {
public:
    // Throws when `from` is not in the file. Without that, an edit to the shipped assets could
    // turn a case into a run on intact ones. The temporary output stream closes at the end of its
    // statement, so the changed text is on disk before the program starts.
    BrokenAssets(const std::string& file, const std::string& from, const std::string& to) {
        fs::copy(HOTEL_SOURCE_DIR "/assets", root_.Path() / "assets", fs::copy_options::recursive);
        const fs::path path = root_.Path() / "assets" / file;
        std::string text = Read(path);
        const std::size_t at = text.find(from);
        if (at == std::string::npos) {
            throw std::runtime_error("no '" + from + "' in " + file);
        }
        text.replace(at, from.size(), to);
        std::ofstream(path, std::ios::trunc) << text;
    }
    // The data folder lies in the same temporary folder as the assets, which keeps the run away
    // from a player's real saves.
    std::string Arguments() const {
        return "--assets " + (root_.Path() / "assets").string() + " --data-dir " +
               (root_.Path() / "data").string();
    }

private:
    TempFolder root_{"hotel-program"};
};

// One edit to the shipped assets and the complaint it must cause. The first occurrence of `from`
// is the only one replaced.
struct BrokenCase {
    const char* name;
    const char* file;
    const char* from;
    const char* to;
    const char* error;  // part of the message the run ends with
};

class BrokenGameScene : public ::testing::TestWithParam<BrokenCase> {};

// A game that cannot come up ends its run with a clear error and exit 1, not a frozen splash
// screen and a run that looks fine; `--check` finds the same fault beforehand.
TEST_P(BrokenGameScene, EndsTheRunWithTheErrorAndCheckFindsIt) {
    const BrokenCase& c = GetParam();
    const BrokenAssets assets(c.file, c.from, c.to);
    const Outcome run = RunHotel("--headless --seconds 3 " + assets.Arguments());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("hotel: the scene with build index 1 could not be loaded"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(c.error), std::string::npos) << run.output;

    // The same damaged copy is used again, and the same fragment must appear, so the check and the
    // real run have to agree on the cause.
    const Outcome check = RunHotel("--check " + assets.Arguments());
    EXPECT_EQ(check.exitCode, 1) << check.output;
    EXPECT_NE(check.output.find(c.error), std::string::npos) << check.output;
}

// The edits leave the JSON well formed, so it is the scene loading that fails and not the parser.
// Removing the energy room takes its comma along, and the self-including template is put in front
// of the existing children with a comma after it.
INSTANTIATE_TEST_SUITE_P(
    Program, BrokenGameScene,
    ::testing::Values(
        BrokenCase{"MissingScene", "build.json", "scenes/game.json", "scenes/gone.json",
                   "missing asset file 'scenes/gone.json'"},
        BrokenCase{"MissingTemplate", "scenes/game.json", "templates/room.json",
                   "templates/gone.json", "missing asset file 'templates/gone.json'"},
        BrokenCase{"TemplateIncludingItself", "templates/room.json", R"("children": [)",
                   R"("children": [{"template": "templates/room.json"}, )",
                   "template cycle: templates/room.json -> templates/room.json"},
        BrokenCase{"NoHotel", "scenes/game.json",
                   R"("_levels": [{"ref": "hotel1"}, {"ref": "hotel2"}])", R"("_levels": [])",
                   "field '_levels': invalid scene data: the game needs at least one hotel"},
        BrokenCase{"HotelWithoutEnergyRoom", "scenes/game.json", R"({"ref": "energyRoom"},)", "",
                   "field '_levels[0]': invalid scene data: the hotel 'Hotel 1' has no energy "
                   "room"}),
    [](const ::testing::TestParamInfo<BrokenCase>& param) {
        // The name becomes part of the test's name, so it must be unique and made of letters,
        // digits and underscores.
        return std::string(param.param.name);
    });

// Starting straight at scene 1 passes over what the scene before it would have set up. The run
// must then stop with a message that names the missing GamePlayState.
TEST(Program, AGameSceneWithoutTheStartupServicesSaysSo) {
    TempFolder data("hotel-program");
    const Outcome run =
        RunHotel("--headless --scene 1 --frames 5 --data-dir " + data.Path().string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("hotel: the game cannot go on: Game: no GamePlayState"),
              std::string::npos)
        << run.output;
}

// The record of the bug report: a level at the top of the 32-bit range.
TEST(Program, ASavedLevelAtTheEndOfTheRangePlaysOn) {
    // 2147483647 is the largest 32-bit signed value, so adding one to it would overflow. The level
    // is expected to come down to 2147483646, from which the next level still fits.
    TempFolder data("hotel-program");
    fs::create_directories(data.Path() / "saves");
    std::ofstream(data.Path() / "saves" / "save.json")
        << R"({"Version":"1.3","Money":2147483647,"TutorialPassed":true,)"
        << R"("UpgradableDatas":[{"ID":"Room 1","Parts":[2147483647,0]}]})";
    const fs::path dump = data.Path() / "state.json";
    const Outcome run = RunHotel("--headless --seconds 3 --data-dir " + data.Path().string() +
                                 " --state-out " + dump.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("area 'Room 1': saved item levels outside 0 to 2147483646"),
              std::string::npos)
        << run.output;
    const std::string state = Read(dump);
    EXPECT_NE(state.find(R"("level": 2147483646,)"), std::string::npos) << state;
    // A minus sign here would mean that a cost worked out from the huge level had wrapped below
    // zero.
    EXPECT_EQ(state.find(R"("energyNeed": -)"), std::string::npos) << state;
}

// A run killed while it wrote its dump or report leaves a temporary beside it; the next run
// that writes them clears it, and nothing else.
TEST(Program, WritingTheDumpAndReportClearsTemporariesAKilledRunLeft) {
    TempFolder data("hotel-program");
    const std::vector<std::string> left = {"state.json.tmp-3f9a1c", "bot.json.tmp-77e0b2"};
    for (const std::string& name : left) {
        std::ofstream(data.Path() / name) << R"({"time": 1)";
    }
    // Shares the dump's name as a prefix but lacks the ".tmp-" part, so it catches a cleanup that
    // matches too widely.
    std::ofstream(data.Path() / "state.json.old") << "kept";
    // Both outputs are requested because the leftovers belong to two different targets, state.json
    // and bot.json.
    const Outcome run = RunHotel("--headless --bot --frames 3 --data-dir " + data.Path().string() +
                                 " --state-out " + (data.Path() / "state.json").string() +
                                 " --bot-report " + (data.Path() / "bot.json").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const std::string& name : left) {
        EXPECT_FALSE(fs::exists(data.Path() / name)) << name;
    }
    EXPECT_TRUE(fs::exists(data.Path() / "state.json"));
    EXPECT_TRUE(fs::exists(data.Path() / "bot.json"));
    EXPECT_EQ(Read(data.Path() / "state.json.old"), "kept");
}

// A recorded session (the monkey's input, trips to the background included) plays again to
// the same checksums; a recording whose starting record was changed is caught at its first
// check, naming the section; a replay that would mix with other input or overwrite a record is
// refused.
TEST(Program, AReplayMatchesItsRecordingOrSaysWhereItFirstDiffers) {
    TempFolder data("hotel-program");
    fs::create_directories(data.Path() / "saves");
    fs::copy_file(HOTEL_SOURCE_DIR "/tests/fixtures/saves/tutorial-passed.json",
                  data.Path() / "saves" / "save.json");
    const fs::path recording = data.Path() / "session.json";
    // The fixed step and the seed make the session repeatable. Four seconds at 0.0166667 s a frame
    // come to 240 frames, the number the replay has to report below.
    const Outcome recorded =
        RunHotel("--headless --fixed-dt 0.0166667 --seed 3 --seconds 4 --monkey 5 --data-dir " +
                 data.Path().string() + " --record " + recording.string());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;

    // No save folder is passed: the recording carries the record it started from.
    const Outcome replayed = RunHotel("--replay " + recording.string());
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("replay: every checksum matched (5 checks over 240 frames)"),
              std::string::npos)
        << replayed.output;

    std::string text = Read(recording);
    // The starting record sits in the recording as a JSON string, so its quotes are escaped with
    // backslashes. The text searched for is 13 characters long, the length given to replace below.
    const std::size_t money = text.find("\\\"Money\\\": 60");
    ASSERT_NE(money, std::string::npos) << text.substr(0, 400);
    text.replace(money, 13, "\\\"Money\\\": 61");
    const fs::path altered = data.Path() / "altered.json";
    std::ofstream(altered) << text;
    const Outcome differs = RunHotel("--replay " + altered.string());
    EXPECT_EQ(differs.exitCode, 1) << differs.output;
    // The changed money is there from the start, so the very first frame must differ; its
    // 0.0166667 s are printed as 0.017.
    EXPECT_NE(
        differs.output.find("replay: frame 1 (0.017 s) differs from the recording in: player"),
        std::string::npos)
        << differs.output;

    // The second case names the folder whose saves/save.json was copied in above, so a record is
    // already there to protect.
    const struct {
        std::string arguments;
        const char* error;
    } refused[] = {
        {" --bot", "--replay plays its recording alone"},
        {" --data-dir " + data.Path().string(), "which holds one already"},
    };
    for (const auto& c : refused) {
        const Outcome run = RunHotel("--replay " + recording.string() + c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.error), std::string::npos) << run.output;
    }
}

// A session that read the calendar clock (a welcome-back popup collected) plays again to the
// same checksums without a clock of its own: the recording keeps every reading.
TEST(Program, AReplayReadsTheRecordedCalendarClock) {
    TempFolder data("hotel-program");
    fs::create_directories(data.Path() / "saves");
    fs::copy_file(HOTEL_SOURCE_DIR "/tests/fixtures/saves/built.json",
                  data.Path() / "saves" / "save.json");
    const fs::path recording = data.Path() / "session.json";
    const Outcome recorded = RunHotel(
        "--headless --fixed-dt 0.0166667 --seed 3 --seconds 4 --clock "
        "2026-12-24T15:20:00.0000000Z --input " HOTEL_SOURCE_DIR
        "/tests/fixtures/input/welcome-collect.json --data-dir " +
        data.Path().string() + " --record " + recording.string());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    // The popup must really have appeared while recording. Otherwise the session might not depend
    // on the clock, and the matching replay would prove nothing.
    ASSERT_NE(recorded.output.find("welcome back:"), std::string::npos) << recorded.output;
    EXPECT_NE(Read(recording).find("\"2026-12-24T15:20:00.0000000Z\""), std::string::npos);

    // No --clock is given, so the popup can come back the same only if the time is taken from the
    // recording.
    const Outcome replayed = RunHotel("--replay " + recording.string());
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("welcome back:"), std::string::npos) << replayed.output;
    EXPECT_NE(replayed.output.find("replay: every checksum matched"), std::string::npos)
        << replayed.output;
}

TEST(Program, NumbersThatNeverEndARunAreRefused) {
    for (const char* arguments : {"--seconds nan", "--seconds inf", "--fixed-dt nan"}) {
        const Outcome run = RunHotel(std::string("--headless ") + arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments << "\n" << run.output;
        // Searching backwards from position 0 can match only at the start, so the refusal has to
        // be the first thing printed.
        EXPECT_EQ(run.output.rfind("hotel: --", 0), 0u) << run.output;
    }
}

}  // namespace
