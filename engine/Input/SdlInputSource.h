#pragma once

#include "engine/Math/Vector2.h"

// Declared here so that this header does not bring SDL to its includers.
union SDL_Event;

namespace Engine {

class Input;

// Turns the SDL events of a window into Input's raw events. The program passes every event
// of its pump; those that are not input are ignored (HandleEvent returns false).
//
// Coordinates: SDL's window coordinates have a top-left origin and are flipped with the
// screen height of the Input (kept up to date from window resize events). A mouse position
// is a pixel: (x, y) becomes (x, height - 1 - y). A finger position is normalised:
// (nx, ny) becomes (nx * width, (1 - ny) * height).
//
// Each physical press is counted once: mouse events that SDL made from a finger
// (which == SDL_TOUCH_MOUSEID) and finger events it made from the mouse
// (touchId == SDL_MOUSE_TOUCHID) are dropped, so the mouse comes through its own events and a
// finger through its own, whatever SDL_HINT_TOUCH_MOUSE_EVENTS and
// SDL_HINT_MOUSE_TOUCH_EVENTS say. Only the left mouse button is passed on.
// Escape and the phone's back key (AC_BACK) are passed on, once per press (no key repeat).
// A multi-finger gesture passes its distance change as Input::Magnify; on a touch screen its
// fingers are reported one by one as well, so readers take it only with no touch down.
// Fingers are told apart by SDL's finger id alone, so two touch devices used at once may
// mix up their fingers.
class SdlInputSource {
public:
    explicit SdlInputSource(Input& input) : input_(input) {}

    bool HandleEvent(const SDL_Event& event);

    // The conversions described above, for the current screen size.
    Vector2 FromWindowPixel(int x, int y) const;
    Vector2 FromNormalised(float x, float y) const;

private:
    Input& input_;
};

}  // namespace Engine
