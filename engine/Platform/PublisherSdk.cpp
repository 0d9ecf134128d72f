/*
 * Runs a start-up that completes on a later frame than the call. Initialize sets initializing_ and
 * posts a task, which reposts itself until the frame count has moved on, then sets ready_ and
 * invokes OnReady. Calls made while pending or ready change nothing.
 */
#include "engine/Platform/PublisherSdk.h"

#include <stdexcept>

#include "engine/Core/Runtime.h"
#include "engine/Services/Log.h"
#include "engine/Tasks/TaskScheduler.h"

namespace Engine {
namespace {

bool failOnInitialize = false;

}  // namespace

PublisherSdk& PublisherSdk::GetInstance() {
    static PublisherSdk instance;
    return instance;
}

void PublisherSdk::SetFailOnInitialize(bool fail) {
    failOnInitialize = fail;
}
bool PublisherSdk::FailsOnInitialize() {
    return failOnInitialize;
}

void PublisherSdk::Initialize() {
    // Tested before the state flags, so the failure setting throws even when start-up is already
    // done.
    if (failOnInitialize) {
        throw std::runtime_error("publisher SDK: initialisation failed (failure setting is on)");
    }
    if (initializing_ || ready_) {
        return;
    }
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (!scheduler) {
        throw std::logic_error("publisher SDK: Initialize needs a running engine");
    }
    initializing_ = true;
    Log::Info("publisher SDK: initialising");
    ReportReadyAfter(*scheduler, Runtime::Current().GetClock().FrameCount());
}

void PublisherSdk::ReportReadyAfter(TaskScheduler& scheduler, std::uint64_t frame) {
    scheduler.Post([this, &scheduler, frame] {
        if (!initializing_) {
            return;  // reset meanwhile
        }
        // Started on frame 10, a task that runs at count 10 posts another; one that runs at 11
        // completes.
        if (Runtime::Current().GetClock().FrameCount() <= frame) {
            ReportReadyAfter(scheduler, frame);  // posted within the same frame: wait for the next
            return;
        }
        // Both flags change before the event, so a handler calling Initialize returns early.
        initializing_ = false;
        ready_ = true;
        OnReady.Invoke();
    });
}

void PublisherSdk::Reset() {
    initializing_ = false;
    ready_ = false;
    OnReady.Clear();
}

}  // namespace Engine
