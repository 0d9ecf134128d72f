#include "engine/Platform/PublisherSdk.h"

#include <stdexcept>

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

void PublisherSdk::SetFailOnInitialize(bool fail) { failOnInitialize = fail; }
bool PublisherSdk::FailsOnInitialize() { return failOnInitialize; }

void PublisherSdk::Initialize() {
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
    scheduler->Post([this] {
        if (!initializing_) {
            return;  // reset meanwhile
        }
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
