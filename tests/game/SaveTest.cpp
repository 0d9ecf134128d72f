/*
 * Checks what the game makes of a save file and what it writes back. The load cases put bytes on
 * disk, start a world on them, and then compare the record in memory, the warnings logged and the
 * files left in the folder. The writing tests go the other way, from a record to the exact text,
 * once through a running world and once through ToJsonText() alone. Saves finish in the
 * background, so a file is read only after Initialize() or WaitForPendingWrites() has returned.
 */
#include <gtest/gtest.h>

#include "tests/game/SaveFixture.h"

namespace SaveTests {
namespace {

// One row of the load table. Replacing a file and keeping its old bytes are separate outcomes: an
// empty file is replaced without a copy, while one of another version is replaced and copied.
struct LoadCase {
    const char* name;
    std::optional<std::string> file;  // nullopt: neither the file nor its folder exists
    std::optional<UserState> loads;   // nullopt: a fresh record replaces the file
    const char* warning;              // part of the one warning expected, or none
    bool kept;                        // the old bytes kept beside the file
};

TEST_F(SaveTest, LoadingEachKindOfSaveFile) {
    // About 8 MB of padding in a member the record does not know, so the result must still equal
    // Stored().
    const std::string huge =
        WithMember(kOneLine, "\"Padding\":\"" + std::string(8 << 20, 'x') + "\"");
    const std::string deep = "{\"Version\":\"1.3\",\"Level\":" + std::string(100000, '[') +
                             std::string(100000, ']') + "}";
    // 60 arrays stay under the limit of 64 levels, so this text gets past the depth check and has
    // to fail on the kind of "Level" instead. The warning must shorten the nested value.
    const std::string deepWrongKind =
        "{\"Version\":\"1.3\",\"Level\":" + std::string(60, '[') + std::string(60, ']') + "}";
    // Utf16() adds its own mark, so substr(3) first drops the three bytes of the UTF-8 one. The
    // cut text keeps 9 bytes: 2 of mark, 3 whole units of 2, and half a unit. 3000000000 is above
    // the 32-bit maximum of 2147483647, and 1e309 is above the largest double, about 1.8e308.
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
        // Nothing of the case before may remain, and the first case needs the folder itself to be
        // missing.
        fs::remove_all(data_);
        const fs::path stale = saves_ / "save.json.tmp-0123456789ab";
        if (c.file) {
            WriteBytes(savePath_, *c.file);
            // A half-written temporary beside the save file, as a killed run could leave it. The
            // load must neither read it nor leave it there.
            WriteBytes(stale, "{\"Version\":\"1.3\",\"Mon");
        }
        // Capturing starts before the world is built, so warnings from its construction count as
        // well.
        Engine::LogCapture log;
        // Holds a copy of the record, which outlives the world; the files are looked at once that
        // world is gone.
        std::optional<UserState> loaded;
        {
            SaveWorld world(assets_, data_);
            ASSERT_TRUE(world.Initialize());
            loaded = world.State().UserState();
        }

        const std::vector<std::string> warnings = log.Texts(Engine::LogLevel::Warning);
        if (c.warning) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        } else {
            // The message is evaluated only when the check fails, and then there is a first
            // warning to show.
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        }
        if (c.loads) {
            EXPECT_EQ(*loaded, *c.loads);
            // Compared as bytes, so a UTF-16 or indented file must also keep its encoding and
            // layout.
            EXPECT_EQ(ReadBytes(savePath_), *c.file) << "a usable file is not rewritten by a load";
        } else {
            // The time cannot be known beforehand, so the other members are compared without it
            // and its form is checked on its own.
            EXPECT_EQ(WithoutTime(*loaded), Fresh());
            ASSERT_TRUE(loaded->SaveTime);
            EXPECT_TRUE(Matches(*loaded->SaveTime, kRoundTrip)) << *loaded->SaveTime;
            // The replacement on disk must hold the very record in memory, SaveTime included.
            EXPECT_EQ(ParseRecord(ReadBytes(savePath_)), *loaded);
        }
        const std::vector<std::string> copies = BrokenCopies();
        if (c.kept) {
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_TRUE(Matches(copies[0], "save.json.broken-99999999-999999Z-1")) << copies[0];
            EXPECT_EQ(ReadBytes(saves_ / copies[0]), *c.file);
        } else {
            EXPECT_TRUE(copies.empty());
        }
        EXPECT_FALSE(fs::exists(stale)) << "a temporary left by a crash is removed at start";
        // Only save.json and a kept copy may be left: one name, or two when the case keeps the old
        // bytes.
        EXPECT_EQ(Names(saves_).size(), 1u + copies.size());
    }
}

// The text with the value of "SaveTime" replaced by <time>, once it has the "O" form.
std::string WithTimeMarked(std::string text) {
    // The space after the colon ties this to the indented form that the game writes. A SaveTime
    // that is null or has another form leaves the text unchanged, so the caller's comparison with
    // "<time>" fails.
    const std::string member = "\"SaveTime\": \"";
    const std::size_t start = text.find(member);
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
    // Initialize() has already waited for the first write, so the file is complete here.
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
    // The time was masked in the comparison above; here the file must carry the same one as the
    // record in memory.
    EXPECT_NE(fresh.find(*world.State().UserState().SaveTime), std::string::npos);

    // A reference to the world's own record, so the changes below are what SaveState() writes.
    UserState& live = world.State().UserState();
    live.Level = 1;
    live.Money = -5;
    live.Exp = 2147483647;
    live.TutorialPassed = true;
    // Filled, missing and empty parts must stay distinct in the file: a list, null and [].
    live.UpgradableDatas = std::vector<UpgradableData>{{"Room 1", std::vector<int32_t>{2, 0}},
                                                       {"Café", std::nullopt},
                                                       {"Lobby", std::vector<int32_t>{}}};
    world.State().SaveState();
    // SaveState() does not wait for its write, so reading the file at once could still find the
    // first save.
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
    odd.Version = std::string("q\"b\\s/\b\f\n\r\t\x01\x1f\x7f") + '\0' + "end";
    odd.Level = INT32_MIN;
    odd.Money = INT32_MAX;
    odd.Exp = -1;
    // Each of the two stray bytes, C3 and FF, turns into one replacement character, EF BF BD, and
    // the text around them is kept.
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
    // emplace() sets an empty list, which is written as [], unlike an unset one, which is written
    // as null.
    none.UpgradableDatas.emplace();
    EXPECT_NE(Core::State::ToJsonText(none).find("\"UpgradableDatas\": [],\n"), std::string::npos);
}

}  // namespace
}  // namespace SaveTests
