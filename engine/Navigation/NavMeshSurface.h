#pragma once

#include <vector>

#include "engine/Core/Component.h"
#include "engine/Math/Rect.h"
#include "engine/Math/Vector3.h"

namespace Engine {

// Declares floor for the navigation mesh (NavMesh::BuildFor): polygons and rectangles in the
// object's local space, turned to world space through its transform when the mesh is built.
// A walkable surface adds floor; a surface with walkable off cuts its shapes out of the floor
// beneath it (furniture, counters), with the agent radius kept clear around them.
class NavMeshSurface : public Component {
public:
    // A simple polygon on the floor, convex or not, its points in order either way round
    // [Units: local]. Fewer than 3 points, or points that cross over, add nothing.
    struct Polygon {
        std::vector<Vector3> points;
        void Fields(FieldVisitor& visitor) { visitor("points", points); }
    };

    bool Walkable() const { return walkable_; }
    void SetWalkable(bool walkable) { walkable_ = walkable; }
    std::vector<Polygon>& Polygons() { return polygons_; }
    const std::vector<Polygon>& Polygons() const { return polygons_; }
    // Each rectangle lies in the local plane y = 0: its x runs along local x, its y along
    // local z [Units: local].
    std::vector<Rect>& Rectangles() { return rectangles_; }
    const std::vector<Rect>& Rectangles() const { return rectangles_; }

    // Every shape as world-space triangles, three points each, wound so that
    // cross(b - a, c - a).y > 0. Shapes that cannot be split into triangles are skipped with a
    // warning in the log.
    std::vector<Vector3> WorldTriangles() const;

    void VisitFields(FieldVisitor& visitor) override;

private:
    bool walkable_ = true;
    std::vector<Polygon> polygons_;
    std::vector<Rect> rectangles_;
};

}  // namespace Engine
