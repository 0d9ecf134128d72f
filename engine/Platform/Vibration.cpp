/*
 * Finds one device that can rumble, keeps it open in file-level state and sends it short timed
 * pulses. Probe and SetAvailable both go through Close first, so each starts with nothing held,
 * and Pulse then works from the flags they leave. The browser build holds no device and asks the
 * page instead.
 */
#include "engine/Platform/Vibration.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Services/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#endif

namespace Engine {

namespace {
bool available = false;
bool simulated = false;  // SetAvailable(true): counted, nothing shaken
std::uint64_t pulses = 0;
#ifndef __EMSCRIPTEN__
SDL_Haptic* haptic = nullptr;
// True only after SDL_InitSubSystem succeeded, so that Close matches SDL's counted start with
// exactly one quit.
bool hapticStarted = false;
#endif
}  // namespace

bool Vibration::IsAvailable() {
    return available;
}

void Vibration::Probe() {
    Close();
#ifdef __EMSCRIPTEN__
    // Loose comparisons only: the formatter would split a strict one.
    available = EM_ASM_INT({
                    return typeof navigator == "object" && typeof navigator.vibrate == "function";
                }) != 0;
#else
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
        hapticStarted = true;
        // Ends at the first device that passes all three checks; one that opens but cannot rumble
        // is closed at once.
        for (int i = 0; i < SDL_NumHaptics() && !haptic; ++i) {
            SDL_Haptic* candidate = SDL_HapticOpen(i);
            if (candidate && SDL_HapticRumbleSupported(candidate) == SDL_TRUE &&
                SDL_HapticRumbleInit(candidate) == 0) {
                haptic = candidate;
            } else if (candidate) {
                SDL_HapticClose(candidate);
            }
        }
    }
    available = haptic != nullptr;
#endif
    Log::Info(available ? "vibration: the device can vibrate"
                        : "vibration: the device cannot vibrate");
}

void Vibration::Close() {
#ifndef __EMSCRIPTEN__
    // The device is closed while its subsystem still runs, hence before the quit below.
    if (haptic) {
        SDL_HapticClose(haptic);
        haptic = nullptr;
    }
    if (hapticStarted) {
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
        hapticStarted = false;
    }
#endif
    available = false;
    simulated = false;
}

bool Vibration::Pulse(int milliseconds) {
    if (!available || milliseconds <= 0) {
        return false;
    }
    // A long request is shortened rather than refused: 5000 becomes 1000.
    const int length = std::min(milliseconds, kMaxPulseMs);
    // Starting from the simulated flag skips the device call, so a simulated pulse still counts.
    bool shaken = simulated;
#ifdef __EMSCRIPTEN__
    shaken = shaken || emscripten_vibrate(length) == EMSCRIPTEN_RESULT_SUCCESS;
#else
    shaken =
        shaken || (haptic && SDL_HapticRumblePlay(haptic, 0.5f, static_cast<Uint32>(length)) == 0);
#endif
    if (shaken) {
        ++pulses;
    }
    return shaken;
}

std::uint64_t Vibration::PulseCount() {
    return pulses;
}

void Vibration::SetAvailable(bool value) {
    Close();
    available = value;
    simulated = value;
}

}  // namespace Engine
