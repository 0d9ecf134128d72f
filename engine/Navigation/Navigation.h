#pragma once

#include <optional>

#include "engine/Math/Vector3.h"
#include "engine/Navigation/NavMesh.h"
#include "engine/Navigation/NavPath.h"

namespace Engine {

// The walkable floor of every loaded scene of the current runtime, for characters' paths.
// The mesh is built from the scenes' NavMeshSurface components on the first query after a
// scene finished loading or was unloaded (or after Rebuild), so it is built once per scene
// load however many characters ask. Main thread only.
class Navigation {
public:
    // A path over every walkable area; Invalid without a runtime or a walkable floor.
    static NavPath CalculatePath(const Vector3& start, const Vector3& end);
    // The point of the floor nearest to `point`, however far; none without a floor.
    static std::optional<Vector3> FindClosestPoint(const Vector3& point);

    // The current runtime's mesh, built first when it is out of date.
    static const NavMesh& Mesh();
    // Builds on the next query even though no scene was loaded (floor added by code, tests).
    static void Rebuild();
    // Used by the next build; the defaults of NavMesh::Settings until set.
    static void SetSettings(const NavMesh::Settings& settings);
};

}  // namespace Engine
