#pragma once

#include <string_view>

#include "engine/Core/FieldVisitor.h"

namespace Gameplay::Tutorials {

// How a highlight's position is given.
enum class CoordinationSpace {
    World = 0,     // a world position, converted to the controller's canvas coordinates
    Canvas = 1,    // canvas coordinates already: x and y are the anchored position
    Position = 2,  // a UI element's world position (its pivot on screen)
};

}  // namespace Gameplay::Tutorials

template <>
struct Engine::EnumNames<Gameplay::Tutorials::CoordinationSpace> {
    static constexpr std::string_view names[] = {"World", "Canvas", "Position"};
};
