#pragma once

#include <optional>

#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"

namespace Engine {

class GameObject;

// Where a player sees an object on the screen, and so where a finger taps it: the one rule of
// the program's input scripts, the bot and the tests. [Units: screen pixels, bottom-left
// origin]
class ScreenPoint {
public:
    // A UI control (an object under a canvas) in the middle of its rectangle on the picture;
    // any other object where the main camera shows its position (OfWorld). nullopt when the
    // control's canvas is not drawn, or the position is not seen.
    static std::optional<Vector2> Of(const GameObject& object);
    // Where the main camera shows a world point; nullopt without a camera, or behind it.
    static std::optional<Vector2> OfWorld(const Vector3& world);
};

}  // namespace Engine
