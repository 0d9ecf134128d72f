#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/Math/Vector3.h"
#include "engine/Navigation/NavPath.h"

namespace Engine {

class NavMeshSurface;
class Runtime;
class Scene;

// The walkable floor as a navigation mesh, for path finding. Built once per scene load by
// whoever owns it (the game, after its scenes loaded): BuildFor gathers the NavMeshSurface
// components that are active and enabled, voxelises their shapes and builds one mesh tile.
// A later build replaces the mesh. Queries are read-only but share one search state: main
// thread only.
class NavMesh {
public:
    struct Settings {
        float agentRadius = 0.3f;  // clearance kept from floor edges [Units: world]; rounds
                                   // up to whole cells, so narrow doors need small cells
        float agentHeight = 1.8f;  // head room needed [Units: world]
        float agentClimb = 0.4f;   // highest step walked up [Units: world]
        float maxSlope = 45.0f;    // steepest walkable floor [Units: degrees]
        float cellSize = 0.1f;     // horizontal voxel size [Units: world]
        float cellHeight = 0.1f;   // vertical voxel size [Units: world]
        // How far CalculatePath looks for the mesh around its start and end [Units: world].
        float snapDistance = 1.0f;
    };

    NavMesh();
    ~NavMesh();
    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;

    // From the surfaces of every loaded scene, or of one scene. False (with an error in the
    // log, and no mesh) when there is no walkable floor or Recast fails.
    bool BuildFor(Runtime& runtime, const Settings& settings);
    bool BuildFor(Runtime& runtime) { return BuildFor(runtime, Settings{}); }
    bool BuildFor(Scene& scene, const Settings& settings);
    bool BuildFor(Scene& scene) { return BuildFor(scene, Settings{}); }
    bool Build(std::span<const NavMeshSurface* const> surfaces, const Settings& settings);
    // Drops the mesh.
    void Clear();

    bool IsBuilt() const;
    const Settings& GetSettings() const { return settings_; }
    // Polygons in the mesh (0 without one).
    int PolygonCount() const;

    // The straight path from start to end; both are first moved to the nearest point on the
    // mesh within Settings::snapDistance, else the path is Invalid.
    NavPath CalculatePath(const Vector3& start, const Vector3& end) const;
    // The point of the mesh nearest to `point` if it lies within maxDistance of it (measured
    // in 3D) [Units: world].
    std::optional<Vector3> SamplePosition(const Vector3& point, float maxDistance) const;
    // The point of the mesh nearest to `point`, however far; none without a mesh.
    std::optional<Vector3> FindClosestPoint(const Vector3& point) const;

private:
    struct Detour;
    bool BuildFromTriangles(const std::vector<Vector3>& walkable,
                            const std::vector<Vector3>& blocked);

    Settings settings_;
    std::unique_ptr<Detour> detour_;
};

}  // namespace Engine
