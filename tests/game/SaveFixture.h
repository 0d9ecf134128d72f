/*
 * Supplies the save tests with sample records, the same records as file text, and a fixture that
 * gives a test its own assets and data folders. Stored(), kOneLine and kIndented describe one
 * record in three forms, so a change to one has to be made in the others too. SaveTest copies the
 * assets before a test and waits for background writes after it, but creates no world: a test
 * builds its own SaveWorld from assets_ and data_, after putting in place the file it wants
 * loaded.
 */
#pragma once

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

// Records, their texts and the save folders that the save tests share.
namespace SaveTests {

using Core::Save::GameSaver;
using Core::Save::LocalStorageDataSaver;
using Core::State::UserState;
using Gameplay::Upgrades::UpgradableData;

// Whether text has the form of pattern, where '9' stands for any digit and '+' for a sign.
inline bool Matches(std::string_view text, std::string_view pattern) {
    // Equal lengths keep pattern[i] in range below and rule out a match on a prefix alone.
    if (text.size() != pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool ok = pattern[i] == '9'   ? c >= '0' && c <= '9'
                        : pattern[i] == '+' ? c == '+' || c == '-'
                                            : c == pattern[i];
        if (!ok) {
            return false;
        }
    }
    return true;
}

// The form SaveTime must have: seven digits of fraction and a signed offset, 33 characters in all.
// A time ending in "Z" does not match.
inline constexpr std::string_view kRoundTrip = "9999-99-99T99:99:99.9999999+99:99";

inline fs::path Shipped() {
    return fs::path(HOTEL_SOURCE_DIR) / "assets" / "data";
}

// What a load must end with when it finds no usable file. SaveTime stays unset because it differs
// from run to run; compare through WithoutTime().
inline UserState Fresh() {
    UserState state;
    state.Version = "1.3";
    state.Money = 60;
    return state;
}

// One area has parts and the other has none, so both the array and the null form of "Parts" are
// covered.
inline UserState Stored() {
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

// Members that a file leaves out keep the defaults of UserState; they do not take the 60 of Money
// that Fresh() sets.
inline UserState OnlyVersion() {
    UserState state;
    state.Version = "1.3";
    return state;
}

inline UserState WithoutTime(UserState state) {
    state.SaveTime.reset();
    return state;
}

// Reads the text without going through GameSaver, as a second opinion on what was written.
// Malformed text throws.
inline UserState ParseRecord(const std::string& text) {
    UserState state;
    Core::State::FromJson(nlohmann::json::parse(text), state);
    return state;
}

inline const std::string kOneLine =
    R"({"Version":"1.3","Level":1,"Money":250,"Exp":3,"TutorialPassed":true,)"
    R"("UpgradableDatas":[{"ID":"Room 1","Parts":[2,1]},{"ID":"Parking","Parts":null}],)"
    R"("SaveTime":"2026-12-22T19:45:01.1234567+01:00"})";

// Byte-order mark, CRLF line ends, members out of order.
inline const std::string kIndented =
    "\xEF\xBB\xBF{\r\n  \"SaveTime\": \"2026-12-22T19:45:01.1234567+01:00\",\r\n"
    "  \"Version\": \"1.3\",\r\n  \"Level\": 1,\r\n  \"Money\": 250,\r\n  \"Exp\": 3,\r\n"
    "  \"TutorialPassed\": true,\r\n  \"UpgradableDatas\": [\r\n    {\r\n"
    "      \"ID\": \"Room 1\",\r\n      \"Parts\": [\r\n        2,\r\n        1\r\n      ]\r\n"
    "    },\r\n    {\r\n      \"Parts\": null,\r\n      \"ID\": \"Parking\"\r\n    }\r\n  "
    "]\r\n}\r\n";

// ASCII text as UTF-16 with its byte-order mark, as some editors save a file.
inline std::string Utf16(const std::string& ascii, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : ascii) {
        // The braces build a string of exactly two characters, so the zero byte is kept: "{"
        // becomes 00 7B in big-endian order and 7B 00 in little-endian.
        bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return bytes;
}

// The last character of the record must be its closing brace, and the object must not be empty:
// {"a":1} with "b":2 gives {"a":1,"b":2}. kIndented does not qualify, as it ends in a line break.
inline std::string WithMember(const std::string& record, const std::string& member) {
    return record.substr(0, record.size() - 1) + "," + member + "}";
}

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override { WriteAssets(Shipped(), assets_); }
    // Writes run in the background, so they have to finish before root_ goes away with its folder.
    void TearDown() override { GameSaver::WaitForPendingWrites(); }

    // File names in a folder, sorted.
    static std::vector<std::string> Names(const fs::path& folder) {
        std::vector<std::string> names;
        std::error_code code;
        // The error_code overloads make a missing folder give an empty list instead of an
        // exception.
        for (fs::directory_iterator it(folder, code); !code && it != fs::directory_iterator();
             it.increment(code)) {
            names.push_back(it->path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> BrokenCopies() const {
        std::vector<std::string> copies;
        for (const std::string& name : Names(saves_)) {
            if (name.starts_with("save.json.broken-")) {
                copies.push_back(name);
            }
        }
        return copies;
    }

    // Each path is built from a member above it, so the order of these declarations matters.
    TempFolder root_;
    fs::path assets_ = root_.Path() / "assets";
    fs::path data_ = root_.Path() / "data";
    fs::path saves_ = data_ / "saves";
    fs::path savePath_ = saves_ / "save.json";
};

}  // namespace SaveTests
