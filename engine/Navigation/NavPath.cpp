/*
 * Measures a path by adding up its segments; fewer than two corners give 0.
 */
#include "engine/Navigation/NavPath.h"

#include <cstddef>

namespace Engine {

float NavPath::Length() const {
    float length = 0.0f;
    for (std::size_t i = 1; i < corners_.size(); ++i) {
        length += Vector3::Distance(corners_[i - 1], corners_[i]);
    }
    return length;
}

}  // namespace Engine
