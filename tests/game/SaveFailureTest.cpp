/*
 * Puts the save files through overlapping writes, failing writes, broken contents, deletes and
 * sudden kills, and checks what is left on disk. Most tests start a world on the fixture's
 * folders, change the live record, ask for a save and read the file back. Saves are carried out in
 * the background, so a test waits for pending writes, or runs frames until a task completes,
 * before it looks at the file. The last test does the same from outside, killing a separate helper
 * process again and again.
 */
#include <gtest/gtest.h>

#include "engine/Tasks/TaskScheduler.h"
#include "tests/game/SaveFixture.h"

namespace SaveTests {
namespace {

TEST_F(SaveTest, OverlappingSavesLeaveTheLastRecordWhole) {
    SaveWorld world(assets_, data_);
    ASSERT_TRUE(world.Initialize());
    // A reference to the state's own record: changes made through it are what the next SaveState
    // picks up.
    UserState& live = world.State().UserState();

    live.Money = 100;
    world.State().SaveState();
    live.Money = 200;
    world.State().SaveState();
    // SaveState may return before the file is written, so reading without this wait could find an
    // older record.
    GameSaver::WaitForPendingWrites();
    EXPECT_EQ(ParseRecord(ReadBytes(savePath_)).Money, 200);

    // Many saves per frame while earlier writes are still running.
    for (int frame = 0; frame < 30; ++frame) {
        for (int save = 0; save < 5; ++save) {
            // The amounts rise by one per save without a repeat, so the final value names the very
            // last save: 1000 + 29 * 5 + 4 = 1149.
            live.Money = 1000 + frame * 5 + save;
            world.State().SaveState();
        }
        world.Runtime().RunFrame(1.0 / 60);
    }
    GameSaver::WaitForPendingWrites();
    // The whole record is compared, not just Money, so a mix of two saves would show.
    EXPECT_EQ(ParseRecord(ReadBytes(savePath_)), live);
    EXPECT_EQ(live.Money, 1149);
    // No temporary file may stay behind beside the record.
    EXPECT_EQ(Names(saves_), std::vector<std::string>{"save.json"});
}

TEST_F(SaveTest, ASaveHandedOverJustBeforeTheRuntimeEndsStillLands) {
    {
        // The world lives in this inner block so that its destruction has to finish the writes;
        // the file is read after it is gone.
        SaveWorld world(assets_, data_);
        ASSERT_TRUE(world.Initialize());
        world.State().UserState().Money = 777;
        world.State().SaveState();
        world.State().UserState().Money = 778;
        world.State().SaveState();
    }  // no frame, no explicit wait
    EXPECT_EQ(ParseRecord(ReadBytes(savePath_)).Money, 778);
}

// Without worker threads (the browser build) a change is carried out at the call: a blocking
// save, a queued one and keeping a broken copy each find the file changed on return.
TEST_F(SaveTest, WithoutWorkerThreadsEveryChangeIsDoneAtTheCall) {
    // Zero workers, made current by the scope for the rest of the test. The scope is declared
    // second and so ends before its scheduler.
    Engine::TaskScheduler scheduler(0);
    Engine::TaskScheduler::Scope scope(scheduler);
    LocalStorageDataSaver saver(savePath_);
    UserState record = Fresh();
    record.Money = 321;
    saver.SaveData(record);
    EXPECT_FALSE(saver.HasError());
    EXPECT_EQ(ParseRecord(ReadBytes(savePath_)).Money, 321);

    record.Money = 654;
    Engine::Task<void> save = saver.SaveDataAsync(record);
    // Read before a frame has run: the file has to change inside the call, while the task's status
    // is checked after the frame.
    EXPECT_EQ(ParseRecord(ReadBytes(savePath_)).Money, 654);
    scheduler.RunFrame(0.1);
    EXPECT_EQ(save.Status(), Engine::TaskStatus::RanToCompletion);

    WriteBytes(savePath_, "{ broken");
    saver.KeepBrokenCopy();
    // The broken file is moved aside rather than duplicated: one copy exists and the save path is
    // free.
    EXPECT_EQ(BrokenCopies().size(), 1u);
    EXPECT_FALSE(fs::exists(savePath_));
}

TEST_F(SaveTest, AFailedWriteKeepsTheLiveRecordAndTheNextSaveSucceeds) {
    // The save folder runs through a regular file: every write fails, even for root.
    const std::string folder = "blocker/saves";
    // Rewrites the assets so that the game saves under blocker, which the next lines make a
    // regular file.
    WriteAssets(Shipped(), assets_, &folder);
    const fs::path blocker = data_ / "blocker";
    WriteBytes(blocker, "not a folder");
    const fs::path path = blocker / "saves" / "save.json";

    SaveWorld world(assets_, data_);
    // Has to exist before Initialize, which raises both warnings checked below.
    Engine::LogCapture log;
    ASSERT_TRUE(world.Initialize());
    const std::vector<std::string> warnings = log.Texts(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);  // the read, then the fresh record's write
    EXPECT_NE(warnings[0].find("Not a directory"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("Could not create the folder"), std::string::npos) << warnings[1];
    // The failed read and write still leave a playable fresh record in memory; the save time is
    // left out of the comparison.
    EXPECT_EQ(WithoutTime(world.State().UserState()), Fresh());

    // A second saver on the same path, used to see the error flag after the queued and the
    // blocking form. Each failure adds one warning: 2 + 2 = 4.
    LocalStorageDataSaver writer(path);
    Engine::Task<void> save = writer.SaveDataAsync(Stored());
    ASSERT_TRUE(world.RunUntil([&] { return save.IsCompleted(); }));
    EXPECT_TRUE(writer.HasError());
    writer.SaveData(Stored());
    EXPECT_TRUE(writer.HasError());
    EXPECT_EQ(log.Texts(Engine::LogLevel::Warning).size(), 4u);

    // With the file gone the folder can be created, and the next save has to do that by itself.
    // The live record survived the failures: 65 is the fresh record's 60 plus the 5 added here.
    fs::remove(blocker);
    world.State().AddMoney(5);
    world.State().SaveState();
    GameSaver::WaitForPendingWrites();
    EXPECT_EQ(ParseRecord(ReadBytes(path)), world.State().UserState());
    EXPECT_EQ(world.State().UserState().Money, 65);

    writer.SaveData(Stored());  // the synchronous form: on disk when it returns
    // A successful write clears the error flag left by the failed ones, and the warning count
    // stays at 4.
    EXPECT_FALSE(writer.HasError());
    EXPECT_EQ(ParseRecord(ReadBytes(path)), Stored());
    EXPECT_EQ(log.Texts(Engine::LogLevel::Warning).size(), 4u);
}

TEST_F(SaveTest, ABrokenFileIsKeptWithTheThreeNewestCopies) {
    for (const char* stamp : {"20200101-000000", "20210101-000000", "20220101-000000"}) {
        WriteBytes(saves_ / ("save.json.broken-" + std::string(stamp)), stamp);
    }
    // Cut off in the middle, so it does not parse.
    WriteBytes(savePath_, "{\"Version\":\"1.3\",\"Money\":");
    SaveWorld world(assets_, data_);
    Engine::LogCapture log;
    ASSERT_TRUE(world.Initialize());
    // Three old copies and the new one make four, so the copy of 2020 has to go. The new name
    // depends on the clock, so that copy is known by its contents.
    const std::vector<std::string> copies = BrokenCopies();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0], "save.json.broken-20210101-000000");
    EXPECT_EQ(copies[1], "save.json.broken-20220101-000000");
    EXPECT_EQ(ReadBytes(saves_ / copies[2]), "{\"Version\":\"1.3\",\"Money\":");
}

// Five starts in quick succession can share one time stamp, so the number at the end of the name
// has to decide which copies are newest. Of 1 to 5, the copies 3, 4 and 5 stay.
TEST_F(SaveTest, BrokenFilesReplacedInOneSecondKeepTheThreeNewest) {
    for (int i = 1; i <= 5; ++i) {
        WriteBytes(savePath_, "{bad " + std::to_string(i));
        SaveWorld world(assets_, data_);
        ASSERT_TRUE(world.Initialize());
    }
    std::vector<std::string> kept;
    for (const std::string& copy : BrokenCopies()) {
        // The last two characters are the dash and the number, enough while the numbers have one
        // digit. Joined with the contents, they show that each number belongs to the right file.
        kept.push_back(copy.substr(copy.size() - 2) + " " + ReadBytes(saves_ / copy));
    }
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
    // The highest number present is 7, so the new copy gets 8 although its date is earlier than
    // 2099. It stays with 7 and 1; both names of the older form are dropped, and the notes file
    // doesn't count towards the three.
    const std::vector<std::string> copies = BrokenCopies();
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_TRUE(Matches(copies[0], "save.json.broken-99999999-999999Z-8")) << copies[0];
    EXPECT_EQ(ReadBytes(saves_ / copies[0]), "{\"Version\":\"1.3\",\"Money\":");
    EXPECT_EQ(copies[1], "save.json.broken-20991231-235959Z-1");
    EXPECT_EQ(copies[2], "save.json.broken-20991231-235959Z-7");
    EXPECT_EQ(copies[3], "save.json.broken-notes");
}

// Saves and deletes take effect in the order they were asked for, so the last request decides
// whether a file is left. It is tried both ways round.
TEST_F(SaveTest, DeletesAreOrderedWithSaves) {
    SaveWorld world(assets_, data_);
    ASSERT_TRUE(world.Initialize());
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
    // Removes the session file alone; the record must stay.
    world.Saver().ClearSessionsSave();
    GameSaver::WaitForPendingWrites();
    EXPECT_FALSE(fs::exists(session));
    EXPECT_TRUE(fs::exists(savePath_));
    world.RunUntil([] { return false; }, 3);  // let the delete flows report
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Warning).empty());
    EXPECT_FALSE(world.Saver().DefaultLocalStorage().HasError());
}

TEST_F(SaveTest, RecordsWithTypeNamesReadBack) {
    // Not initialized: it serves here to run the frames that the load task needs.
    SaveWorld world(assets_, data_);
    const fs::path path = data_ / "typed.json";
    // The setting makes the saver write type names: objects gain a $type entry and lists are
    // wrapped in an object under $values, which is why the path below has the extra steps.
    LocalStorageDataSaver typed(path, LocalStorageDataSaver::Settings{true});
    typed.SaveData(Stored());
    const nlohmann::json written = nlohmann::json::parse(ReadBytes(path));
    EXPECT_EQ(written["$type"], "Core::State::UserState");
    EXPECT_EQ(written["UpgradableDatas"]["$values"][0]["Parts"]["$values"][1], 1);

    Engine::Task<std::optional<UserState>> load = typed.LoadDataAsync<UserState>();
    ASSERT_TRUE(world.RunUntil([&] { return load.IsCompleted(); }));
    EXPECT_EQ(load.Result(), Stored());
    EXPECT_FALSE(typed.HasError());
}

TEST_F(SaveTest, ARecordWithoutVersionIsNeverWritten) {
    SaveWorld world(assets_, data_);
    ASSERT_TRUE(world.Initialize());
    // Clears away the record already on disk, so that a file found at the end could only come from
    // the save below.
    fs::remove(savePath_);
    UserState& live = world.State().UserState();
    // A refused save must not stamp the record either, so the time is kept for comparison.
    const std::optional<std::string> firstSave = live.SaveTime;
    live.Version.reset();
    world.State().SaveState();
    world.RunUntil([] { return false; }, 3);
    GameSaver::WaitForPendingWrites();
    EXPECT_FALSE(fs::exists(savePath_));
    EXPECT_EQ(live.SaveTime, firstSave);
}

// The helper is the save_kill_helper target, built beside this program (or named by
// HOTEL_SAVE_KILL_HELPER).
fs::path KillHelper() {
    if (const char* named = getenv("HOTEL_SAVE_KILL_HELPER")) {
        return named;
    }
    // The link leads to the running test program, so the helper is found whatever the working
    // directory is.
    return fs::read_symlink("/proc/self/exe").parent_path() / "save_kill_helper";
}

// Each round starts the helper on the same folders, waits for its ready byte, lets it run for a
// random moment and kills it. The file must then parse, and Money must not be lower than after the
// round before. Nothing is reset between rounds, so each start also has to cope with what the last
// kill left.
TEST_F(SaveTest, KilledAtAnyMomentTheFileHoldsARecordThatWasWritten) {
    const fs::path helper = KillHelper();
    if (!fs::exists(helper)) {
        GTEST_SKIP() << "the save_kill_helper program is not built (" << helper << ")";
    }
    // A new seed for each run varies the moments; the trace prints it when a check fails.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 12000);  // [us]

    const int kKills = 200;
    // Below any amount expected in a record, so a first record with Money 0 would count as
    // progress.
    int32_t lastMoney = -1;
    int progressed = 0;
    int midWrite = 0;  // kills that left a temporary: a write was in progress
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int ready[2];
        // Close-on-exec closes both pipe ends in the helper, while the copy that dup2 makes on its
        // standard output stays open.
        ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // If the helper can't be started, _exit ends the child at once, without running the test
        // program's exit handlers a second time.
        if (child == 0) {
            ::dup2(ready[1], STDOUT_FILENO);
            ::execl(helper.c_str(), helper.c_str(), assets_.c_str(), data_.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(ready[1]);
        // The parent has closed its write end, so a helper that dies early closes the pipe: poll
        // wakes, read returns 0 and started is false. Otherwise the wait ends after 20 seconds.
        pollfd wait{ready[0], POLLIN, 0};
        char byte = 0;
        const bool started = ::poll(&wait, 1, 20000) == 1 && ::read(ready[0], &byte, 1) == 1;
        if (started) {
            ::usleep(static_cast<useconds_t>(pause(random)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(ready[0]);
        // Checked after the kill, the wait and the close, so that a failed start leaves no process
        // or descriptor behind.
        ASSERT_TRUE(started) << "the helper did not come up";
        // A helper that ended by itself, as with exit code 127, would not have been interrupted,
        // so the round would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        UserState record;
        ASSERT_NO_THROW(record = ParseRecord(ReadBytes(savePath_)));
        ASSERT_TRUE(record.IsVersionEquals());
        ASSERT_GE(record.Money, lastMoney) << "progress went back: a fresh record was made";
        ASSERT_TRUE(BrokenCopies().empty()) << "the helper found an unusable file";
        progressed += record.Money > lastMoney ? 1 : 0;
        lastMoney = record.Money;
        // A leftover temporary is no failure, since the record itself is whole; the count shows
        // how often a kill hit a write.
        for (const std::string& name : Names(saves_)) {
            midWrite += name.starts_with("save.json.tmp-") ? 1 : 0;
        }
    }
    // Guards against a test that passes because nothing was saved: more than 100 of the 200 rounds
    // must have raised Money.
    EXPECT_GT(progressed, kKills / 2) << "most runs should have saved before the kill";
    std::printf("[ kill test ] %d kills, %d left a write in progress, final Money %d\n", kKills,
                midWrite, lastMoney);
}

}  // namespace
}  // namespace SaveTests
