#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"
#include "engine/Input/InputScript.h"
#include "engine/Input/InputScriptPlayer.h"
#include "engine/Input/SdlInputSource.h"
#include "engine/Services/Log.h"

// The input queue with an SDL event source over a runtime, as the input tests drive it.
namespace Engine::InputTests {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

inline const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

// This frame's touches as "id Phase (x,y)" joined by "; ", then the primary pointer's button
// as " | down", " | held", " | up" (or nothing when released).
inline std::string Describe() {
    std::ostringstream out;
    for (std::size_t i = 0; i < Input::TouchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        out << (i ? "; " : "") << t.fingerId << ' ' << PhaseName(t.phase) << " (" << t.position.x
            << ',' << t.position.y << ')';
    }
    if (Input::GetMouseButtonDown(0)) {
        out << " | down";
    } else if (Input::GetMouseButtonUp(0)) {
        out << " | up";
    } else if (Input::GetMouseButton(0)) {
        out << " | held";
    }
    return out.str();
}

class InputTest : public ::testing::Test {
protected:
    InputTest() { input.SetScreenSize(kWidth, kHeight); }

    // Runs one frame of `step` seconds and returns what game code sees in it.
    std::string Frame(double step = 1.0 / 60.0) {
        runtime.RunFrame(step);
        return Describe();
    }

    static SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0,
                                 Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y,
                            SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    Runtime runtime;
    Input input{runtime};
    SdlInputSource sdl{input};
};

}  // namespace Engine::InputTests
