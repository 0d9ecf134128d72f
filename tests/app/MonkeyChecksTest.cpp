#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Monkey/MonkeyChecks.h"
#include "engine/Services/Log.h"
#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Every new version of the record's file is loaded; one that does not load is the broken
// promise, and a file that did not change is not read again.
TEST(MonkeyChecks, EverySaveWrittenMustLoadAgain) {
    Engine::LogCapture quiet;
    TempFolder data("hotel-monkey");
    const fs::path file = data.Path() / "save.json";
    MonkeyChecks checks(file);
    EXPECT_FALSE(checks.Saves()) << "no record written yet";

    std::ofstream(file) << R"({"Version": "1.3", "Money": 60, "UpgradableDatas": []})";
    EXPECT_FALSE(checks.Saves());
    EXPECT_FALSE(checks.Saves());
    EXPECT_EQ(checks.SavesLoaded(), 1);

    std::ofstream(file, std::ios::trunc) << R"({"Version": "1.3", "Money": "sixty"})";
    const std::optional<std::string> broken = checks.Saves();
    ASSERT_TRUE(broken);
    EXPECT_NE(broken->find("does not load"), std::string::npos) << *broken;
}

}  // namespace
