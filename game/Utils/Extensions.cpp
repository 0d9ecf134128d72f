/*
 * Measures a polyline by adding up its straight segments.
 */
#include "game/Utils/Extensions.h"

#include <cstddef>

namespace Utils {

float Extensions::CalculateLength(const std::vector<Engine::Vector3>& points) {
    float length = 0.0f;
    // Starts at 1 to pair each point with its predecessor: 0, 3 and 7 on one axis give 3 + 4 = 7.
    for (std::size_t i = 1; i < points.size(); ++i) {
        length += Engine::Vector3::Distance(points[i - 1], points[i]);
    }
    return length;
}

float Extensions::CalculateLength(const Engine::NavPath& path) {
    return CalculateLength(path.Corners());
}

}  // namespace Utils
