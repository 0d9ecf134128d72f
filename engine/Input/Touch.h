#pragma once

#include "engine/Math/Vector2.h"

namespace Engine {

enum class TouchPhase {
    Began,       // first frame of the touch
    Moved,       // moved since the last frame
    Stationary,  // held without moving since the last frame
    Ended,       // lifted; reported for this one frame, then removed
    Canceled,    // taken away by the system; reported for one frame, then removed
};

// One finger (or the mouse while its left button is held) as seen in the current frame.
struct Touch {
    // Small and unique among the touches of a frame: the lowest number not in use when the
    // touch began, so it can be reused after the touch is removed.
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin at the bottom-left, y up
    Vector2 deltaPosition;  // movement since the last frame [px]; zero in the Began frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace Engine
