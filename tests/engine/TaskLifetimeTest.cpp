/*
 * Flows are started on the fixture's scheduler and then cut short by a token, an exception or the
 * loss of their owner, and the state left behind in tasks, awaiters and frame locals is checked.
 * In the fixture tests frames advance through Step, so a check before a Step shows what happened
 * at the call itself, and a check after it shows what needed a frame. Outcomes are written to
 * strings, counters and Trace objects that live in the test body, outside the guest, so they can
 * still be read once the guest and its flows are gone.
 */
#include <gtest/gtest.h>

#include "tests/engine/TaskFixture.h"

namespace TaskTests {
namespace {

// --- Cancellation -----------------------------------------------------------------------------

Task<void> GuardedDelay(int milliseconds, CancellationToken token, std::string& seen) {
    // Only TaskCanceledError is caught, so any other exception would leave the flow as a fault and
    // `seen` would stay empty. `seen` is a reference held across the suspension, so the caller's
    // string must outlive the flow.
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
    // Cancel does not resume the waiting flow by itself; the catch block runs in the following
    // Step.
    EXPECT_TRUE(seen.empty());
    Step();
    EXPECT_EQ(seen, "canceled");

    std::string late;
    GuardedDelay(1000, source.Token(), late);  // already canceled: no suspension
    EXPECT_EQ(late, "canceled");
}

// The condition is called once by WaitUntil itself and once in the first Step, which makes 2.
// After Cancel, three more frames leave the count at 2, so the token is looked at before the
// condition.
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
    EXPECT_EQ(calls, 2);
}

TEST(CancellationTokenTest, RegistrationsRunInOrderUntilUnregistered) {
    CancellationTokenSource source;
    std::vector<int> calls;
    auto first = source.Token().Register([&] { calls.push_back(1); });
    auto dropped = source.Token().Register([&] { calls.push_back(2); });
    auto third = source.Token().Register([&] { calls.push_back(3); });
    dropped.Unregister();
    // A default-constructed token has no source behind it and therefore cannot be canceled.
    EXPECT_FALSE(CancellationToken().CanBeCanceled());
    EXPECT_NO_THROW(source.Token().ThrowIfCancellationRequested());
    source.Cancel();
    // The second Cancel must change nothing: the callbacks have run once and are not run again.
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    // Registering on a token that is already canceled runs the callback during Register, so 4 is
    // appended without another Cancel.
    auto late = source.Token().Register([&] { calls.push_back(4); });
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4}));
    EXPECT_THROW(source.Token().ThrowIfCancellationRequested(), TaskCanceledError);
}

// --- Faults -----------------------------------------------------------------------------------

TEST_F(TaskTest, FaultNobodyAwaitsIsLoggedOnce) {
    // The log order is the reverse of the call order: ThrowNow's fault is reported first, and this
    // one only once its flow has faulted in a later frame. The two tasks held in variables report
    // nothing while they are held.
    Throw("dropped at once");
    ThrowNow("synchronous");
    Task<void> kept = Throw("kept, never read");
    Task<void> read = Throw("read");
    Step(3);
    EXPECT_EQ(log_.Texts(LogLevel::Error),
              (std::vector<std::string>{std::string(kUnobserved) + "synchronous",
                                        std::string(kUnobserved) + "dropped at once"}));
    // Reading the exception counts as observing it, so releasing `read` adds no log entry.
    // Releasing `kept`, whose fault was not read, adds the third and last one.
    EXPECT_TRUE(read.Exception() != nullptr);
    read = {};
    kept = {};
    EXPECT_EQ(log_.Texts(LogLevel::Error).back(), std::string(kUnobserved) + "kept, never read");
    EXPECT_EQ(log_.Texts(LogLevel::Error).size(), 3u);
    log_.Clear();
}

// Throwing TaskCanceledError from the body ends the task as Canceled instead of Faulted, even
// though no token is involved.
Task<void> CancelSelf() {
    co_await Engine::NextFrame();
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
    Task<void> watcher = Watch(wander, seen);
    bool flag = false;
    int calls = 0;
    // The returned task is dropped on purpose: the flow keeps running and still counts for its
    // owner. The condition runs once here and once in each of the two frames, giving 3 calls. The
    // watcher is not among the guest's 2 flows.
    guest->PollUntil(flag, calls);
    Step(2);
    EXPECT_EQ(scheduler_.FlowCount(*guest->Life()), 2u);
    EXPECT_EQ(calls, 3);

    // The frame is destroyed inside this call, so its local is gone and the task is Canceled
    // before any further Step. The watcher belongs to no guest and learns of it when it is resumed
    // in a frame.
    scheduler_.OnOwnerDestroyed(*guest->Life());
    EXPECT_TRUE(trace.localDestroyed);
    EXPECT_EQ(wander.Status(), TaskStatus::Canceled);
    Step();  // the object still exists: its flows' conditions must not be called
    EXPECT_EQ(calls, 3);
    guest.reset();
    // 80 frames go past the 64 that a 1000 ms delay takes, so a timer left behind for the
    // destroyed frame would have fired by now.
    Step(80);
    EXPECT_FALSE(trace.resumed);
    EXPECT_EQ(seen, "canceled");
    EXPECT_EQ(scheduler_.FlowCount(), 0u);
}

TEST_F(TaskTest, FlowsOwnedThroughTheAmbientOwnerEndWithIt) {
    auto guest = std::make_unique<Guest>();
    Trace lead, follower, started, unowned;
    guest->Lead(lead, follower);
    // Linger is a free function and has no owner of its own; StartOwned makes the guest the owner
    // of what the callable starts. The same function called directly on the next line stays
    // unowned, hence 3 flows and not 4.
    Engine::StartOwned(*guest, [&] { return Linger(1000, started); });
    Linger(1000, unowned);
    EXPECT_EQ(scheduler_.FlowCount(*guest->Life()), 3u);
    Step();
    scheduler_.OnOwnerDestroyed(*guest->Life());
    guest.reset();
    EXPECT_TRUE(lead.localDestroyed);
    EXPECT_TRUE(follower.localDestroyed);
    EXPECT_TRUE(started.localDestroyed);
    EXPECT_FALSE(unowned.localDestroyed);
    // Long enough for the 1000 ms delays to run out: the unowned flow resumes, while the three
    // owned ones must not.
    Step(70);
    EXPECT_FALSE(lead.resumed || follower.resumed || started.resumed);
    EXPECT_TRUE(unowned.resumed);
}

// Ownership follows the object a flow was started on, not the flow that awaits it. Destroying the
// waiter removes its own frame, but the worker's flow stays and later turns the gate's 21 into 42
// with nobody left to resume.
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
    EXPECT_EQ(scheduler_.FlowCount(*worker.Life()), 1u);

    gate.SetResult(21);
    Step();
    EXPECT_EQ(workResult, 42);
    EXPECT_FALSE(trace.resumed);
    EXPECT_EQ(scheduler_.FlowCount(), 0u);
}

// Once the awaiter is gone nobody can observe the child's exception, so it has to reach the log
// like that of a dropped task.
TEST_F(TaskTest, FaultOfAChildWhoseAwaiterWasDestroyedIsLogged) {
    auto waiter = std::make_unique<Guest>();
    Guest worker;
    TaskCompletionSource<int> gate;
    int workResult = 0;
    Trace trace;
    waiter->AwaitOther(worker, gate, workResult, trace);
    scheduler_.OnOwnerDestroyed(*waiter->Life());
    waiter.reset();
    gate.SetException(std::make_exception_ptr(std::runtime_error("no room")));
    Step();
    EXPECT_EQ(log_.Texts(LogLevel::Error),
              std::vector<std::string>{std::string(kUnobserved) + "no room"});
    log_.Clear();
}

// A frame cannot be destroyed while its code is executing, so the scheduler has to put that off
// until the flow next suspends. There is no Step here: it is all over by the time OutliveSelf
// returns.
TEST_F(TaskTest, OwnerDestroyedWhileItsFlowRunsEndsItAtItsNextWait) {
    Guest guest;
    Trace trace;
    Task<void> flow = guest.OutliveSelf(scheduler_, trace);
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
    // OnOwnerDestroyed is not called, so the scheduler has to notice the dead owner itself when
    // the flows come due. Three frames cover the two that a 16 ms delay needs.
    guest.reset();
    Step(3);
    EXPECT_FALSE(trace.resumed);
    EXPECT_TRUE(trace.localDestroyed);
    EXPECT_EQ(wander.Status(), TaskStatus::Canceled);
    EXPECT_EQ(poll.Status(), TaskStatus::Canceled);
    EXPECT_EQ(calls, 1);  // the condition of a dead owner is not called again
    EXPECT_EQ(scheduler_.FlowCount(), 0u);
}

// A finished flow leaves the count even while its Task is still held. The 16 ms delay ends within
// the three frames, taking the count from 2 to 1; the gate then releases the other flow, whose
// result is 1 doubled.
TEST_F(TaskTest, FinishedFlowsLeaveTheOwnerIndex) {
    Guest guest;
    TaskCompletionSource<int> gate;
    int result = 0;
    Trace trace;
    Task<int> work = guest.Work(gate, result);
    Task<void> wander = guest.Wander(16, trace);
    EXPECT_EQ(scheduler_.FlowCount(*guest.Life()), 2u);
    Step(3);
    EXPECT_EQ(scheduler_.FlowCount(*guest.Life()), 1u);
    gate.SetResult(1);
    Step();
    EXPECT_EQ(scheduler_.FlowCount(*guest.Life()), 0u);
    EXPECT_EQ(work.Result(), 2);
}

}  // namespace
}  // namespace TaskTests
