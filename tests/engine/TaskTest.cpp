/*
 * These tests pin down when a suspended flow resumes: after a delay, a frame, a condition, another
 * task, a group of tasks or a worker job. A flow is started, an event such as SetResult or a clock
 * advance is supplied by hand, and the state is checked on both sides of a frame, because
 * completing something outside RunFrame resumes nobody until the next one. Most of it runs on the
 * fixture's scheduler; the shutdown and threadless tests build their own in an inner block, so
 * that leaving the block is what triggers the shutdown being checked.
 */
#include <gtest/gtest.h>

#include "tests/engine/TaskFixture.h"

namespace TaskTests {
namespace {

// --- Waits ------------------------------------------------------------------------------------

enum class StartedIn {
    RunFrame,         // by a flow resumed in RunFrame
    BetweenFrames,    // after a frame, no engine clock given: counts from the last RunFrame
    UpdateWithClock,  // in an update, after the engine clock advanced for the frame
};

// One row of the delay table. `name` also becomes the test's name suffix, so it must be unique and
// made of letters, digits or underscores.
struct DelayCase {
    const char* name;
    int milliseconds;
    StartedIn startedIn;
    int frames;  // RunFrames after the one of the starting frame, until the flow resumes
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DelayCase; without it a failure would show the row as raw bytes.
void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.name;
}

class DelayTest : public TaskTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTest, ResumesAtTheFirstFrameWhoseClockReachesTheTarget) {
    const DelayCase& c = GetParam();
    Trace trace;
    // Gives the scheduler one finished frame first, so that a delay started between frames has a
    // last RunFrame to count from.
    Step();
    switch (c.startedIn) {
        case StartedIn::RunFrame:
            // The posted callable runs inside the RunFrame of the next Step, which makes Linger
            // start in the middle of a frame.
            scheduler_.Post([&] { Linger(c.milliseconds, trace); });
            Step();
            break;
        case StartedIn::BetweenFrames:
            Linger(c.milliseconds, trace);
            break;
        case StartedIn::UpdateWithClock:
            scheduler_.SetClock([this] { return now_; });
            // The clock moves before RunFrame, as in an update. With the clock set, a 16 ms delay
            // counts from this new time and needs 2 more frames. Counted from the previous
            // RunFrame it would be due one frame too early.
            now_ += kStep;
            Linger(c.milliseconds, trace);
            scheduler_.RunFrame(now_);
            break;
    }
    // Whichever case ran, `now_` is at this point the time the delay counts from.
    const double start = now_;
    EXPECT_EQ(StepUntil([&] { return trace.resumed; }), c.frames);
    // The two bounds together say that the target was reached in this frame and not in the one
    // before. They cannot hold for zero or negative delays, which wait a frame although their
    // target has already passed.
    if (c.milliseconds > 0) {
        EXPECT_GE(now_, start + c.milliseconds / 1000.0);
        EXPECT_LT(now_ - kStep, start + c.milliseconds / 1000.0);
    }
}

// The frame counts depend on kStep. A 1000 ms delay takes 64 frames only if 64 steps reach one
// second and 63 do not, so a step must be at least 15.625 ms and under about 15.87 ms. That is
// just short of 16 ms, which is why the 16 ms rows need 2 frames.
INSTANTIATE_TEST_SUITE_P(
    Table, DelayTest,
    ::testing::Values(DelayCase{"ZeroIsNextFrame", 0, StartedIn::RunFrame, 1},
                      DelayCase{"NegativeIsNextFrame", -5, StartedIn::RunFrame, 1},
                      DelayCase{"SixteenMs", 16, StartedIn::RunFrame, 2},
                      DelayCase{"OneSecond", 1000, StartedIn::RunFrame, 64},
                      DelayCase{"ZeroBetweenFrames", 0, StartedIn::BetweenFrames, 1},
                      DelayCase{"SixteenMsBetweenFrames", 16, StartedIn::BetweenFrames, 2},
                      DelayCase{"OneSecondBetweenFrames", 1000, StartedIn::BetweenFrames, 64},
                      DelayCase{"SixteenMsFromAnUpdate", 16, StartedIn::UpdateWithClock, 2},
                      DelayCase{"OneSecondFromAnUpdate", 1000, StartedIn::UpdateWithClock, 64}),
    [](const auto& row) { return std::string(row.param.name); });

Task<void> StampFrames(int count, std::vector<double>& stamps) {
    for (int i = 0; i < count; ++i) {
        co_await Engine::NextFrame();
        stamps.push_back(TaskScheduler::Current()->Now());
    }
}

// Each pass of the loop calls NextFrame while RunFrame is resuming the flow. If that call were
// served in the same frame, the stamps would repeat one time instead of advancing by a step. The
// fourth Step adds nothing, as the flow has ended.
TEST_F(TaskTest, NextFrameCalledDuringRunFrameWaitsForTheFollowingOne) {
    std::vector<double> stamps;
    StampFrames(3, stamps);
    EXPECT_TRUE(stamps.empty());
    Step(4);
    EXPECT_EQ(stamps, (std::vector<double>{kStep, 2 * kStep, 3 * kStep}));
}

// A condition that already holds completes the task at the call, after a single test. Otherwise
// the count is one at the call plus one per frame: 1 + 3 = 4, then a fifth that succeeds, and none
// afterwards.
TEST_F(TaskTest, WaitUntilTestsOnceAtTheCallThenOncePerFrame) {
    Guest guest;
    bool flag = true;
    int calls = 0;
    Task<void> immediate = guest.PollUntil(flag, calls);
    EXPECT_TRUE(immediate.IsCompleted());
    EXPECT_EQ(calls, 1);

    flag = false;
    calls = 0;
    Task<void> waiting = guest.PollUntil(flag, calls);
    Step(3);
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(waiting.IsCompleted());
    flag = true;
    Step();
    EXPECT_EQ(waiting.Status(), TaskStatus::RanToCompletion);
    Step(2);
    EXPECT_EQ(calls, 5);
}

// --- Awaiting ---------------------------------------------------------------------------------

TEST(TaskWithoutScheduler, CompletedTasksNeedNoSchedulerButWaitsDo) {
    // The rest of the test means something only with no scheduler current, which is why it does
    // not use the fixture.
    ASSERT_EQ(TaskScheduler::Current(), nullptr);
    Task<int> sum = Identity(20);
    EXPECT_EQ(sum.Result(), 20);
    EXPECT_EQ(Task<int>::FromResult(3).Result(), 3);

    // The exception comes from the call to Delay itself, before there is any task to await.
    try {
        Engine::Delay(10);
        ADD_FAILURE() << "Delay without a scheduler did not throw";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("TaskScheduler"), std::string::npos) << e.what();
    }

    TaskCompletionSource<int> gate;
    std::string seen;
    // Awaiting an unfinished task needs a scheduler to resume on. That error is raised inside
    // Watch, which turns it into text in `seen`, so nothing is thrown here.
    Watch(gate.Task(), seen);
    EXPECT_NE(seen.find("no current TaskScheduler"), std::string::npos) << seen;
}

TEST_F(TaskTest, EveryAwaiterResumesInOrderAtTheNextRunFrame) {
    TaskCompletionSource<int> gate;
    std::string first, second;
    Task<void> a = Watch(gate.Task(), first);
    Task<void> b = Watch(gate.Task(), second);
    Step();
    gate.SetResult(7);
    EXPECT_TRUE(first.empty());  // completed outside RunFrame: nobody resumed yet
    Step();
    EXPECT_EQ(first, "completed");
    EXPECT_EQ(second, "completed");
    EXPECT_EQ(gate.Task().Result(), 7);

    // A task completes once. TrySetResult reports a late attempt by returning false, SetCanceled
    // by throwing, and the first value, 7, is kept either way.
    EXPECT_FALSE(gate.TrySetResult(8));
    EXPECT_THROW(gate.SetCanceled(), std::logic_error);
    EXPECT_EQ(gate.Task().Result(), 7);

    TaskCompletionSource<int> failing;
    EXPECT_THROW(failing.Task().Result(), std::logic_error);  // still running
    failing.SetException(std::make_exception_ptr(std::out_of_range("no such room")));
    EXPECT_EQ(failing.Task().Status(), TaskStatus::Faulted);
    // std::out_of_range derives from std::logic_error, the type thrown for a running task, so the
    // narrower type is needed to show that the stored exception came back.
    EXPECT_THROW(failing.Task().Result(), std::out_of_range);
}

// All levels of the chain must unwind in the frame that follows SetResult. The gate's 0 has become
// 10 at the top after one Step, instead of climbing one level per frame.
TEST_F(TaskTest, NestedChainResolvesWithinOneRunFrame) {
    TaskCompletionSource<int> gate;
    Task<int> top = Chain(10, gate);
    Step();
    gate.SetResult(0);
    EXPECT_FALSE(top.IsCompleted());
    Step();
    ASSERT_TRUE(top.IsCompleted());
    EXPECT_EQ(top.Result(), 10);
    EXPECT_EQ(scheduler_.FlowCount(), 0u);
}

// Identity has finished by the time it is awaited, so the loop runs through without suspending.
Task<long long> SumSynchronously(int count) {
    long long sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += co_await Identity(i);
    }
    co_return sum;
}

// If each await resumed its caller through a nested call, a million of them would exhaust the
// stack. The sum of 0 to 999,999 is 999,999 * 1,000,000 / 2 = 499,999,500,000, too large for a
// 32-bit int.
TEST_F(TaskTest, AMillionSynchronousAwaitsDoNotGrowTheStack) {
    Task<long long> sum = SumSynchronously(1'000'000);
    ASSERT_TRUE(sum.IsCompleted());
    EXPECT_EQ(sum.Result(), 499'999'500'000LL);
}

Task<std::unique_ptr<int>> MakeBox(TaskCompletionSource<int>& gate) {
    int value = co_await gate.Task();
    co_return std::make_unique<int>(value);
}

Task<int> OpenBox(TaskCompletionSource<int>& gate) {
    // A unique_ptr cannot be copied, so awaiting the temporary Task has to move the result out of
    // it.
    std::unique_ptr<int> box = co_await MakeBox(gate);
    co_return *box;
}

TEST_F(TaskTest, MoveOnlyResultsMoveOutOfATemporaryTask) {
    TaskCompletionSource<int> gate;
    Task<int> opened = OpenBox(gate);
    gate.SetResult(5);
    Step();
    EXPECT_EQ(opened.Result(), 5);
}

// --- WhenAll ----------------------------------------------------------------------------------

TEST_F(TaskTest, WhenAllGivesValuesInListOrder) {
    std::vector<TaskCompletionSource<int>> sources(3);
    std::vector<Task<int>> tasks;
    for (auto& source : sources) {
        tasks.push_back(source.Task());
    }
    Task<std::vector<int>> all = Engine::WhenAll(tasks);
    // The sources complete last to first, so values stored in order of completion would come out
    // as 30, 20, 10.
    sources[2].SetResult(30);
    sources[1].SetResult(20);
    Step();
    EXPECT_FALSE(all.IsCompleted());
    sources[0].SetResult(10);
    Step();
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(all.Result(), (std::vector<int>{10, 20, 30}));
}

// `third` fails first in time, but `second` comes earlier in the list and is the one rethrown.
// `seen` stays empty until `slow` has completed too, since a fault does not end the wait early.
TEST_F(TaskTest, WhenAllRethrowsTheFirstFaultInListOrderAfterAllCompleted) {
    TaskCompletionSource<void> slow, second, third;
    std::string seen;
    Task<void> watcher = Watch(Engine::WhenAll({slow.Task(), second.Task(), third.Task()}), seen);
    third.SetException(std::make_exception_ptr(std::runtime_error("third")));
    Step();
    second.SetException(std::make_exception_ptr(std::runtime_error("second")));
    Step();
    EXPECT_TRUE(seen.empty());
    slow.SetResult();
    Step();
    EXPECT_EQ(seen, "fault: second");
}

// --- Worker threads ---------------------------------------------------------------------------

Task<void> RoundTrip(std::thread::id& workerThread, std::thread::id& resumedOn, int& value,
                     std::string& fault) {
    // The job's return value becomes the value of the co_await. Both ids are recorded so that the
    // test can tell where the job ran and where the flow went on.
    value = co_await Engine::RunOnWorker([&workerThread] {
        workerThread = std::this_thread::get_id();
        return 42;
    });
    resumedOn = std::this_thread::get_id();
    try {
        // An exception thrown by the job is carried back and rethrown at the co_await, where the
        // flow can catch it as usual.
        co_await Engine::RunOnWorker([] { throw std::runtime_error("disk full"); });
    } catch (const std::exception& e) {
        fault = e.what();
    }
}

TEST_F(TaskTest, WorkerResultsComeBackOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id workerThread, resumedOn, postedOn;
    int value = 0;
    std::string fault;
    Task<void> trip = RoundTrip(workerThread, resumedOn, value, fault);
    // Posts from within a job, so Post is called off the main thread while its callable must still
    // run on it.
    Engine::RunOnWorker(
        [&postedOn] { Engine::Post([&postedOn] { postedOn = std::this_thread::get_id(); }); });
    // The two outcomes are independent: the trip may finish before the posted callable is
    // delivered, so both are waited for. A default thread id stands for no thread and marks a
    // callable that has not run.
    StepUntilWithSleep([&] { return trip.IsCompleted() && postedOn != std::thread::id(); });
    ASSERT_EQ(trip.Status(), TaskStatus::RanToCompletion);
    EXPECT_EQ(value, 42);
    EXPECT_NE(workerThread, mainThread);
    EXPECT_EQ(resumedOn, mainThread);
    EXPECT_EQ(fault, "disk full");
    EXPECT_EQ(postedOn, mainThread);
}

Task<void> ParkOn(TaskCompletionSource<void>& gate, Trace& trace) {
    Probe probe{&trace.localDestroyed};
    co_await gate.Task();
    trace.resumed = true;
}

TEST(TaskSchedulerShutdown, FinishesQueuedWorkAndDestroysSuspendedFrames) {
    // The counter, the trace, the gate and `parked` are declared outside the block because they
    // are used during or after the scheduler's destruction. The counter is atomic because a worker
    // thread increments it.
    std::atomic<int> finished = 0;
    Trace trace;
    TaskCompletionSource<void> never;
    Task<void> parked;
    {
        // With a single worker the four 5 ms jobs run one after another, so some are still queued
        // when the block ends and the destructor has to wait for them. The scope is declared
        // second and so is destroyed before the scheduler.
        TaskScheduler scheduler(1);
        TaskScheduler::Scope scope(scheduler);
        for (int i = 0; i < 4; ++i) {
            Engine::RunOnWorker([&finished] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ++finished;
            });
        }
        parked = ParkOn(never, trace);
    }
    EXPECT_EQ(finished, 4);
    EXPECT_TRUE(trace.localDestroyed);
    EXPECT_FALSE(trace.resumed);
    // The gate was not completed, so shutdown itself settles the task, and its status can be read
    // after the scheduler is gone.
    EXPECT_EQ(parked.Status(), TaskStatus::Canceled);
}

// Without threads (the browser build) a job waits for the next RunFrame, runs there on the main
// thread before results and posted callables are delivered, and its awaiter resumes in that
// same RunFrame; what is still queued at shutdown runs then.
TEST(ThreadlessWorkers, JobsRunInTheNextRunFrameOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id workerThread, resumedOn, postedOn;
    int value = 0;
    std::string fault;
    int leftAtShutdown = 0;
    Task<void> trip;
    {
        TaskScheduler scheduler(0);
        TaskScheduler::Scope scope(scheduler);
        EXPECT_FALSE(scheduler.HasWorkerThreads());
        trip = RoundTrip(workerThread, resumedOn, value, fault);
        Engine::RunOnWorker(
            [&postedOn] { Engine::Post([&postedOn] { postedOn = std::this_thread::get_id(); }); });
        EXPECT_EQ(workerThread, std::thread::id());  // nothing runs at the call
        scheduler.RunFrame(0.1);
        EXPECT_EQ(value, 42);
        EXPECT_EQ(workerThread, mainThread);
        EXPECT_EQ(resumedOn, mainThread);
        EXPECT_EQ(postedOn, mainThread);  // posted by the job, delivered after it
        // RoundTrip queues its second job while the first RunFrame is resuming it, so that job
        // waits for this frame.
        scheduler.RunFrame(0.2);
        EXPECT_EQ(trip.Status(), TaskStatus::RanToCompletion);
        EXPECT_EQ(fault, "disk full");
        // No RunFrame follows, so this job can only run while the scheduler is being destroyed,
        // and the counter must outlive the block.
        Engine::RunOnWorker([&leftAtShutdown] { ++leftAtShutdown; });
    }
    EXPECT_EQ(leftAtShutdown, 1);
}

}  // namespace
}  // namespace TaskTests
