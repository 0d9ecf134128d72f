/*
 * Exercises coroutine tasks by driving a scheduler by hand: a test starts flows, advances a fake
 * clock one frame at a time and checks what the flows wrote. Flows begin running inside the call
 * that creates them and report through references to the test's locals, so those locals must
 * outlive the flow's last write. Completion sources act as gates that a test opens at a chosen
 * moment, while probes reveal whether a suspended frame was destroyed or resumed. Fixture tests
 * share one scheduler, clock and log capture, and an error left in the log at the end fails the
 * test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Object/Object.h"
#include "engine/Services/Log.h"
#include "engine/Tasks/Tasks.h"

namespace {

using Engine::CancellationToken;
using Engine::CancellationTokenSource;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Task;
using Engine::TaskCanceledError;
using Engine::TaskCompletionSource;
using Engine::TaskScheduler;
using Engine::TaskStatus;

// The exception's own text follows this prefix directly, hence the trailing space.
constexpr const char* kUnobserved = "Unobserved exception in async task: ";

// Sets a flag when destroyed: a local of a flow shows whether its frame was destroyed.
struct Probe {
    // Points outside the frame, because the flag is read after the frame holding the probe is
    // gone.
    bool* destroyed;
    ~Probe() { *destroyed = true; }
};

// What a flow's frame went through.
struct Trace {
    // Read the two flags together: both false means still waiting, both true means it ran past its
    // wait and ended, and destroyed without resumed means the frame was torn down while suspended.
    bool localDestroyed = false;
    bool resumed = false;
};

Task<void> Linger(int milliseconds, Trace& trace) {
    // Built before the wait, so tearing the frame down at the suspension point still runs its
    // destructor.
    Probe probe{&trace.localDestroyed};
    co_await Engine::Delay(milliseconds);
    trace.resumed = true;
}

// A scene object stand-in that owns flows.
class Guest : public Engine::Object {
public:
    // As a member coroutine it is counted under this object's Life(), unlike the free function
    // Linger, which needs an ambient owner for that.
    Task<void> Wander(int milliseconds, Trace& trace) {
        Probe probe{&trace.localDestroyed};
        co_await Engine::Delay(milliseconds);
        trace.resumed = true;
    }

    // Starts a free flow (owned through the ambient owner) and forgets it.
    Task<void> Lead(Trace& own, Trace& follower) {
        Probe probe{&own.localDestroyed};
        // The returned task is dropped on purpose; the flow goes on without a handle and must
        // still end together with this object.
        Linger(1000, follower);
        co_await Engine::Delay(1000);
        own.resumed = true;
    }

    Task<int> Work(TaskCompletionSource<int>& gate, int& result) {
        int value = co_await gate.Task();
        // Stored outside the frame before returning, so a test can see the work finished even when
        // the awaiting flow is gone. A gate value of 21 gives 42.
        result = value * 2;
        co_return result;
    }

    Task<void> AwaitOther(Guest& other, TaskCompletionSource<int>& gate, int& otherResult,
                          Trace& trace) {
        Probe probe{&trace.localDestroyed};
        // The child starts here and belongs to `other`, not to this object. Only its task handle
        // lives in this frame, so destroying the frame drops the handle and leaves the child
        // running.
        auto work = other.Work(gate, otherResult);
        co_await std::move(work);
        trace.resumed = true;
    }

    // The owner is destroyed while this flow runs; the flow must not get past its next wait.
    Task<void> OutliveSelf(TaskScheduler& scheduler, Trace& trace) {
        Probe probe{&trace.localDestroyed};
        scheduler.OnOwnerDestroyed(*Life());
        // A completed task would normally let the flow run straight on. Here the await is the
        // point at which the scheduler can end a flow whose owner was destroyed under it.
        co_await Task<void>::CompletedTask();
        trace.resumed = true;
    }

    Task<void> PollUntil(bool& flag, int& calls) {
        co_await Engine::WaitUntil([&flag, &calls] {
            // Counts evaluations, which lets tests prove both how often the condition is tested
            // and that testing stops.
            ++calls;
            return flag;
        });
    }
};

// Turns the outcome of `task` into text, for asserting what an awaiter saw.
template <class T>
Task<void> Watch(Task<T> task, std::string& seen) {
    try {
        co_await task;
        // Reached only if the await did not throw; the value itself is discarded.
        seen = "completed";
    } catch (const TaskCanceledError&) {
        // This handler precedes the general one so that a cancellation cannot be reported as a
        // fault.
        seen = "canceled";
    } catch (const std::exception& e) {
        seen = std::string("fault: ") + e.what();
    }
}

// The message is a by-value parameter, so the frame owns it. A reference to the caller's temporary
// would dangle once the flow suspends.
Task<void> Throw(std::string message) {
    co_await Engine::NextFrame();
    throw std::runtime_error(message);
}

// Faults before its first suspension, while its caller is still in the call.
Task<void> ThrowNow(std::string message) {
    // Awaiting makes this a coroutine without suspending it, so the exception is stored in the
    // returned task instead of escaping from the call.
    co_await Task<void>::CompletedTask();
    throw std::runtime_error(message);
}

// Finishes within the call, so neither reading nor awaiting it needs a scheduler.
Task<int> Identity(int value) {
    co_return value;
}

// Builds depth + 1 nested flows, with the innermost waiting on the gate. Each outer level adds one
// on the way back: depth 10 and a gate value of 0 give 10.
Task<int> Chain(int depth, TaskCompletionSource<int>& gate) {
    if (depth == 0) {
        int value = co_await gate.Task();
        co_return value;
    }
    int below = co_await Chain(depth - 1, gate);
    co_return below + 1;
}

// The fake engine clock steps by 1/64 s (15.625 ms): its sums are exact in binary.
class TaskTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 64.0;

    // Tests that provoke an error must check it and then clear the log, or this check fails them.
    void TearDown() override { EXPECT_EQ(log_.Texts(LogLevel::Error), std::vector<std::string>{}); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the frame runs, so the first frame happens at kStep rather
            // than at 0.
            now_ += kStep;
            scheduler_.RunFrame(now_);
        }
    }

    // RunFrames until `done` (at most `limit`); the number of frames run.
    template <class Done>
    int StepUntil(Done done, int limit = 1000) {
        int frames = 0;
        // Tested before each frame, so a condition that already holds gives 0. A result equal to
        // `limit` can also mean that the condition was not met.
        while (!done() && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }

    // For work on other threads: real time passes between frames.
    template <class Done>
    void StepUntilWithSleep(Done done) {
        // Gives up after 5000 rounds without reporting a failure, so the caller has to assert the
        // outcome afterwards.
        for (int i = 0; i < 5000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step();
        }
    }

    // Member order matters: destruction runs in reverse, so the scope ends before the scheduler it
    // refers to, and the log capture outlasts both.
    LogCapture log_;
    TaskScheduler scheduler_;
    TaskScheduler::Scope scope_{scheduler_};
    double now_ = 0.0;
};

// --- Waits ------------------------------------------------------------------------------------

enum class StartedIn {
    RunFrame,         // by a flow resumed in RunFrame
    BetweenFrames,    // after a frame, no engine clock given: counts from the last RunFrame
    UpdateWithClock,  // in an update, after the engine clock advanced for the frame
};

struct DelayCase {
    const char* name;
    int milliseconds;
    StartedIn startedIn;
    int frames;  // RunFrames after the one of the starting frame, until the flow resumes
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages.
void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.name;
}

class DelayTest : public TaskTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTest, ResumesAtTheFirstFrameWhoseClockReachesTheTarget) {
    const DelayCase& c = GetParam();
    Trace trace;
    // Gives the scheduler a last frame time for the BetweenFrames cases to count from.
    Step();
    switch (c.startedIn) {
        case StartedIn::RunFrame:
            // Posting makes the delay start inside the next RunFrame instead of in the test body.
            scheduler_.Post([&] { Linger(c.milliseconds, trace); });
            Step();
            break;
        case StartedIn::BetweenFrames:
            Linger(c.milliseconds, trace);
            break;
        case StartedIn::UpdateWithClock:
            // With the clock set, the delay counts from the advanced time. Counted from the last
            // RunFrame instead, it would start one step earlier and the flow would resume one
            // frame too soon.
            scheduler_.SetClock([this] { return now_; });
            now_ += kStep;
            Linger(c.milliseconds, trace);
            // Completes the frame in which the delay started, at the same clock value; the table
            // does not count this one.
            scheduler_.RunFrame(now_);
            break;
    }
    // In all three cases this is the time the delay counts from, because it is taken after the
    // starting frame.
    const double start = now_;
    EXPECT_EQ(StepUntil([&] { return trace.resumed; }), c.frames);
    // Together the bounds say that this frame reached the target and the one before did not. Zero
    // and negative delays wait one frame whatever the clock says; for 0 the second bound would
    // compare start with itself and fail.
    if (c.milliseconds > 0) {
        EXPECT_GE(now_, start + c.milliseconds / 1000.0);
        EXPECT_LT(now_ - kStep, start + c.milliseconds / 1000.0);
    }
}

// Frame counts follow from the 15.625 ms step: 16 ms is not reached after one frame but is after
// two (31.25 ms), and 1000 / 15.625 is exactly 64.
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
        // Records the time of the frame that resumed the flow, which exposes two resumptions in
        // the same frame.
        stamps.push_back(TaskScheduler::Current()->Now());
    }
}

TEST_F(TaskTest, NextFrameCalledDuringRunFrameWaitsForTheFollowingOne) {
    std::vector<double> stamps;
    StampFrames(3, stamps);
    EXPECT_TRUE(stamps.empty());
    // One frame more than needed, to show that the loop ends at three stamps. If a wait begun
    // during a frame were served by that same frame, kStep would repeat.
    Step(4);
    EXPECT_EQ(stamps, (std::vector<double>{kStep, 2 * kStep, 3 * kStep}));
}

TEST_F(TaskTest, WaitUntilTestsOnceAtTheCallThenOncePerFrame) {
    Guest guest;
    bool flag = true;
    int calls = 0;
    Task<void> immediate = guest.PollUntil(flag, calls);
    // The condition already holds at the call, so the flow ends without suspending and no frame is
    // needed.
    EXPECT_TRUE(immediate.IsCompleted());
    EXPECT_EQ(calls, 1);

    flag = false;
    calls = 0;
    Task<void> waiting = guest.PollUntil(flag, calls);
    Step(3);
    // One test at the call plus one in each of three frames.
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(waiting.IsCompleted());
    flag = true;
    Step();
    EXPECT_EQ(waiting.Status(), TaskStatus::RanToCompletion);
    Step(2);
    // The fifth test saw the flag set; the two later frames add none.
    EXPECT_EQ(calls, 5);
}

// --- Awaiting ---------------------------------------------------------------------------------

TEST(TaskWithoutScheduler, CompletedTasksNeedNoSchedulerButWaitsDo) {
    // Guards the premise: a scheduler still current from elsewhere would make the checks below
    // meaningless.
    ASSERT_EQ(TaskScheduler::Current(), nullptr);
    Task<int> sum = Identity(20);
    EXPECT_EQ(sum.Result(), 20);
    EXPECT_EQ(Task<int>::FromResult(3).Result(), 3);

    try {
        // The exception comes out of the call itself, not through a task.
        Engine::Delay(10);
        ADD_FAILURE() << "Delay without a scheduler did not throw";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("TaskScheduler"), std::string::npos) << e.what();
    }

    TaskCompletionSource<int> gate;
    std::string seen;
    // The gate is still open, so this await would have to suspend. The error surfaces inside
    // Watch, which has already stored it when the call returns.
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

    // The first outcome stands: the Try form refuses with false, the plain form throws, and the
    // value remains 7.
    EXPECT_FALSE(gate.TrySetResult(8));
    EXPECT_THROW(gate.SetCanceled(), std::logic_error);
    EXPECT_EQ(gate.Task().Result(), 7);

    TaskCompletionSource<int> failing;
    EXPECT_THROW(failing.Task().Result(), std::logic_error);  // still running
    failing.SetException(std::make_exception_ptr(std::out_of_range("no such room")));
    EXPECT_EQ(failing.Task().Status(), TaskStatus::Faulted);
    // out_of_range derives from logic_error, so naming the derived type proves that the stored
    // exception came back and not the still-running error from above.
    EXPECT_THROW(failing.Task().Result(), std::out_of_range);
}

TEST_F(TaskTest, NestedChainResolvesWithinOneRunFrame) {
    TaskCompletionSource<int> gate;
    Task<int> top = Chain(10, gate);
    Step();
    // One frame must carry the result through all eleven flows; resuming one level per frame would
    // leave `top` unfinished.
    gate.SetResult(0);
    EXPECT_FALSE(top.IsCompleted());
    Step();
    ASSERT_TRUE(top.IsCompleted());
    EXPECT_EQ(top.Result(), 10);
    EXPECT_EQ(scheduler_.FlowCount(), 0u);
}

Task<long long> SumSynchronously(int count) {
    long long sum = 0;
    for (int i = 0; i < count; ++i) {
        // Each awaited task is complete already, so the loop goes on without suspending. Any stack
        // used per await would add up over a million rounds.
        sum += co_await Identity(i);
    }
    co_return sum;
}

TEST_F(TaskTest, AMillionSynchronousAwaitsDoNotGrowTheStack) {
    Task<long long> sum = SumSynchronously(1'000'000);
    ASSERT_TRUE(sum.IsCompleted());
    // 0 + 1 + ... + 999,999 = 999,999 * 1,000,000 / 2, which exceeds 32 bits.
    EXPECT_EQ(sum.Result(), 499'999'500'000LL);
}

Task<std::unique_ptr<int>> MakeBox(TaskCompletionSource<int>& gate) {
    int value = co_await gate.Task();
    co_return std::make_unique<int>(value);
}

Task<int> OpenBox(TaskCompletionSource<int>& gate) {
    // unique_ptr cannot be copied, so this compiles only because awaiting a temporary task moves
    // its result out.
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
    // Completed in the reverse of list order, so results gathered by completion time would come
    // out as 30, 20, 10.
    sources[2].SetResult(30);
    sources[1].SetResult(20);
    Step();
    EXPECT_FALSE(all.IsCompleted());
    sources[0].SetResult(10);
    Step();
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(all.Result(), (std::vector<int>{10, 20, 30}));
}

TEST_F(TaskTest, WhenAllRethrowsTheFirstFaultInListOrderAfterAllCompleted) {
    TaskCompletionSource<void> slow, second, third;
    std::string seen;
    Task<void> watcher = Watch(Engine::WhenAll({slow.Task(), second.Task(), third.Task()}), seen);
    // The last in the list fails first in time, which separates list order from time order. `slow`
    // keeps the combined task pending, so nothing is reported yet. TearDown also requires that the
    // fault not rethrown leaves no log entry.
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
    value = co_await Engine::RunOnWorker([&workerThread] {
        workerThread = std::this_thread::get_id();
        return 42;
    });
    resumedOn = std::this_thread::get_id();
    try {
        // An exception thrown on the worker is carried back and rethrown at this await.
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
    Engine::RunOnWorker(
        [&postedOn] { Engine::Post([&postedOn] { postedOn = std::this_thread::get_id(); }); });
    // A default thread id matches no running thread, so it serves as "not posted yet". postedOn is
    // written by the posted callback, which runs in a frame on this same thread.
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
    std::atomic<int> finished = 0;
    Trace trace;
    TaskCompletionSource<void> never;
    // Declared outside the block so that its status can be read once the scheduler is gone.
    Task<void> parked;
    {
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
    // Leaving the block has to wait for the jobs: each sleeps, and the test itself never awaits
    // them or runs a frame.
    EXPECT_EQ(finished, 4);
    EXPECT_TRUE(trace.localDestroyed);
    EXPECT_FALSE(trace.resumed);
    EXPECT_EQ(parked.Status(), TaskStatus::Canceled);
}

// --- Cancellation -----------------------------------------------------------------------------

Task<void> GuardedDelay(int milliseconds, CancellationToken token, std::string& seen) {
    try {
        co_await Engine::Delay(milliseconds, token);
        seen = "elapsed";
    } catch (const TaskCanceledError&) {
        seen = "canceled";
    }
}

TEST_F(TaskTest, CanceledTokenEndsADelayAtTheNextRunFrame) {
    CancellationTokenSource source;
    std::string seen;
    Task<void> flow = GuardedDelay(1000, source.Token(), seen);
    Step(2);
    source.Cancel();
    // Cancelling between frames resumes nobody at once; the waiting flow learns of it in the next
    // frame.
    EXPECT_TRUE(seen.empty());
    Step();
    EXPECT_EQ(seen, "canceled");

    std::string late;
    GuardedDelay(1000, source.Token(), late);  // already canceled: no suspension
    EXPECT_EQ(late, "canceled");
}

TEST_F(TaskTest, CanceledTokenEndsAWaitUntilAndStopsTesting) {
    CancellationTokenSource source;
    int calls = 0;
    std::string seen;
    Task<void> flow = Watch(Engine::WaitUntil(
                                [&calls] {
                                    ++calls;
                                    return false;
                                },
                                source.Token()),
                            seen);
    Step();
    source.Cancel();
    Step(3);
    EXPECT_EQ(seen, "canceled");
    // One test at the call and one in the first frame; the three frames after cancellation add
    // none.
    EXPECT_EQ(calls, 2);
}

TEST(CancellationTokenTest, RegistrationsRunInOrderUntilUnregistered) {
    CancellationTokenSource source;
    std::vector<int> calls;
    auto first = source.Token().Register([&] { calls.push_back(1); });
    auto dropped = source.Token().Register([&] { calls.push_back(2); });
    auto third = source.Token().Register([&] { calls.push_back(3); });
    dropped.Unregister();
    EXPECT_FALSE(CancellationToken().CanBeCanceled());
    EXPECT_NO_THROW(source.Token().ThrowIfCancellationRequested());
    source.Cancel();
    // A second cancel must not run the callbacks again, which the list of exactly 1 and 3
    // confirms.
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    // Registering on an already canceled source runs the callback during the call.
    auto late = source.Token().Register([&] { calls.push_back(4); });
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4}));
    EXPECT_THROW(source.Token().ThrowIfCancellationRequested(), TaskCanceledError);
}

// --- Faults -----------------------------------------------------------------------------------

TEST_F(TaskTest, FaultNobodyAwaitsIsLoggedOnce) {
    Throw("dropped at once");
    ThrowNow("synchronous");
    Task<void> kept = Throw("kept, never read");
    Task<void> read = Throw("read");
    Step(3);
    // "synchronous" comes first although it was started second, because it failed during its call
    // while the other waited for a frame. The two faults whose tasks are still held are not logged
    // yet.
    EXPECT_EQ(log_.Texts(LogLevel::Error),
              (std::vector<std::string>{std::string(kUnobserved) + "synchronous",
                                        std::string(kUnobserved) + "dropped at once"}));
    // Looking at the exception counts as observing it, so dropping `read` adds no entry, while
    // dropping the unread `kept` adds the third.
    EXPECT_TRUE(read.Exception() != nullptr);
    read = {};
    kept = {};
    EXPECT_EQ(log_.Texts(LogLevel::Error).back(), std::string(kUnobserved) + "kept, never read");
    EXPECT_EQ(log_.Texts(LogLevel::Error).size(), 3u);
    log_.Clear();
}

Task<void> CancelSelf() {
    co_await Engine::NextFrame();
    // A cancellation escaping a flow makes its task Canceled rather than Faulted.
    throw TaskCanceledError();
}

TEST_F(TaskTest, AwaitedFaultIsRethrownAndCancellationIsNotAnError) {
    std::string seen;
    Task<void> watcher = Watch(Throw("boom"), seen);
    Task<void> canceled = CancelSelf();
    Step(2);
    EXPECT_EQ(seen, "fault: boom");
    EXPECT_EQ(canceled.Status(), TaskStatus::Canceled);
    EXPECT_THROW(canceled.Result(), TaskCanceledError);
}

// --- Owners -----------------------------------------------------------------------------------

TEST_F(TaskTest, DestroyedOwnerDestroysTheFrameAndCancelsAwaiters) {
    auto guest = std::make_unique<Guest>();
    Trace trace;
    Task<void> wander = guest->Wander(1000, trace);
    std::string seen;
    // The watcher gets its own handle to the same task and is not owned by the guest, so it
    // survives to report the cancellation.
    Task<void> watcher = Watch(wander, seen);
    bool flag = false;
    int calls = 0;
    guest->PollUntil(flag, calls);
    Step(2);
    // Wander and PollUntil count; the watcher does not. The condition ran once at the call and
    // once in each of two frames, giving 3.
    EXPECT_EQ(scheduler_.FlowCount(*guest->Life()), 2u);
    EXPECT_EQ(calls, 3);

    scheduler_.OnOwnerDestroyed(*guest->Life());
    EXPECT_TRUE(trace.localDestroyed);
    EXPECT_EQ(wander.Status(), TaskStatus::Canceled);
    Step();  // the object still exists: its flows' conditions must not be called
    EXPECT_EQ(calls, 3);
    guest.reset();
    // 80 frames are 1.25 s, well past the one-second delay, so a flow that was still alive would
    // have resumed by now.
    Step(80);
    EXPECT_FALSE(trace.resumed);
    EXPECT_EQ(seen, "canceled");
    EXPECT_EQ(scheduler_.FlowCount(), 0u);
}

TEST_F(TaskTest, FlowsOwnedThroughTheAmbientOwnerEndWithIt) {
    auto guest = std::make_unique<Guest>();
    Trace lead, follower, started, unowned;
    guest->Lead(lead, follower);
    // Makes the guest the owner of a free flow that would otherwise be unowned, as the next one
    // is.
    Engine::StartOwned(*guest, [&] { return Linger(1000, started); });
    Linger(1000, unowned);
    // The lead, the follower started inside it and the explicitly owned flow.
    EXPECT_EQ(scheduler_.FlowCount(*guest->Life()), 3u);
    Step();
    scheduler_.OnOwnerDestroyed(*guest->Life());
    guest.reset();
    EXPECT_TRUE(lead.localDestroyed);
    EXPECT_TRUE(follower.localDestroyed);
    EXPECT_TRUE(started.localDestroyed);
    EXPECT_FALSE(unowned.localDestroyed);
    Step(70);
    EXPECT_FALSE(lead.resumed || follower.resumed || started.resumed);
    EXPECT_TRUE(unowned.resumed);
}

TEST_F(TaskTest, OwnerDestroyedWhileAwaitingAnotherOwnersFlow) {
    auto waiter = std::make_unique<Guest>();
    Guest worker;
    TaskCompletionSource<int> gate;
    int workResult = 0;
    Trace trace;
    waiter->AwaitOther(worker, gate, workResult, trace);
    Step();
    scheduler_.OnOwnerDestroyed(*waiter->Life());
    waiter.reset();
    EXPECT_TRUE(trace.localDestroyed);
    // The child of the destroyed waiter is still registered with its own owner and goes on waiting
    // at the gate.
    EXPECT_EQ(scheduler_.FlowCount(*worker.Life()), 1u);

    gate.SetResult(21);
    Step();
    EXPECT_EQ(workResult, 42);
    EXPECT_FALSE(trace.resumed);
    EXPECT_EQ(scheduler_.FlowCount(), 0u);
}

TEST_F(TaskTest, FaultOfAChildWhoseAwaiterWasDestroyedIsLogged) {
    auto waiter = std::make_unique<Guest>();
    Guest worker;
    TaskCompletionSource<int> gate;
    int workResult = 0;
    Trace trace;
    waiter->AwaitOther(worker, gate, workResult, trace);
    scheduler_.OnOwnerDestroyed(*waiter->Life());
    waiter.reset();
    // The frame holding the child's task is gone, so nobody can observe this fault and it has to
    // reach the log.
    gate.SetException(std::make_exception_ptr(std::runtime_error("no room")));
    Step();
    EXPECT_EQ(log_.Texts(LogLevel::Error),
              std::vector<std::string>{std::string(kUnobserved) + "no room"});
    log_.Clear();
}

TEST_F(TaskTest, OwnerDestroyedWhileItsFlowRunsEndsItAtItsNextWait) {
    Guest guest;
    Trace trace;
    Task<void> flow = guest.OutliveSelf(scheduler_, trace);
    // No frame has run: the flow was ended and its frame destroyed before the call returned.
    EXPECT_TRUE(trace.localDestroyed);
    EXPECT_FALSE(trace.resumed);
    EXPECT_EQ(flow.Status(), TaskStatus::Canceled);
    EXPECT_EQ(scheduler_.FlowCount(), 0u);
}

TEST_F(TaskTest, OwnerFreedWithoutNoticeIsCheckedBeforeResuming) {
    auto guest = std::make_unique<Guest>();
    Trace trace;
    bool flag = false;
    int calls = 0;
    Task<void> wander = guest->Wander(16, trace);
    Task<void> poll = guest->PollUntil(flag, calls);
    // The scheduler is not told, so it has to notice the dead owner before touching either flow.
    // Wander falls due in the second frame, and PollUntil would be tested in the first.
    guest.reset();
    Step(3);
    EXPECT_FALSE(trace.resumed);
    EXPECT_TRUE(trace.localDestroyed);
    EXPECT_EQ(wander.Status(), TaskStatus::Canceled);
    EXPECT_EQ(poll.Status(), TaskStatus::Canceled);
    EXPECT_EQ(calls, 1);  // the condition of a dead owner is not called again
    EXPECT_EQ(scheduler_.FlowCount(), 0u);
}

TEST_F(TaskTest, FinishedFlowsLeaveTheOwnerIndex) {
    Guest guest;
    TaskCompletionSource<int> gate;
    int result = 0;
    Trace trace;
    Task<int> work = guest.Work(gate, result);
    Task<void> wander = guest.Wander(16, trace);
    EXPECT_EQ(scheduler_.FlowCount(*guest.Life()), 2u);
    Step(3);
    // Wander has ended after its two frames, and only Work, still waiting at the gate, remains.
    EXPECT_EQ(scheduler_.FlowCount(*guest.Life()), 1u);
    gate.SetResult(1);
    Step();
    EXPECT_EQ(scheduler_.FlowCount(*guest.Life()), 0u);
    EXPECT_EQ(work.Result(), 2);
}

}  // namespace
