/*
 * Translates one SDL event at a time into calls on the shared Input, keeping nothing of its own
 * between events. Positions go through the two conversion functions, which read the screen size
 * back from Input, so a size change has to pass through HandleEvent before later presses convert
 * correctly. The result tells whether the kind of event belongs to input, so it is true even for
 * an event that was dropped.
 */
#include "engine/Input/SdlInputSource.h"

#include <SDL.h>

#include "engine/Input/Input.h"

namespace Engine {

bool SdlInputSource::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) {
                return true;  // the finger events report this press
            }
            if (event.button.button != SDL_BUTTON_LEFT) {
                return true;
            }
            const Vector2 p = FromWindowPixel(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                input_.PointerDown(p);
            } else {
                input_.PointerUp(p);
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                input_.PointerMove(FromWindowPixel(event.motion.x, event.motion.y));
            }
            return true;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                return true;
            }
            // SDL negates both axes when the direction is flipped, so -1 undoes it: a flipped
            // preciseY of -2 is passed on as 2.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input_.Scroll(Vector2{event.wheel.preciseX * flip, event.wheel.preciseY * flip});
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
                return true;  // the mouse events report this press
            }
            const Vector2 p = FromNormalised(event.tfinger.x, event.tfinger.y);
            const SDL_FingerID finger = event.tfinger.fingerId;
            if (event.type == SDL_FINGERDOWN) {
                input_.FingerDown(finger, p);
            } else if (event.type == SDL_FINGERMOTION) {
                input_.FingerMove(finger, p);
            } else {
                input_.FingerUp(finger, p);
            }
            return true;
        }
        case SDL_MULTIGESTURE:
            input_.Magnify(event.mgesture.dDist);
            return true;
        // Keys other than these two still return true without reaching Input. Key releases have no
        // case here and return false through the default.
        case SDL_KEYDOWN:
            if (event.key.repeat != 0) {
                return true;
            }
            if (event.key.keysym.sym == SDLK_ESCAPE) {
                input_.KeyDown(KeyCode::Escape);
            } else if (event.key.keysym.sym == SDLK_AC_BACK) {
                input_.KeyDown(KeyCode::Back);
            }
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                input_.SetScreenSize(event.window.data1, event.window.data2);
                return true;
            }
            return false;
        default:
            return false;
    }
}

// The -1 keeps rows within 0..height - 1: at height 600, y = 0 becomes 599 and y = 599 becomes 0.
Vector2 SdlInputSource::FromWindowPixel(int x, int y) const {
    return {static_cast<float>(x), static_cast<float>(input_.ScreenHeight() - 1 - y)};
}

// Normalised positions are continuous, not pixel indices, so there is no -1: at height 600, y = 0
// gives 600.
Vector2 SdlInputSource::FromNormalised(float x, float y) const {
    return {x * static_cast<float>(input_.ScreenWidth()),
            (1.0f - y) * static_cast<float>(input_.ScreenHeight())};
}

}  // namespace Engine
