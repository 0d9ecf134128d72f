/*
 * Checks that JSON text which is too deep, out of range or broken off is refused with an error
 * message instead of an exception or a stack overflow, and that excerpts of JSON values stay
 * short. The same hostile texts go through the input script, skeleton and asset loaders, each of
 * which wraps the shared message in its own form. The remaining tests call JsonText directly to
 * pin down the exact depth limit, how depth is counted and where an excerpt is cut.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/Input/InputScript.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Scene/Json.h"
#include "engine/Services/JsonText.h"
#include "engine/Skeleton/SkeletonData.h"
#include "tests/TempFolder.h"

using namespace Engine;

namespace {

// Wraps inner in depth balanced lists: Nested(2, "1") is "[[1]]". With an empty inner the
// innermost list is empty, which is still valid JSON.
std::string Nested(int depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// Text that the JSON library refuses with something other than a syntax error, or that would
// overflow the stack of anything that walks it.
struct HostileCase {
    // Also becomes a file name in the loader test, so it must be unique and free of path
    // characters.
    const char* name;
    std::string text;
    const char* error;  // part of every loader's message
};

std::vector<HostileCase> HostileCases() {
    std::string deepObject;
    for (int i = 0; i < 100000; ++i) {
        deepObject += "{\"a\":";
    }
    deepObject += "1" + std::string(100000, '}');
    return {
        {"NumberBeyondADouble", "1e309", "number overflow parsing '1e309'"},
        {"NumberBeyondADoubleInside", R"({"bones": [{"name": "root", "x": -1e400}]})",
         "number overflow"},
        {"DeepList", "{\"actions\": " + Nested(100000) + "}", "nested deeper than 64 levels"},
        {"DeepObject", deepObject, "nested deeper than 64 levels"},
    };
}

TEST(JsonText, EveryLoaderTurnsHostileTextIntoItsUsualError) {
    TempFolder assets("json-text");
    AssetStore store(assets.Path());
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // rfind with position 0 can match at the start alone, so this tests for a prefix.
        EXPECT_EQ(error.rfind("not valid JSON: ", 0), 0u) << error;

        // Without this the message of the previous loader could satisfy the next check.
        error.clear();
        EXPECT_EQ(SkeletonData::Parse(c.text, "skeletons/bad.json", &error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.rfind("skeletons/bad.json: malformed JSON: ", 0), 0u) << error;

        const std::string file = std::string("data/") + c.name + ".json";
        std::filesystem::create_directories(assets.Path() / "data");
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the store reads it.
        std::ofstream(assets.Path() / file) << c.text;
        std::vector<AssetError> errors;
        EXPECT_EQ(store.Document(file, errors), nullptr);
        // Must stop the test on failure, since errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, file);
        EXPECT_NE(errors[0].message.find(c.error), std::string::npos) << errors[0].message;
    }
}

TEST(JsonText, NestingIsBoundedAtTheLimitExactly) {
    std::string error;
    // Starts at a value no check expects, so the 0 after a successful parse shows that it was
    // written.
    std::size_t byte = 99;
    const std::optional<Json> deepest =
        JsonText::Parse<Json>(Nested(JsonText::kMaxDepth, "1"), error, &byte);
    ASSERT_TRUE(deepest) << error;
    EXPECT_EQ(byte, 0u);
    EXPECT_FALSE(JsonText::Parse<Json>(Nested(JsonText::kMaxDepth + 1, "1"), error, &byte));
    EXPECT_EQ(byte, 0u) << "a refusal without a place";
    EXPECT_FALSE(JsonText::Parse<nlohmann::json>("{\"a\": [1,", error, &byte));
    // The text has 9 characters and the parser counts from 1, so the end of input is reported as
    // 10.
    EXPECT_EQ(byte, 10u) << "a syntax error keeps the parser's place: past the end here";
    EXPECT_NE(error.find("parse_error"), std::string::npos) << error;
}

// Depth is counted on the text before parsing: brackets inside strings, escaped quotes and
// escaped backslashes must not move the count.
TEST(JsonText, DepthCountsOnlyBracketsOutsideStrings) {
    const std::string deep = Nested(JsonText::kMaxDepth + 1, "1");
    // In the escaped backslash case the quote after it does close the string, so the lists behind
    // it count. In the closed string case, counting the four brackets inside the string would give
    // 1 - 4 + 65 = 62 and wrongly accept the text. The siblings reach 1 + 63 = 64 each, which
    // shows that depth is not summed over neighbours.
    const struct {
        const char* name;
        std::string text;
        bool accepted;
    } cases[] = {
        {"BracketsInAString", "[\"" + std::string(200, '[') + "\"]", true},
        {"BracketsAfterAnEscapedQuote", "[\"\\\"" + std::string(200, '{') + "\"]", true},
        {"DeepAfterAnEscapedBackslash", "[\"\\\\\", " + deep + "]", false},
        {"DeepAfterAClosedString", "{\"a\": \"]]]]\", \"b\": " + deep + "}", false},
        {"DeepSiblingsEachWithinTheLimit",
         "[" + Nested(JsonText::kMaxDepth - 1, "1") + ", " + Nested(JsonText::kMaxDepth - 1) + "]",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(JsonText::Parse<Json>(c.text, error).has_value(), c.accepted) << error;
        if (!c.accepted) {
            EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos) << error;
        }
    }
}

TEST(JsonText, ExcerptsAreShortFlatAndWholeCharacters) {
    // Built by hand: deeper than the parser allows, as a document made in code can be.
    nlohmann::json deep = 1;
    for (int i = 0; i < 100000; ++i) {
        // Moves the value built so far into the new list; copying it would walk all its levels at
        // each step.
        deep = nlohmann::json::array({std::move(deep)});
    }
    // Containers inside the second level are not visited, so the depth of the value does not
    // matter.
    EXPECT_EQ(JsonText::Excerpt(deep), "[[...]]");

    const struct {
        Json value;
        const char* excerpt;
    } cases[] = {
        {Json(12), "12"},
        {Json::parse(R"({"a": [1, 2], "b": {"c": 3}, "d": "x"})"),
         R"({"a": [...], "b": {...}, "d": "x"})"},
        {Json::parse("[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18]"),
         "[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1..."},
        // The cut would fall inside the first two-byte character: it goes before it.
        {Json(std::string(35, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9"),
         "\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonText::Excerpt(c.value), c.excerpt);
        // The width is in bytes, dots included. The cut list is 37 bytes plus three dots, 40 in
        // all; the accented text stops after 36 to keep its character whole and ends at 39.
        EXPECT_LE(JsonText::Excerpt(c.value).size(), JsonText::kExcerptWidth);
    }
}

}  // namespace
