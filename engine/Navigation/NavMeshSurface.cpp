/*
 * Converts a surface's polygons and rectangles into world-space triangles for the navigation mesh
 * build. WorldTriangles transforms the local points and hands them to Triangulate, which settles
 * the winding and clips ears. Because that happens after the transform, a mirroring scale can't
 * leave triangles facing down. Only x and z decide the split, while y is carried along.
 */
#include "engine/Navigation/NavMeshSurface.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Services/Log.h"

namespace Engine {

namespace {

// cross(b - a, c - a).y: positive when a, b, c turn the way Recast wants.
float Turn(const Vector3& a, const Vector3& b, const Vector3& c) {
    // Twice the signed area in the xz plane. With (x, z) points a = (0, 0), b = (0, 1) and c = (1,
    // 0), it is 1 * 1 - 0 * 0 = 1.
    return (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
}

// Needs a, b, c wound so that Turn is positive; points on an edge count as inside.
bool InsideOrOn(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    return Turn(a, b, p) >= 0.0f && Turn(b, c, p) >= 0.0f && Turn(c, a, p) >= 0.0f;
}

// Ear clipping in the xz plane. Returns false when the polygon crosses over itself.
bool Triangulate(std::vector<Vector3> points, std::vector<Vector3>& out) {
    // Twice the signed area, summed as a fan from the first point; in a concave outline the
    // surplus parts cancel out. The sign tells the winding.
    float area = 0.0f;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        area += Turn(points[0], points[i], points[i + 1]);
    }
    if (area == 0.0f) {
        return points.size() < 3;
    }
    if (area < 0.0f) {
        std::vector<Vector3> reversed(points.rbegin(), points.rend());
        points.swap(reversed);
    }
    constexpr float kFlat = 1e-9f;
    // A pass either removes one point or gives up, so the loop ends. With 3 points left, no other
    // point can block the ear.
    while (points.size() >= 3) {
        const std::size_t n = points.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            const Vector3& a = points[(i + n - 1) % n];
            const Vector3& b = points[i];
            const Vector3& c = points[(i + 1) % n];
            const float turn = Turn(a, b, c);
            if (std::fabs(turn) <= kFlat) {
                // On a straight edge (or a spike of zero width): drop it, the area stays.
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            if (turn < 0.0f) {
                continue;
            }
            bool ear = true;
            for (std::size_t j = 0; j < n && ear; ++j) {
                if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) {
                    continue;
                }
                ear = !InsideOrOn(points[j], a, b, c);
            }
            if (ear) {
                // Copied out before the erase, which shifts the elements that a, b and c refer to.
                out.insert(out.end(), {a, b, c});
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
            }
        }
        if (!clipped) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<Vector3> NavMeshSurface::WorldTriangles() const {
    const Transform& transform = GetTransform();
    std::vector<Vector3> triangles;
    auto add = [&](const std::vector<Vector3>& local, const std::string& what) {
        if (local.size() < 3) {
            return;
        }
        std::vector<Vector3> world;
        world.reserve(local.size());
        for (const Vector3& point : local) {
            world.push_back(transform.TransformPoint(point));
        }
        if (!Triangulate(std::move(world), triangles)) {
            Log::Warning("NavMeshSurface on '" + GetGameObject().Name() + "': " + what +
                         " crosses over itself and is left out");
        }
    };
    for (std::size_t i = 0; i < polygons_.size(); ++i) {
        add(polygons_[i].points, "polygon " + std::to_string(i));
    }
    for (const Rect& r : rectangles_) {
        // Empty or negative sizes are skipped without a warning. The corner order below is free,
        // since Triangulate reverses it when needed.
        if (r.width > 0.0f && r.height > 0.0f) {
            add({{r.x, 0.0f, r.y},
                 {r.XMax(), 0.0f, r.y},
                 {r.XMax(), 0.0f, r.YMax()},
                 {r.x, 0.0f, r.YMax()}},
                "a rectangle");
        }
    }
    return triangles;
}

void NavMeshSurface::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("walkable", walkable_);
    visitor("polygons", polygons_);
    visitor("rectangles", rectangles_);
}

}  // namespace Engine
