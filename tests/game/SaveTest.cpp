/*
 * Checks how the player's record is loaded, saved, deleted and recovered, using real files in a
 * temporary folder. Most tests start a SaveWorld over an assets and a data folder, change the live
 * record, save, and compare the bytes on disk with an expected record. SaveState only hands a
 * write over, so a test waits for pending writes, or lets the world end, before it reads the file.
 * Unusable files must be set aside under numbered names and replaced by a fresh record. The last
 * test runs the saving loop in a separate process and kills it at random moments.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Services/Log.h"
#include "engine/Tasks/Task.h"
#include "game/Core/Save/GameSaver.h"
#include "game/Core/Save/LocalStorageDataSaver.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Core/State/UserState.h"
#include "tests/game/SaveWorld.h"

namespace SaveTests {
namespace {

using Core::Save::GameSaver;
using Core::Save::LocalStorageDataSaver;
using Core::State::UserState;
using Gameplay::Upgrades::UpgradableData;

// Whether text has the form of pattern, where '9' stands for any digit and '+' for a sign.
bool Matches(std::string_view text, std::string_view pattern) {
    // Equal lengths keep pattern[i] in range and make this a match of the whole text, not of a
    // prefix.
    if (text.size() != pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Checks form, not calendar ranges: 2026-12-22 fits 9999-99-99, and so would a month of
        // 73. Characters other than '9' and '+' in the pattern stand for themselves.
        const bool ok = pattern[i] == '9'   ? c >= '0' && c <= '9'
                        : pattern[i] == '+' ? c == '+' || c == '-'
                                            : c == pattern[i];
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Seven digits of fraction and a signed offset, 33 characters in all. WithTimeMarked uses this
// length to cut the value out of a file.
constexpr std::string_view kRoundTrip = "9999-99-99T99:99:99.9999999+99:99";

fs::path Shipped() {
    return fs::path(HOTEL_SOURCE_DIR) / "assets" / "data";
}

// The record expected when no usable file exists. SaveTime stays unset because it depends on the
// clock; compare through WithoutTime.
UserState Fresh() {
    UserState state;
    state.Version = "1.3";
    state.Money = 60;
    return state;
}

// The same record that kOneLine and kIndented spell out, so the three must change together.
// Parking has no parts list at all (null), which is distinct from an empty list.
UserState Stored() {
    UserState state;
    state.Version = "1.3";
    state.Level = 1;
    state.Money = 250;
    state.Exp = 3;
    state.TutorialPassed = true;
    state.UpgradableDatas = std::vector<UpgradableData>{{"Room 1", std::vector<int32_t>{2, 1}},
                                                        {"Parking", std::nullopt}};
    state.SaveTime = "2026-12-22T19:45:01.1234567+01:00";
    return state;
}

UserState OnlyVersion() {
    UserState state;
    state.Version = "1.3";
    return state;
}

// Works on its own copy, so the record passed in keeps its time for later checks.
UserState WithoutTime(UserState state) {
    state.SaveTime.reset();
    return state;
}

// The JSON parser throws on malformed text, so a half-written file fails the calling test here
// instead of yielding a partial record.
UserState ParseRecord(const std::string& text) {
    UserState state;
    Core::State::FromJson(nlohmann::json::parse(text), state);
    return state;
}

// Has to end in the closing brace, with nothing after it, because WithMember cuts off the last
// character.
const std::string kOneLine =
    R"({"Version":"1.3","Level":1,"Money":250,"Exp":3,"TutorialPassed":true,)"
    R"("UpgradableDatas":[{"ID":"Room 1","Parts":[2,1]},{"ID":"Parking","Parts":null}],)"
    R"("SaveTime":"2026-12-22T19:45:01.1234567+01:00"})";

// Byte-order mark, CRLF line ends, members out of order.
const std::string kIndented =
    "\xEF\xBB\xBF{\r\n  \"SaveTime\": \"2026-12-22T19:45:01.1234567+01:00\",\r\n"
    "  \"Version\": \"1.3\",\r\n  \"Level\": 1,\r\n  \"Money\": 250,\r\n  \"Exp\": 3,\r\n"
    "  \"TutorialPassed\": true,\r\n  \"UpgradableDatas\": [\r\n    {\r\n"
    "      \"ID\": \"Room 1\",\r\n      \"Parts\": [\r\n        2,\r\n        1\r\n      ]\r\n"
    "    },\r\n    {\r\n      \"Parts\": null,\r\n      \"ID\": \"Parking\"\r\n    }\r\n  "
    "]\r\n}\r\n";

// ASCII text as UTF-16 with its byte-order mark, as some editors save a file.
std::string Utf16(const std::string& ascii, bool bigEndian) {
    // The mark is the code unit FEFF: bytes FE FF in big-endian order, FF FE in little-endian.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : ascii) {
        // Each ASCII character becomes one 16-bit unit with a zero high byte: 'A' gives 00 41 in
        // big-endian and 41 00 in little-endian. A byte above 7F would come out wrong, which is
        // why kIndented is passed without its three-byte UTF-8 mark.
        bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return bytes;
}

// Needs a record with at least one member and a final brace: {"a":1} with "b":2 becomes
// {"a":1,"b":2}.
std::string WithMember(const std::string& record, const std::string& member) {
    return record.substr(0, record.size() - 1) + "," + member + "}";
}

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override { WriteAssets(Shipped(), assets_); }
    // Runs before the fixture's members are destroyed, so writes still queued finish while root_
    // exists.
    void TearDown() override { GameSaver::WaitForPendingWrites(); }

    // File names in a folder, sorted.
    static std::vector<std::string> Names(const fs::path& folder) {
        std::vector<std::string> names;
        std::error_code code;
        // The error_code forms keep a missing or unreadable folder from throwing; it just gives an
        // empty list.
        for (fs::directory_iterator it(folder, code); !code && it != fs::directory_iterator();
             it.increment(code)) {
            names.push_back(it->path().filename().string());
        }
        // Directory order is unspecified. Tests index into the result, so they depend on this
        // sort.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> BrokenCopies() const {
        std::vector<std::string> copies;
        for (const std::string& name : Names(saves_)) {
            // Goes by the prefix alone, so a file such as save.json.broken-notes is listed too.
            // The sorted order of Names is kept.
            if (name.starts_with("save.json.broken-")) {
                copies.push_back(name);
            }
        }
        return copies;
    }

    // Declaration order matters: the paths below are built from root_ and from each other, and
    // members are initialized from top to bottom.
    TempFolder root_;
    fs::path assets_ = root_.Path() / "assets";
    fs::path data_ = root_.Path() / "data";
    fs::path saves_ = data_ / "saves";
    fs::path savePath_ = saves_ / "save.json";
};

struct LoadCase {
    const char* name;
    // An empty string is a different case: the file exists with zero bytes.
    std::optional<std::string> file;  // nullopt: neither the file nor its folder exists
    std::optional<UserState> loads;   // nullopt: a fresh record replaces the file
    const char* warning;              // part of the one warning expected, or none
    bool kept;                        // the old bytes kept beside the file
};

TEST_F(SaveTest, LoadingEachKindOfSaveFile) {
    // 8 << 20 is 8,388,608 characters of padding in a member the record does not know, so the load
    // must still give Stored().
    const std::string huge =
        WithMember(kOneLine, "\"Padding\":\"" + std::string(8 << 20, 'x') + "\"");
    const std::string deep = "{\"Version\":\"1.3\",\"Level\":" + std::string(100000, '[') +
                             std::string(100000, ']') + "}";
    // 60 arrays inside the outer object stay under the limit of 64 levels, so this text gets past
    // the depth check and fails on the type of Level instead. The 100,000 levels above must be
    // stopped by the depth check.
    const std::string deepWrongKind =
        "{\"Version\":\"1.3\",\"Level\":" + std::string(60, '[') + std::string(60, ']') + "}";
    // An empty file counts like a missing one: no copy is kept. A different or absent version is
    // kept without a warning, while unreadable content is kept with one. The UTF-16 text cut to 9
    // bytes holds the 2-byte mark, three whole units and half of a fourth. 3000000000 is above the
    // 32-bit maximum of 2147483647, and 1e309 is above the largest double, about 1.8e308.
    const LoadCase cases[] = {
        {"missing file and folder", std::nullopt, std::nullopt, "No such file or directory", false},
        {"empty file", "", std::nullopt, nullptr, false},
        {"one line", kOneLine, Stored(), nullptr, false},
        {"indented, BOM, CRLF, any order", kIndented, Stored(), nullptr, false},
        {"UTF-16 LE with BOM", Utf16(kIndented.substr(3), false), Stored(), nullptr, false},
        {"UTF-16 BE with BOM", Utf16(kOneLine, true), Stored(), nullptr, false},
        {"UTF-16 cut short", Utf16(kOneLine, false).substr(0, 9), std::nullopt, "UTF-16", true},
        {"only Version", R"({"Version": "1.3"})", OnlyVersion(), nullptr, false},
        {"extra members", WithMember(kOneLine, R"("Gems":5,"Shop":{"open":[1,2]})"), Stored(),
         nullptr, false},
        {"another version", R"({"Version":"1.2","Level":1,"Money":9999})", std::nullopt, nullptr,
         true},
        {"empty version", R"({"Version":"","Level":1,"Money":9999})", std::nullopt, nullptr, true},
        {"no version", R"({"Level":1,"Money":9999})", std::nullopt, nullptr, true},
        {"malformed JSON", R"({"Version":"1.3","Money":12)", std::nullopt, "parse error", true},
        {"a value of the wrong kind", R"({"Version":"1.3","Money":"lots"})", std::nullopt,
         "\"Money\"", true},
        {"an integer beyond 32 bits", R"({"Version":"1.3","Money":3000000000})", std::nullopt,
         "\"Money\"", true},
        {"a level of the wrong kind",
         R"({"Version":"1.3","UpgradableDatas":[{"ID":"Room 1","Parts":[1.5]}]})", std::nullopt,
         "\"Parts\"", true},
        {"not an object", R"(["1.3", 60])", std::nullopt, "one JSON object", true},
        {"a number beyond a double", R"({"Version":"1.3","Money":1e309})", std::nullopt,
         "number overflow", true},
        {"nested 100,000 deep", deep, std::nullopt, "nested deeper than 64 levels", true},
        {"a deep value of the wrong kind", deepWrongKind, std::nullopt,
         "\"Level\" should be a whole number within 32 bits, got array ([[...]])", true},
        {"huge file", huge, Stored(), nullptr, false},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case without a data folder, so copies and records of the case before are not
        // counted.
        fs::remove_all(data_);
        const fs::path stale = saves_ / "save.json.tmp-0123456789ab";
        // With no file the folder must be missing as well, so the stale temporary is planted only
        // beside an existing save.
        if (c.file) {
            WriteBytes(savePath_, *c.file);
            WriteBytes(stale, "{\"Version\":\"1.3\",\"Mon");
        }
        Engine::LogCapture log;
        std::optional<UserState> loaded;
        {
            // The inner scope ends the world before the disk is checked, which lets its pending
            // writes land. The record is copied out first because the world's own one goes with
            // it.
            SaveWorld world(assets_, data_);
            ASSERT_TRUE(world.Initialize());
            loaded = world.State().UserState();
        }

        const std::vector<std::string> warnings = log.Texts(Engine::LogLevel::Warning);
        if (c.warning) {
            // An assertion, not an expectation: the next line reads warnings[0].
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        } else {
            // The streamed text is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        }
        if (c.loads) {
            EXPECT_EQ(*loaded, *c.loads);
            EXPECT_EQ(ReadBytes(savePath_), *c.file) << "a usable file is not rewritten by a load";
        } else {
            // The time comes from the clock, so it is left out of the comparison and checked for
            // its form alone. The file must then hold the same record, time included.
            EXPECT_EQ(WithoutTime(*loaded), Fresh());
            ASSERT_TRUE(loaded->SaveTime);
            EXPECT_TRUE(Matches(*loaded->SaveTime, kRoundTrip)) << *loaded->SaveTime;
            EXPECT_EQ(ParseRecord(ReadBytes(savePath_)), *loaded);
        }
        const std::vector<std::string> copies = BrokenCopies();
        if (c.kept) {
            ASSERT_EQ(copies.size(), 1u);
            // The number is 1 because the folder was new and held no earlier copy. Date and time
            // are matched by form.
            EXPECT_TRUE(Matches(copies[0], "save.json.broken-99999999-999999Z-1")) << copies[0];
            EXPECT_EQ(ReadBytes(saves_ / copies[0]), *c.file);
        } else {
            EXPECT_TRUE(copies.empty());
        }
        EXPECT_FALSE(fs::exists(stale)) << "a temporary left by a crash is removed at start";
        // Just save.json and the copy, if there is one: 1 or 2 names. Any other leftover makes the
        // count too large.
        EXPECT_EQ(Names(saves_).size(), 1u + copies.size());
    }
}

// The text with the value of "SaveTime" replaced by <time>, once it has the "O" form.
std::string WithTimeMarked(std::string text) {
    // Spelled as the indented writer puts it, with one space after the colon. A null time has no
    // opening quote, so it is not found and the text stays as it is.
    const std::string member = "\"SaveTime\": \"";
    const std::size_t start = text.find(member);
    // The npos test has to come first, since substr with a start past the end throws. A value of
    // the wrong form is left in place, so the caller's comparison fails and shows it.
    if (start != std::string::npos &&
        Matches(std::string_view(text).substr(start + member.size(), kRoundTrip.size()),
                kRoundTrip)) {
        text.replace(start + member.size(), kRoundTrip.size(), "<time>");
    }
    return text;
}

TEST_F(SaveTest, TheFileIsWrittenByteForByte) {
    SaveWorld world(assets_, data_);
    ASSERT_TRUE(world.Initialize());
    const std::string fresh = ReadBytes(savePath_);
    EXPECT_EQ(WithTimeMarked(fresh),
              "{\n"
              "  \"Version\": \"1.3\",\n"
              "  \"Level\": 0,\n"
              "  \"Money\": 60,\n"
              "  \"Exp\": 0,\n"
              "  \"TutorialPassed\": false,\n"
              "  \"UpgradableDatas\": null,\n"
              "  \"SaveTime\": \"<time>\"\n"
              "}");
    // The marker hid the time above; this checks that the file carries the very time held by the
    // live record.
    EXPECT_NE(fresh.find(*world.State().UserState().SaveTime), std::string::npos);

    // A reference to the game's own record: SaveState takes its values from here, with no separate
    // step to hand them over.
    UserState& live = world.State().UserState();
    live.Level = 1;
    live.Money = -5;
    live.Exp = 2147483647;
    live.TutorialPassed = true;
    // The three areas cover a filled, a missing and an empty parts list, written as numbers, null
    // and [].
    live.UpgradableDatas = std::vector<UpgradableData>{{"Room 1", std::vector<int32_t>{2, 0}},
                                                       {"Café", std::nullopt},
                                                       {"Lobby", std::vector<int32_t>{}}};
    world.State().SaveState();
    GameSaver::WaitForPendingWrites();
    EXPECT_EQ(WithTimeMarked(ReadBytes(savePath_)),
              "{\n"
              "  \"Version\": \"1.3\",\n"
              "  \"Level\": 1,\n"
              "  \"Money\": -5,\n"
              "  \"Exp\": 2147483647,\n"
              "  \"TutorialPassed\": true,\n"
              "  \"UpgradableDatas\": [\n"
              "    {\n"
              "      \"ID\": \"Room 1\",\n"
              "      \"Parts\": [\n"
              "        2,\n"
              "        0\n"
              "      ]\n"
              "    },\n"
              "    {\n"
              "      \"ID\": \"Caf\xC3\xA9\",\n"
              "      \"Parts\": null\n"
              "    },\n"
              "    {\n"
              "      \"ID\": \"Lobby\",\n"
              "      \"Parts\": []\n"
              "    }\n"
              "  ],\n"
              "  \"SaveTime\": \"<time>\"\n"
              "}");
}

// Odd texts and limits: texts escaped as JSON wants, UTF-8 kept as it is, invalid UTF-8
// replaced rather than failing the save.
TEST(SaveTextTest, OddTextsAndLimitsAreWrittenAsValidJson) {
    UserState odd;
    // The zero byte is added as a single char, because a string literal would be cut off there.
    // Control characters below 20 hex must be escaped, while 7F is written raw.
    odd.Version = std::string("q\"b\\s/\b\f\n\r\t\x01\x1f\x7f") + '\0' + "end";
    odd.Level = INT32_MIN;
    odd.Money = INT32_MAX;
    odd.Exp = -1;
    // C3 opens a two-byte sequence but a space follows, and FF is never valid in UTF-8. Each of
    // the two must turn into U+FFFD, the bytes EF BF BD, with the text around it untouched.
    odd.UpgradableDatas = std::vector<UpgradableData>{
        {"Caf\xC3\xA9 \xE2\x98\x85", std::vector<int32_t>{}},
        {"bad \xC3 utf-8 \xFF", std::vector<int32_t>{INT32_MIN, 0, INT32_MAX}},
        {"", std::nullopt}};
    EXPECT_EQ(Core::State::ToJsonText(odd),
              "{\n"
              "  \"Version\": \"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f\\u0000end\",\n"
              "  \"Level\": -2147483648,\n"
              "  \"Money\": 2147483647,\n"
              "  \"Exp\": -1,\n"
              "  \"TutorialPassed\": false,\n"
              "  \"UpgradableDatas\": [\n"
              "    {\n"
              "      \"ID\": \"Caf\xC3\xA9 \xE2\x98\x85\",\n"
              "      \"Parts\": []\n"
              "    },\n"
              "    {\n"
              "      \"ID\": \"bad \xEF\xBF\xBD utf-8 \xEF\xBF\xBD\",\n"
              "      \"Parts\": [\n"
              "        -2147483648,\n"
              "        0,\n"
              "        2147483647\n"
              "      ]\n"
              "    },\n"
              "    {\n"
              "      \"ID\": \"\",\n"
              "      \"Parts\": null\n"
              "    }\n"
              "  ],\n"
              "  \"SaveTime\": null\n"
              "}");
    // An empty list of areas.
    UserState none = Fresh();
    // emplace() makes the list present but empty, which must be written as [] and not as null.
    none.UpgradableDatas.emplace();
    EXPECT_NE(Core::State::ToJsonText(none).find("\"UpgradableDatas\": [],\n"), std::string::npos);
}

TEST_F(SaveTest, OverlappingSavesLeaveTheLastRecordWhole) {
    SaveWorld world(assets_, data_);
    ASSERT_TRUE(world.Initialize());
    UserState& live = world.State().UserState();

    // Two saves with no frame in between: the second must win, whichever write takes longer.
    live.Money = 100;
    world.State().SaveState();
    live.Money = 200;
    world.State().SaveState();
    GameSaver::WaitForPendingWrites();
    EXPECT_EQ(ParseRecord(ReadBytes(savePath_)).Money, 200);

    // Many saves per frame while earlier writes are still running.
    for (int frame = 0; frame < 30; ++frame) {
        for (int save = 0; save < 5; ++save) {
            // Gives each save its own value, from 1000 up to 1000 + 29 * 5 + 4 = 1149, so a stale
            // record on disk can be told from the last one.
            live.Money = 1000 + frame * 5 + save;
            world.State().SaveState();
        }
        world.Runtime().RunFrame(1.0 / 60);
    }
    GameSaver::WaitForPendingWrites();
    // Compares the whole record, SaveTime included, so the file must come from the last save and
    // not merely hold the same Money.
    EXPECT_EQ(ParseRecord(ReadBytes(savePath_)), live);
    EXPECT_EQ(live.Money, 1149);
    // No temporary may remain once the writes are done.
    EXPECT_EQ(Names(saves_), std::vector<std::string>{"save.json"});
}

TEST_F(SaveTest, ASaveHandedOverJustBeforeTheRuntimeEndsStillLands) {
    {
        SaveWorld world(assets_, data_);
        ASSERT_TRUE(world.Initialize());
        // Both saves are still unfinished business when the scope closes. The second must not be
        // lost or overtaken by the first.
        world.State().UserState().Money = 777;
        world.State().SaveState();
        world.State().UserState().Money = 778;
        world.State().SaveState();
    }  // no frame, no explicit wait
    EXPECT_EQ(ParseRecord(ReadBytes(savePath_)).Money, 778);
}

TEST_F(SaveTest, AFailedWriteKeepsTheLiveRecordAndTheNextSaveSucceeds) {
    // The save folder runs through a regular file: every write fails, even for root.
    const std::string folder = "blocker/saves";
    // Writes the assets again, now with a save folder that lies under a regular file.
    WriteAssets(Shipped(), assets_, &folder);
    const fs::path blocker = data_ / "blocker";
    WriteBytes(blocker, "not a folder");
    const fs::path path = blocker / "saves" / "save.json";

    SaveWorld world(assets_, data_);
    // Captures from before Initialize, since the failing read and the failing first write both
    // happen during it.
    Engine::LogCapture log;
    ASSERT_TRUE(world.Initialize());
    const std::vector<std::string> warnings = log.Texts(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);  // the read, then the fresh record's write
    EXPECT_NE(warnings[0].find("Not a directory"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("Could not create the folder"), std::string::npos) << warnings[1];
    // The failure stays on disk: the game still runs with a fresh record in memory.
    EXPECT_EQ(WithoutTime(world.State().UserState()), Fresh());

    LocalStorageDataSaver writer(path);
    Engine::Task<void> save = writer.SaveDataAsync(Stored());
    // The asynchronous save reports completion while the world runs, so frames have to be driven
    // until the task is done.
    ASSERT_TRUE(world.RunUntil([&] { return save.IsCompleted(); }));
    EXPECT_TRUE(writer.HasError());
    writer.SaveData(Stored());
    EXPECT_TRUE(writer.HasError());
    // Two warnings from the start, one from the asynchronous save and one from the synchronous
    // save.
    EXPECT_EQ(log.Texts(Engine::LogLevel::Warning).size(), 4u);

    // With the file gone the folders can be created, so the next save must succeed without a
    // restart.
    fs::remove(blocker);
    world.State().AddMoney(5);
    world.State().SaveState();
    GameSaver::WaitForPendingWrites();
    EXPECT_EQ(ParseRecord(ReadBytes(path)), world.State().UserState());
    // The fresh 60 plus the 5 just added: the failed writes cost the live record nothing.
    EXPECT_EQ(world.State().UserState().Money, 65);

    writer.SaveData(Stored());  // the synchronous form: on disk when it returns
    // The error state follows the latest save, so a success clears what the two failures set.
    EXPECT_FALSE(writer.HasError());
    EXPECT_EQ(ParseRecord(ReadBytes(path)), Stored());
    EXPECT_EQ(log.Texts(Engine::LogLevel::Warning).size(), 4u);
}

TEST_F(SaveTest, ABrokenFileIsKeptWithTheThreeNewestCopies) {
    for (const char* stamp : {"20200101-000000", "20210101-000000", "20220101-000000"}) {
        // Each copy holds its own stamp as content. These names have no trailing number.
        WriteBytes(saves_ / ("save.json.broken-" + std::string(stamp)), stamp);
    }
    WriteBytes(savePath_, "{\"Version\":\"1.3\",\"Money\":");
    SaveWorld world(assets_, data_);
    Engine::LogCapture log;
    ASSERT_TRUE(world.Initialize());
    const std::vector<std::string> copies = BrokenCopies();
    // Three old copies and the new one make four, so the oldest, from 2020, must go. The new one
    // sorts last because its date is later than 2022.
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0], "save.json.broken-20210101-000000");
    EXPECT_EQ(copies[1], "save.json.broken-20220101-000000");
    EXPECT_EQ(ReadBytes(saves_ / copies[2]), "{\"Version\":\"1.3\",\"Money\":");
}

TEST_F(SaveTest, BrokenFilesReplacedInOneSecondKeepTheThreeNewest) {
    for (int i = 1; i <= 5; ++i) {
        // Overwrites the fresh record left by the previous round, so each start finds a broken
        // file of its own.
        WriteBytes(savePath_, "{bad " + std::to_string(i));
        SaveWorld world(assets_, data_);
        ASSERT_TRUE(world.Initialize());
    }
    std::vector<std::string> kept;
    for (const std::string& copy : BrokenCopies()) {
        // Joins the last two characters of the name to the content, as in "-3 {bad 3". This proves
        // that number and content belong together, and works for one-digit numbers.
        kept.push_back(copy.substr(copy.size() - 2) + " " + ReadBytes(saves_ / copy));
    }
    // Five copies were made, numbered 1 to 5; the first two are dropped.
    EXPECT_EQ(kept, (std::vector<std::string>{"-3 {bad 3", "-4 {bad 4", "-5 {bad 5"}));
}

TEST_F(SaveTest, TheNewestCopyIsTheOneOfHighestNumberWhateverTheClockSays) {
    // Kept under a clock far ahead, and under the older form of name; a file of the player's
    // own that only looks like a copy is left alone.
    for (const char* name : {"20991231-235959Z-1", "20991231-235959Z-7", "20200101-000000",
                             "20200101-000000-2", "notes"}) {
        WriteBytes(saves_ / ("save.json.broken-" + std::string(name)), name);
    }
    WriteBytes(savePath_, "{\"Version\":\"1.3\",\"Money\":");
    SaveWorld world(assets_, data_);
    ASSERT_TRUE(world.Initialize());
    const std::vector<std::string> copies = BrokenCopies();
    // Three kept copies and the player's notes file, which neither counts toward the limit nor is
    // removed.
    ASSERT_EQ(copies.size(), 4u);
    // The highest number present is 7, so the new copy gets 8. It comes first in the list only
    // because its date sorts before 2099; its number is what makes it the newest. Both copies with
    // the older form of name are dropped, even the one numbered 2, while number 1 of the newer
    // form stays.
    EXPECT_TRUE(Matches(copies[0], "save.json.broken-99999999-999999Z-8")) << copies[0];
    EXPECT_EQ(ReadBytes(saves_ / copies[0]), "{\"Version\":\"1.3\",\"Money\":");
    EXPECT_EQ(copies[1], "save.json.broken-20991231-235959Z-1");
    EXPECT_EQ(copies[2], "save.json.broken-20991231-235959Z-7");
    EXPECT_EQ(copies[3], "save.json.broken-notes");
}

TEST_F(SaveTest, DeletesAreOrderedWithSaves) {
    SaveWorld world(assets_, data_);
    ASSERT_TRUE(world.Initialize());
    // Session data lies beside the record. ClearSave must remove both files, ClearSessionsSave
    // this one alone.
    const fs::path session = saves_ / "session.json";
    WriteBytes(session, "{}");
    Engine::LogCapture log;

    world.State().SaveState();
    world.Saver().ClearSave();  // asked for last: nothing is left
    GameSaver::WaitForPendingWrites();
    EXPECT_FALSE(fs::exists(savePath_));
    EXPECT_FALSE(fs::exists(session));

    world.Saver().ClearSave();  // files already gone: no warning
    world.State().SaveState();  // asked for last: the record is left
    GameSaver::WaitForPendingWrites();
    EXPECT_EQ(ParseRecord(ReadBytes(savePath_)), world.State().UserState());

    WriteBytes(session, "{}");
    world.Saver().ClearSessionsSave();
    GameSaver::WaitForPendingWrites();
    EXPECT_FALSE(fs::exists(session));
    EXPECT_TRUE(fs::exists(savePath_));
    // The condition never holds, so the world simply runs up to the limit. Warnings from the
    // deletes would otherwise come too late for the check below.
    world.RunUntil([] { return false; }, 3);  // let the delete flows report
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Warning).empty());
    EXPECT_FALSE(world.Saver().DefaultLocalStorage().HasError());
}

TEST_F(SaveTest, RecordsWithTypeNamesReadBack) {
    // Not initialized, as no game record is needed here; the world is there to run the load task
    // further down.
    SaveWorld world(assets_, data_);
    const fs::path path = data_ / "typed.json";
    LocalStorageDataSaver typed(path, LocalStorageDataSaver::Settings{true});
    typed.SaveData(Stored());
    const nlohmann::json written = nlohmann::json::parse(ReadBytes(path));
    EXPECT_EQ(written["$type"], "Core::State::UserState");
    // With type names on, a list is wrapped in an object and its items sit under "$values". The
    // path leads to the second part of the first area, the 1 in {2, 1}.
    EXPECT_EQ(written["UpgradableDatas"]["$values"][0]["Parts"]["$values"][1], 1);

    Engine::Task<std::optional<UserState>> load = typed.LoadDataAsync<UserState>();
    ASSERT_TRUE(world.RunUntil([&] { return load.IsCompleted(); }));
    // Reading must unwrap those objects again, so the result equals the record that went in.
    EXPECT_EQ(load.Result(), Stored());
    EXPECT_FALSE(typed.HasError());
}

TEST_F(SaveTest, ARecordWithoutVersionIsNeverWritten) {
    SaveWorld world(assets_, data_);
    ASSERT_TRUE(world.Initialize());
    // Removes the file written by Initialize, so that a file found at the end can only come from
    // the save below.
    fs::remove(savePath_);
    UserState& live = world.State().UserState();
    // A copy, because live is a reference and a save may stamp it. A refused save must leave the
    // old time alone.
    const std::optional<std::string> firstSave = live.SaveTime;
    live.Version.reset();
    world.State().SaveState();
    // Runs the world and then waits, which gives a wrongly accepted save its chance to reach the
    // disk before the check.
    world.RunUntil([] { return false; }, 3);
    GameSaver::WaitForPendingWrites();
    EXPECT_FALSE(fs::exists(savePath_));
    EXPECT_EQ(live.SaveTime, firstSave);
}

// The helper is the save_kill_helper target, built beside this program (or named by
// HOTEL_SAVE_KILL_HELPER).
fs::path KillHelper() {
    // The variable wins over the default place. Whether the file exists is left to the caller,
    // which skips the test if it does not.
    if (const char* named = getenv("HOTEL_SAVE_KILL_HELPER")) {
        return named;
    }
    // On Linux this link leads to the running program, so the result does not depend on the
    // working directory.
    return fs::read_symlink("/proc/self/exe").parent_path() / "save_kill_helper";
}

TEST_F(SaveTest, KilledAtAnyMomentTheFileHoldsARecordThatWasWritten) {
    const fs::path helper = KillHelper();
    if (!fs::exists(helper)) {
        GTEST_SKIP() << "the save_kill_helper program is not built (" << helper << ")";
    }
    // A new seed for each run, shown with any failure. It repeats the pauses but not the exact
    // moment a kill lands.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Up to 12 ms. The helper sleeps at least 300 us per round, so a run gets through about 40
    // saves at most before the kill.
    std::uniform_int_distribution<int> pause(0, 12000);  // [us]

    const int kKills = 200;
    // Below any expected Money, so the first run counts as progress. The data folder is kept
    // between kills: each helper goes on from the record the last one left.
    int32_t lastMoney = -1;
    int progressed = 0;
    int midWrite = 0;  // kills that left a temporary: a write was in progress
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int ready[2];
        // Both ends close by themselves on exec. The child's copy on standard output does not
        // inherit the flag, so it is the one end the helper keeps.
        ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(ready[1], STDOUT_FILENO);
            ::execl(helper.c_str(), helper.c_str(), assets_.c_str(), data_.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(ready[1]);
        // The parent has closed its own write end, so a helper that dies early ends the wait with
        // a hang-up. The read then returns 0 and started is false, without waiting the full 20
        // seconds.
        pollfd wait{ready[0], POLLIN, 0};
        char byte = 0;
        const bool started = ::poll(&wait, 1, 20000) == 1 && ::read(ready[0], &byte, 1) == 1;
        // The pause starts only after the helper's byte, so it is spent in the saving loop and not
        // in the load.
        if (started) {
            ::usleep(static_cast<useconds_t>(pause(random)));
        }
        ::kill(child, SIGKILL);
        // The child is reaped and the pipe closed before the assertions, so a failing one leaves
        // neither behind.
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(ready[0]);
        ASSERT_TRUE(started) << "the helper did not come up";
        // A normal exit, such as 127 when exec fails or 1 after an exception, means the helper
        // ended by itself and the kill tested nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        UserState record;
        // A torn file would make the parser throw, which is the main thing this test looks for.
        ASSERT_NO_THROW(record = ParseRecord(ReadBytes(savePath_)));
        ASSERT_TRUE(record.IsVersionEquals());
        // Equal is allowed, since the kill may come before the first new save has landed. A lower
        // value means the record was lost and counting began again.
        ASSERT_GE(record.Money, lastMoney) << "progress went back: a fresh record was made";
        ASSERT_TRUE(BrokenCopies().empty()) << "the helper found an unusable file";
        progressed += record.Money > lastMoney ? 1 : 0;
        lastMoney = record.Money;
        // A start removes old temporaries, so one found here belongs to the run just killed and is
        // counted once.
        for (const std::string& name : Names(saves_)) {
            midWrite += name.starts_with("save.json.tmp-") ? 1 : 0;
        }
    }
    // More than 100 of the 200 runs must have moved Money on; otherwise the kills came too early
    // to test saving. How many hit a write midway depends on timing, so that number is printed and
    // not checked.
    EXPECT_GT(progressed, kKills / 2) << "most runs should have saved before the kill";
    std::printf("[ kill test ] %d kills, %d left a write in progress, final Money %d\n", kKills,
                midWrite, lastMoney);
}

}  // namespace
}  // namespace SaveTests
