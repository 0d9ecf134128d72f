#pragma once

#include <utility>
#include <vector>

#include "engine/Math/Vector3.h"

namespace Engine {

enum class NavPathStatus {
    Complete,  // reaches the end point
    Partial,   // the end cannot be reached: ends where the search estimates the
               // reachable mesh comes nearest to it
    Invalid,   // no path: start or end is off the mesh, or there is no mesh
};

// The answer of NavMesh::CalculatePath: the straight path's corners from the start (snapped
// onto the mesh) to the end, each on the floor [Units: world].
class NavPath {
public:
    NavPath() = default;
    NavPath(NavPathStatus status, std::vector<Vector3> corners)
        : status_(status), corners_(std::move(corners)) {}

    NavPathStatus Status() const { return status_; }
    // Only a complete path succeeds.
    bool Success() const { return status_ == NavPathStatus::Complete; }
    // Empty for an invalid path; otherwise start first and the end (or nearest point) last.
    const std::vector<Vector3>& Corners() const { return corners_; }
    // Sum of the straight segments [Units: world].
    float Length() const;

private:
    NavPathStatus status_ = NavPathStatus::Invalid;
    std::vector<Vector3> corners_;
};

}  // namespace Engine
