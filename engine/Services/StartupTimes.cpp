/*
 * Logs start-up steps with the time since load and since the step before. An atomic flag gates
 * Mark and Finish, and a mutex covers the shared time of the previous mark.
 */
#include "engine/Services/StartupTimes.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

#include "engine/Services/Log.h"

namespace Engine {
namespace {

using Clock = std::chrono::steady_clock;

// Set while the program's static objects are made, before main: the nearest we get to launch.
const Clock::time_point loaded = Clock::now();

std::atomic<bool> enabled{false};
std::mutex markMutex;
Clock::time_point previous = loaded;

double Milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

void Write(std::string_view step) {
    // Reading the clock under the lock keeps marks in order, so no gap is negative. Marks at 120
    // ms and 150 ms log +120.0 and +30.0.
    std::lock_guard lock(markMutex);
    const Clock::time_point now = Clock::now();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "start-up %8.1f ms (+%7.1f): ", Milliseconds(now - loaded),
                  Milliseconds(now - previous));
    previous = now;
    Log::Info(std::string(stamp) + std::string(step));
}

}  // namespace

void StartupTimes::Enable() {
    enabled = true;
}

bool StartupTimes::Enabled() {
    return enabled;
}

void StartupTimes::Mark(std::string_view step) {
    if (enabled) {
        Write(step);
    }
}

void StartupTimes::Finish(std::string_view step) {
    // The exchange lets just one of several concurrent Finish calls log.
    if (enabled.exchange(false)) {
        Write(step);
    }
}

}  // namespace Engine
