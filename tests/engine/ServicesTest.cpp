/*
 * Tests the engine's services against real files, environment variables and threads. Paths and
 * StartupTimes keep their state for the whole process, so the tests put it back or run it through
 * to the end. The file tests work in a temporary folder and compare its complete listing, which
 * shows leftover temporaries as well as missing files. Expected messages are put together from the
 * path and the system's own error text, so they follow the wording of the platform.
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
#include "tests/engine/ScopedEnv.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// What the system says of an error code, as the messages under test end.
std::string ErrorText(std::errc code) {
    // The wording differs between platforms, so it is asked for here and not written into the
    // expected strings.
    return std::make_error_code(code).message();
}

// ---------------------------------------------------------------------------------------------
// Paths

class PathsTest : public testing::Test {
protected:
    PathsTest() { Paths::SetDataFolderName("game"); }
    ~PathsTest() override {
        // Clears both settings so that later tests do not inherit them. The body runs before
        // folder_ is destroyed, so Paths is not left pointing into a deleted folder.
        Paths::SetPersistentDataPath({});
        Paths::SetDataFolderName({});
    }
    TempFolder folder_;
};

TEST_F(PathsTest, DefaultComesFromTheEnvironment) {
    struct Case {
        // No value means that the variable is unset, which is a different case from one that is
        // set to an empty string.
        std::optional<std::string> xdgDataHome;
        std::string expected;  // under the temporary folder
    };
    const std::string root = folder_.Path().string();
    for (const Case& c : {
             // Just an absolute XDG_DATA_HOME is used: root/data gives root/data/game. Unset,
             // empty and relative values fall back to .local/share under HOME.
             Case{root + "/data", "data/game"},
             Case{std::nullopt, "home/.local/share/game"},
             Case{"", "home/.local/share/game"},
             Case{"relative/data", "home/.local/share/game"},
         }) {
        // HOME is replaced too, so the fallback lands in the temporary folder and not in the home
        // of whoever runs the tests. Both variables are put back at the end of each round.
        ScopedEnv home("HOME", root + "/home");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(Paths::DefaultPersistentDataPath(), folder_.Path() / c.expected);
        EXPECT_EQ(Paths::PersistentDataPath(), folder_.Path() / c.expected);
        // Has to follow the call to PersistentDataPath, which makes the folder as well as naming
        // it.
        EXPECT_TRUE(fs::is_directory(folder_.Path() / c.expected)) << c.expected;
    }
}

TEST_F(PathsTest, OverrideWinsUntilCleared) {
    ScopedEnv xdg("XDG_DATA_HOME", (folder_.Path() / "xdg").string());
    // Neither of the two levels exists yet, so the parent folder has to be made along with the
    // last one.
    const fs::path custom = folder_.Path() / "custom" / "deep";
    Paths::SetPersistentDataPath(custom);
    EXPECT_EQ(Paths::PersistentDataPath(), custom);
    EXPECT_TRUE(fs::is_directory(custom));
    // While an override is set, the default folder is not even created.
    EXPECT_FALSE(fs::exists(folder_.Path() / "xdg"));

    Paths::SetPersistentDataPath({});
    EXPECT_EQ(Paths::PersistentDataPath(), folder_.Path() / "xdg" / "game");
}

TEST_F(PathsTest, TheFolderNameIsTheProgramsAndOneNameOnly) {
    ScopedEnv xdg("XDG_DATA_HOME", (folder_.Path() / "xdg").string());
    // Each of these would name something other than a single folder below the data path: the
    // folder itself, its parent, or a path of several parts.
    for (const char* bad : {".", "..", "a/b", "a\\b"}) {
        EXPECT_THROW(Paths::SetDataFolderName(bad), std::invalid_argument) << bad;
    }
    // A refused name changes nothing, so "game" from the fixture's constructor still holds.
    EXPECT_EQ(Paths::DefaultPersistentDataPath(), folder_.Path() / "xdg" / "game");

    Paths::SetDataFolderName({});
    EXPECT_THROW(Paths::DefaultPersistentDataPath(), std::logic_error);
    EXPECT_THROW(Paths::PersistentDataPath(), std::logic_error);
    // An override needs no name.
    Paths::SetPersistentDataPath(folder_.Path() / "custom");
    // The override is taken as it is: the result is "custom", with no folder name added behind it.
    EXPECT_EQ(Paths::PersistentDataPath(), folder_.Path() / "custom");
}

TEST_F(PathsTest, FolderThatCannotBeMadeIsAWarning) {
    ASSERT_TRUE(TextFile::Write(folder_.Path() / "file", "x"));
    // A regular file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the user has.
    const fs::path blocked = folder_.Path() / "file" / "data";
    Paths::SetPersistentDataPath(blocked);
    // Started after the override is set, so the warning it catches comes from the call that asks
    // for the path.
    LogCapture capture;
    // The caller still gets the path it chose. The failure is reported in the log and does not
    // change the result.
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
    constexpr char raw[] = "line\r\nnext\n\0after nul \xff\xfe";
    // The length is given because the text holds a nul byte: built from the bare pointer, the
    // string would stop there. The 1 taken off is the literal's own terminator.
    const std::string bytes(raw, sizeof raw - 1);
    // The file name picks the writing function in the loop, so both functions go through the same
    // checks.
    for (const fs::path& path : {File("plain.txt"), File("atomic.txt")}) {
        std::string error;
        const bool written = path.filename() == "plain.txt"
                                 ? TextFile::Write(path, bytes, &error)
                                 : TextFile::WriteAtomically(path, bytes, &error);
        ASSERT_TRUE(written) << error;
        EXPECT_EQ(TextFile::Read(path), bytes);
        // Writing nothing over longer content must cut the file to zero length. Read then gives an
        // empty string, not the nullopt that stands for a failure.
        ASSERT_TRUE(TextFile::Write(path, ""));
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
    // The old text is longer than the new one, so writing over it in place would leave a tail that
    // the next read shows.
    ASSERT_TRUE(TextFile::Write(save, "the old and much longer content"));
    std::string error;
    ASSERT_TRUE(TextFile::WriteAtomically(save, "new", &error)) << error;
    EXPECT_EQ(TextFile::Read(save), "new");
    // The listing would also show a temporary left beside the file.
    EXPECT_EQ(folder_.Names(), std::set<std::string>{"save.json"});
}

TEST_F(TextFileTest, FailuresSayWhyAndLeaveNoTemporary) {
    ASSERT_TRUE(TextFile::Write(File("file"), "x"));
    ASSERT_TRUE(fs::create_directories(File("folder") / "inside"));
    struct Case {
        fs::path target;
        // The verb in the message tells which step failed: making the temporary file or putting it
        // in place of the target.
        const char* action;
        std::errc reason;
    };
    // Neither fails by permissions, so both fail when run as root too.
    for (const Case& c : {
             // In the first case the parent is a regular file, so no temporary can be made there.
             // In the second the temporary can be made, but a folder cannot be replaced by a file.
             Case{File("file") / "save.json", "create", std::errc::not_a_directory},
             Case{File("folder"), "replace", std::errc::is_a_directory},
         }) {
        std::string error;
        EXPECT_FALSE(TextFile::WriteAtomically(c.target, "text", &error)) << c.target;
        EXPECT_TRUE(
            error.starts_with(std::string("Could not ") + c.action + " " + c.target.string()))
            << error;
        EXPECT_TRUE(error.ends_with(": " + ErrorText(c.reason))) << error;
        // Matters most after the failed replacement, when a temporary had already been made and
        // has to be removed again.
        EXPECT_EQ(folder_.Names(), (std::set<std::string>{"file", "folder"})) << c.target;
    }
    EXPECT_EQ(TextFile::Read(File("file")), "x");
    EXPECT_TRUE(fs::is_directory(File("folder") / "inside"));

    std::string error;
    // A plain write to the same blocked path makes no temporary, so its message says "open"
    // instead of "create".
    EXPECT_FALSE(TextFile::Write(File("file") / "save.json", "text", &error));
    EXPECT_EQ(error, "Could not open " + (File("file") / "save.json").string() + ": " +
                         ErrorText(std::errc::not_a_directory));
}

TEST_F(TextFileTest, RemovesOnlyThisFilesStaleTemporaries) {
    for (const char* name :
         {"save.json", "save.json.tmp-3f9a1c", "save.json.tmp-", "save.json.tmp-x",
          "other.json.tmp-3f9a1c", "save.jsonx.tmp-1", "save.json.tmp"}) {
        // Each file holds its own name as text, which lets the check further down see that
        // save.json was left untouched.
        ASSERT_TRUE(TextFile::Write(File(name), name));
    }
    // Its name fits the pattern of a temporary, but it is a folder and so has to stay.
    ASSERT_TRUE(fs::create_directory(File("save.json.tmp-folder")));
    // The three are the regular files starting with "save.json.tmp-", whatever follows the dash,
    // even nothing. Without the dash, or with another file's name in front, a file stays.
    EXPECT_EQ(TextFile::RemoveStaleTemporaries(File("save.json")), 3);
    EXPECT_EQ(folder_.Names(),
              (std::set<std::string>{"save.json", "other.json.tmp-3f9a1c", "save.jsonx.tmp-1",
                                     "save.json.tmp", "save.json.tmp-folder"}));
    EXPECT_EQ(TextFile::Read(File("save.json")), "save.json");

    std::string error;
    // A folder that does not exist has nothing to clean up, so the answer is 0 and no error is
    // set.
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
        // Each writer has its own letter and length, from 200,000 times 'a' to 205,000 times 'f'.
        // A mixed or shortened text therefore equals none of them.
        texts.push_back(std::string(200'000 + i * 1000, static_cast<char>('a' + i)));
    }
    // The file must exist before the reader starts, or a first read that finds nothing would be
    // counted as a failure.
    ASSERT_TRUE(TextFile::WriteAtomically(save, texts[0]));

    // The threads count their failures here and the main thread checks the sum once they have
    // ended.
    std::atomic<int> failures{0};
    std::atomic<bool> done{false};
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
        // The index is captured by value because the loop goes on changing it while the thread
        // runs. The rest may be captured by reference, since the threads are joined before those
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
    // Set once the writers are finished, so the reader is busy during all 90 writes, and before
    // the reader is joined, since its loop ends on this flag.
    done = true;
    reader.join();
    EXPECT_EQ(failures, 0);
    const std::optional<std::string> last = TextFile::Read(save);
    ASSERT_TRUE(last.has_value());
    // Which writer comes last is open, so any one of the whole texts is accepted.
    EXPECT_NE(std::find(texts.begin(), texts.end(), *last), texts.end());
    EXPECT_EQ(folder_.Names(), std::set<std::string>{"save.json"});
}

// --- Start-up times ------------------------------------------------------------------------

TEST(StartupTimesTest, MarksOnlyBetweenEnableAndFinishWithGrowingTimes) {
    // Has to be in place before the first mark, because the lines are read back from the log.
    LogCapture log;
    StartupTimes::Mark("before");
    StartupTimes::Enable();
    StartupTimes::Mark("first");
    StartupTimes::Mark("second");
    StartupTimes::Finish("last");
    StartupTimes::Mark("after");
    StartupTimes::Finish("again");
    EXPECT_FALSE(StartupTimes::Enabled());

    const std::vector<std::string> lines = log.Texts(LogLevel::Info);
    // Of the six steps reported, three leave a line: "before" comes ahead of Enable, while "after"
    // and "again" come once Finish has switched the marks off.
    ASSERT_EQ(lines.size(), 3u);
    // Below any real time, so that even a first mark at 0 ms passes the comparison.
    double previous = -1.0;
    const char* steps[] = {"first", "second", "last"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].ends_with(std::string("): ") + steps[i])) << lines[i];
        // Asserted before the number is parsed, because stod throws on text that does not start
        // with one.
        ASSERT_TRUE(lines[i].starts_with("start-up ")) << lines[i];
        // "start-up " is nine characters long. stod reads the number that follows and ignores the
        // rest of the line.
        const double since = std::stod(lines[i].substr(9));  // ms since the program was loaded
        // Equal times are allowed, since two marks can fall within the same step of the printed
        // number.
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
    // Six 16-bit units make 12 bytes, low byte first: 7B, E9, 20AC, the pair D834 DD1E, and 7D.
    // The length is given because of the zero bytes inside.
    const std::string le("{\0\xE9\0\xAC\x20\x34\xD8\x1E\xDD}\0", 12);
    // The same six units with the high byte first, so the zero byte comes before the opening brace
    // and not after it.
    const std::string be("\0{\0\xE9\x20\xAC\xD8\x34\xDD\x1E\0}", 12);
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

    // Three ways to be broken: an odd number of bytes, the high surrogate D834 followed by a brace
    // instead of its partner, and the low surrogate DD1E standing alone.
    for (const std::string& broken :
         {std::string("\xFF\xFE{\0}", 5), std::string("\xFF\xFE\x34\xD8{\0", 6),
          std::string("\xFE\xFF\xDD\x1E", 4)}) {
        std::string error;
        EXPECT_FALSE(Engine::TextEncoding::ToUtf8(broken, error));
        EXPECT_NE(error.find("UTF-16"), std::string::npos) << error;
    }
}
