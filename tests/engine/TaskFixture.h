#pragma once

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

// Flows, owners and the fake engine clock that the task tests share.
namespace TaskTests {

using Engine::CancellationToken;
using Engine::CancellationTokenSource;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Task;
using Engine::TaskCanceledError;
using Engine::TaskCompletionSource;
using Engine::TaskScheduler;
using Engine::TaskStatus;

constexpr const char* kUnobserved = "Unobserved exception in async task: ";

// Sets a flag when destroyed: a local of a flow shows whether its frame was destroyed.
struct Probe {
    bool* destroyed;
    ~Probe() { *destroyed = true; }
};

// What a flow's frame went through.
struct Trace {
    bool localDestroyed = false;
    bool resumed = false;
};

inline Task<void> Linger(int milliseconds, Trace& trace) {
    Probe probe{&trace.localDestroyed};
    co_await Engine::Delay(milliseconds);
    trace.resumed = true;
}

// A scene object stand-in that owns flows.
class Guest : public Engine::Object {
public:
    Task<void> Wander(int milliseconds, Trace& trace) {
        Probe probe{&trace.localDestroyed};
        co_await Engine::Delay(milliseconds);
        trace.resumed = true;
    }

    // Starts a free flow (owned through the ambient owner) and forgets it.
    Task<void> Lead(Trace& own, Trace& follower) {
        Probe probe{&own.localDestroyed};
        Linger(1000, follower);
        co_await Engine::Delay(1000);
        own.resumed = true;
    }

    Task<int> Work(TaskCompletionSource<int>& gate, int& result) {
        int value = co_await gate.Task();
        result = value * 2;
        co_return result;
    }

    Task<void> AwaitOther(Guest& other, TaskCompletionSource<int>& gate, int& otherResult,
                          Trace& trace) {
        Probe probe{&trace.localDestroyed};
        auto work = other.Work(gate, otherResult);
        co_await std::move(work);
        trace.resumed = true;
    }

    // The owner is destroyed while this flow runs; the flow must not get past its next wait.
    Task<void> OutliveSelf(TaskScheduler& scheduler, Trace& trace) {
        Probe probe{&trace.localDestroyed};
        scheduler.OnOwnerDestroyed(*Life());
        co_await Task<void>::CompletedTask();
        trace.resumed = true;
    }

    Task<void> PollUntil(bool& flag, int& calls) {
        co_await Engine::WaitUntil([&flag, &calls] {
            ++calls;
            return flag;
        });
    }
};

// Turns the outcome of `task` into text, for asserting what an awaiter saw.
template <class T>
inline Task<void> Watch(Task<T> task, std::string& seen) {
    try {
        co_await task;
        seen = "completed";
    } catch (const TaskCanceledError&) {
        seen = "canceled";
    } catch (const std::exception& e) {
        seen = std::string("fault: ") + e.what();
    }
}

inline Task<void> Throw(std::string message) {
    co_await Engine::NextFrame();
    throw std::runtime_error(message);
}

// Faults before its first suspension, while its caller is still in the call.
inline Task<void> ThrowNow(std::string message) {
    co_await Task<void>::CompletedTask();
    throw std::runtime_error(message);
}

inline Task<int> Identity(int value) {
    co_return value;
}

inline Task<int> Chain(int depth, TaskCompletionSource<int>& gate) {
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

    void TearDown() override { EXPECT_EQ(log_.Texts(LogLevel::Error), std::vector<std::string>{}); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            now_ += kStep;
            scheduler_.RunFrame(now_);
        }
    }

    // RunFrames until `done` (at most `limit`); the number of frames run.
    template <class Done>
    int StepUntil(Done done, int limit = 1000) {
        int frames = 0;
        while (!done() && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }

    // For work on other threads: real time passes between frames.
    template <class Done>
    void StepUntilWithSleep(Done done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step();
        }
    }

    LogCapture log_;
    TaskScheduler scheduler_;
    TaskScheduler::Scope scope_{scheduler_};
    double now_ = 0.0;
};
}  // namespace TaskTests
