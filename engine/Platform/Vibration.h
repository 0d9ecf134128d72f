#pragma once

#include <cstdint>

namespace Engine {

// The device's vibration: a short pulse where the device can give one. In a window, SDL's
// haptic devices (a phone's vibrator, a pad that rumbles: the first that can rumble); in the
// browser, the page's vibration (navigator.vibrate, through emscripten_vibrate). Unavailable
// until Probe finds one; a headless run never probes, so it never vibrates. Main thread only.
class Vibration {
public:
    // [ms] The longest pulse asked of the device.
    static constexpr int kMaxPulseMs = 1000;

    static bool IsAvailable();
    // Looks for a device that can vibrate (starting SDL's haptic subsystem on the desktop) and
    // keeps the first; logs the answer once.
    static void Probe();
    // Lets go of the device Probe found; vibration is unavailable afterwards.
    static void Close();
    // Makes the device vibrate for `milliseconds` [Limit: 1 .. kMaxPulseMs]; false, and
    // nothing, where none is available or the device refused.
    static bool Pulse(int milliseconds);
    // Pulses handed to the device since the start (those that Pulse answered true for).
    static std::uint64_t PulseCount();

    // For tests: vibration available (counted, nothing shaken) or not, without a device.
    static void SetAvailable(bool available);
};

}  // namespace Engine
