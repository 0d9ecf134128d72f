#pragma once

#include <vector>

#include "engine/Math/Vector3.h"
#include "engine/Navigation/NavPath.h"

namespace Utils {

// Path lengths, for turning a walk's distance into its duration.
class Extensions {
public:
    // Sum of the distances between consecutive points; 0 for fewer than two [Units: world].
    static float CalculateLength(const std::vector<Engine::Vector3>& points);
    // The same over the path's corners.
    static float CalculateLength(const Engine::NavPath& path);
};

}  // namespace Utils
