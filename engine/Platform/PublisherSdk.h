#pragma once

#include <cstdint>

#include "engine/Events/Event.h"

namespace Engine {

// Stand-in for the publisher's SDK: the game obtains the interface object, registers an
// on-ready listener and starts the initialisation. Initialising logs one information line and
// reports ready at the next frame's task step. With the failure setting on, Initialize throws
// instead, so the game's failure path can be tried. Main thread only.
class PublisherSdk {
public:
    static PublisherSdk& GetInstance();

    // Raised once, on the frame after Initialize, when the SDK is ready.
    Event<> OnReady;

    void Initialize();
    bool IsInitializing() const { return initializing_; }
    bool IsReady() const { return ready_; }

    // The failure setting (the program's --sdk-fail). Off by default.
    static void SetFailOnInitialize(bool fail);
    static bool FailsOnInitialize();

    // Back to the state before Initialize, for tests and restarts.
    void Reset();

private:
    PublisherSdk() = default;
    void ReportReadyAfter(class TaskScheduler& scheduler, std::uint64_t frame);

    bool initializing_ = false;
    bool ready_ = false;
};

}  // namespace Engine
