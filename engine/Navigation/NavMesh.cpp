/*
 * Turns world-space floor triangles into a Recast/Detour navigation mesh and answers nearest-point
 * and path queries on it. Both BuildFor overloads collect surfaces for Build, which sorts their
 * triangles into walkable and blocked for BuildFromTriangles; there Recast voxelises the floor,
 * cuts and shrinks it, and makes polygons for Detour. detour_ is set only as the last step of a
 * build, so null means there is no mesh. Queries raise points by floorOffset on the way into
 * Detour and lower them on the way out.
 */
#include "engine/Navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Navigation/NavMeshSurface.h"
#include "engine/Services/Log.h"

namespace Engine {

namespace {

// Bounds both the polygon corridor and the corner list in CalculatePath, whose buffers sit on the
// stack.
constexpr int kMaxPathPolygons = 512;
constexpr int kMaxSearchNodes = 2048;
constexpr int kVertsPerPolygon = 6;
// Set on walkable polygons at build time and required by the query filter; if the two differ,
// queries find nothing.
constexpr unsigned short kWalkFlag = 1;

// Recast and Detour objects come from the libraries' own allocators, so unique_ptr must release
// them through the matching free function, not delete.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
struct NavMeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

bool Fail(const char* stage) {
    Log::Error(std::string("NavMesh: ") + stage + " failed; there is no navigation mesh");
    return false;
}

}  // namespace

struct NavMesh::Detour {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    // Keeps a raw pointer to mesh, so it is declared after it and destroyed first.
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    std::array<float, 3> boundsMin{};
    std::array<float, 3> boundsMax{};
    int polygonCount = 0;
    float floorOffset = 0.0f;  // Detour's points sit this far above the floor [Units: world]

    // The nearest polygon within the box `half` around `point`: its ref (0 for none) and the
    // nearest point on it, lowered onto the floor.
    dtPolyRef Nearest(const Vector3& point, const float* half, Vector3& nearest) const {
        const float center[3] = {point.x, point.y + floorOffset, point.z};
        float found[3] = {};
        dtPolyRef ref = 0;
        // Finding nothing is not a failure status: ref stays 0 and `nearest` is then meaningless,
        // so callers must test the ref first.
        if (dtStatusFailed(query->findNearestPoly(center, half, &filter, &ref, found))) {
            return 0;
        }
        nearest = {found[0], found[1] - floorOffset, found[2]};
        return ref;
    }

    dtPolyRef Sample(const Vector3& point, float maxDistance, Vector3& nearest) const {
        // Negated so that NaN is refused along with negative distances.
        if (!(maxDistance >= 0.0f)) {
            return 0;
        }
        const float half[3] = {maxDistance, maxDistance, maxDistance};
        const dtPolyRef ref = Nearest(point, half, nearest);
        // The search box reaches past maxDistance at its corners: with 1, a hit offset by (1, 1,
        // 1) is about 1.73 away and is refused here.
        return ref != 0 && Vector3::Distance(point, nearest) <= maxDistance ? ref : 0;
    }
};

// Defaulted here, not in the header, because unique_ptr needs the complete Detour type to destroy
// it.
NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

bool NavMesh::IsBuilt() const {
    return detour_ != nullptr;
}

int NavMesh::PolygonCount() const {
    return detour_ ? detour_->polygonCount : 0;
}

void NavMesh::Clear() {
    detour_.reset();
}

bool NavMesh::BuildFor(Runtime& runtime, const Settings& settings) {
    std::vector<const NavMeshSurface*> surfaces;
    for (const NavMeshSurface* surface : runtime.FindObjectsOfType<NavMeshSurface>()) {
        if (surface->IsActiveAndEnabled()) {
            surfaces.push_back(surface);
        }
    }
    return Build(surfaces, settings);
}

bool NavMesh::BuildFor(Scene& scene, const Settings& settings) {
    std::vector<const NavMeshSurface*> surfaces;
    // A std::function so that the lambda can call itself by name. Objects are tested one by one;
    // an inactive one doesn't stop the walk to its children.
    std::function<void(const GameObject&)> gather = [&](const GameObject& object) {
        for (const NavMeshSurface* surface : object.GetComponents<NavMeshSurface>()) {
            if (surface->IsActiveAndEnabled()) {
                surfaces.push_back(surface);
            }
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            gather(object.Child(i));
        }
    };
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        gather(scene.Root(i));
    }
    return Build(surfaces, settings);
}

bool NavMesh::Build(std::span<const NavMeshSurface* const> surfaces, const Settings& settings) {
    // Dropped before the checks, so a failed rebuild leaves no mesh at all, not the previous one.
    detour_.reset();
    settings_ = settings;
    std::vector<Vector3> walkable;
    std::vector<Vector3> blocked;
    for (const NavMeshSurface* surface : surfaces) {
        std::vector<Vector3> triangles = surface->WorldTriangles();
        std::vector<Vector3>& into = surface->Walkable() ? walkable : blocked;
        into.insert(into.end(), triangles.begin(), triangles.end());
    }
    if (walkable.empty()) {
        Log::Error("NavMesh: no walkable surface; there is no navigation mesh");
        return false;
    }
    // Negated so that NaN fails as well. The cell sizes are divisors later on; a radius or climb
    // of 0 is allowed.
    if (!(settings.cellSize > 0.0f && settings.cellHeight > 0.0f && settings.agentHeight > 0.0f &&
          settings.agentRadius >= 0.0f && settings.agentClimb >= 0.0f)) {
        Log::Error("NavMesh: cell sizes and agent height must be above 0");
        return false;
    }
    return BuildFromTriangles(walkable, blocked);
}

// Runs the Recast stages in order, as they feed one another, then packs the outcome for Detour.
// Relies on Build for checked settings, a non-empty walkable list and three consecutive points per
// triangle. On failure detour_ stays empty.
bool NavMesh::BuildFromTriangles(const std::vector<Vector3>& walkable,
                                 const std::vector<Vector3>& blocked) {
    const Settings& s = settings_;
    const int triangleCount = static_cast<int>(walkable.size() / 3);
    std::vector<float> verts;
    verts.reserve(walkable.size() * 3);
    for (const Vector3& v : walkable) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // World sizes become whole cells, rounded to the strict side: height and radius up, climb
    // down. With cells of 0.1, a height of 1.75 becomes 18, a climb of 0.45 becomes 4 and a radius
    // of 0.25 becomes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Both limits count cells: isolated regions under 64 cells are dropped, which is 0.64 square
    // units at a cell size of 0.1.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kVertsPerPolygon;
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight;
    rcCalcBounds(verts.data(), static_cast<int>(walkable.size()), cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;  // head room above a flat floor
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        return Fail("making the height field");
    }
    // The y of a unit normal is the cosine of the slope: 45 degrees gives a limit of about 0.707,
    // and a 30 degree ramp (0.866) passes.
    const float minUp = std::cos(s.maxSlope * 3.14159265f / 180.0f);
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
    for (std::size_t t = 0; t < areas.size(); ++t) {
        const Vector3& a = walkable[t * 3];
        const Vector3 n = Vector3::Cross(walkable[t * 3 + 1] - a, walkable[t * 3 + 2] - a);
        const float length = n.Length();
        // No absolute value is taken, so triangles must be wound to face up, as WorldTriangles
        // delivers them. Zero-area triangles fail the length test before the division and keep
        // RC_NULL_AREA.
        if (length > 0.0f && n.y / length >= minUp) {
            areas[t] = RC_WALKABLE_AREA;
        }
    }
    if (!rcRasterizeTriangles(&ctx, verts.data(), areas.data(), triangleCount, *solid,
                              cfg.walkableClimb)) {
        return Fail("rasterising the floor");
    }
    // Order matters: the first filter can make low obstacles within climb height walkable, and the
    // second then removes spans without head room, those included.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
        return Fail("compacting the height field");
    }
    solid.reset();
    // Blocked triangles are not rasterised; they mark the cells in a vertical band around them as
    // unwalkable. With the default settings, a flat shape at y = 0 reaches from -0.5 to 1.8.
    for (std::size_t t = 0; t + 2 < blocked.size(); t += 3) {
        float tri[9];
        float low = std::numeric_limits<float>::max();
        float high = std::numeric_limits<float>::lowest();
        for (int k = 0; k < 3; ++k) {
            const Vector3& v = blocked[t + static_cast<std::size_t>(k)];
            tri[k * 3] = v.x;
            tri[k * 3 + 1] = v.y;
            tri[k * 3 + 2] = v.z;
            low = std::min(low, v.y);
            high = std::max(high, v.y);
        }
        rcMarkConvexPolyArea(&ctx, tri, 3, low - s.agentClimb - s.cellHeight, high + s.agentHeight,
                             RC_NULL_AREA, *compact);
    }
    // Has to follow the cutting above: erosion works inward from unwalkable cells, which is what
    // keeps the radius clear around blocked shapes too.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) {
        return Fail("keeping the agent radius clear");
    }
    // Regions are grown from the distance field, so it comes first. The border size is 0 because
    // the single tile has no neighbours.
    if (!rcBuildDistanceField(&ctx, *compact) ||
        !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return Fail("finding regions");
    }
    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return Fail("tracing contours");
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
        return Fail("building polygons");
    }
    if (polys->npolys == 0) {
        Log::Error("NavMesh: the floor is too narrow or too small for the agent");
        return false;
    }
    // Recast leaves the flags for the caller to fill; a polygon with 0 is refused by the query
    // filter.
    for (int i = 0; i < polys->npolys; ++i) {
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail)) {
        return Fail("building the detail mesh");
    }

    // params only borrows the Recast arrays, so polys and detail must stay alive until
    // dtCreateNavMeshData has copied them.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        return Fail("making the Detour mesh data (too many vertices?)");
    }
    auto detour = std::make_unique<Detour>();
    detour->mesh.reset(dtAllocNavMesh());
    if (!detour->mesh) {
        dtFree(data);
        return Fail("allocating the Detour mesh");
    }
    // DT_TILE_FREE_DATA hands the block to the mesh once init succeeds. Until then it belongs to
    // this method, hence the dtFree on both failing paths.
    if (dtStatusFailed(detour->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Fail("initialising the Detour mesh");
    }
    detour->query.reset(dtAllocNavMeshQuery());
    if (!detour->query ||
        dtStatusFailed(detour->query->init(detour->mesh.get(), kMaxSearchNodes))) {
        return Fail("initialising the Detour query");
    }
    detour->filter.setIncludeFlags(kWalkFlag);
    detour->filter.setExcludeFlags(0);
    std::copy(polys->bmin, polys->bmin + 3, detour->boundsMin.begin());
    std::copy(polys->bmax, polys->bmax + 3, detour->boundsMax.begin());
    detour->polygonCount = polys->npolys;
    detour->floorOffset = cfg.ch;
    detour_ = std::move(detour);
    return true;
}

std::optional<Vector3> NavMesh::SamplePosition(const Vector3& point, float maxDistance) const {
    Vector3 nearest;
    if (!detour_ || detour_->Sample(point, maxDistance, nearest) == 0) {
        return std::nullopt;
    }
    return nearest;
}

std::optional<Vector3> NavMesh::FindClosestPoint(const Vector3& point) const {
    if (!detour_) {
        return std::nullopt;
    }
    const float p[3] = {point.x, point.y, point.z};
    float half[3];
    for (int k = 0; k < 3; ++k) {
        // Reaches the farther side of the bounds plus a margin, so the box covers the whole mesh.
        // With x = 5 and bounds 0 to 2, half is max(5, 3) + 1 = 6 and the box spans -1 to 11.
        half[k] = std::max(std::fabs(p[k] - detour_->boundsMin[k]),
                           std::fabs(p[k] - detour_->boundsMax[k])) +
                  1.0f;
    }
    Vector3 nearest;
    if (detour_->Nearest(point, half, nearest) == 0) {
        return std::nullopt;
    }
    return nearest;
}

// Works in two steps: findPath gives a corridor of neighbouring polygons, then findStraightPath
// pulls a line tight through it and yields the corners. The early returns give a default NavPath,
// which is Invalid.
NavPath NavMesh::CalculatePath(const Vector3& start, const Vector3& end) const {
    if (!detour_) {
        return {};
    }
    const Detour& d = *detour_;
    Vector3 from;
    Vector3 to;
    const dtPolyRef startRef = d.Sample(start, settings_.snapDistance, from);
    const dtPolyRef endRef = d.Sample(end, settings_.snapDistance, to);
    if (startRef == 0 || endRef == 0) {
        return {};
    }
    const float startPos[3] = {from.x, from.y + d.floorOffset, from.z};
    float endPos[3] = {to.x, to.y + d.floorOffset, to.z};
    std::array<dtPolyRef, kMaxPathPolygons> path;
    int pathCount = 0;
    const dtStatus found = d.query->findPath(startRef, endRef, startPos, endPos, &d.filter,
                                             path.data(), &pathCount, kMaxPathPolygons);
    if (dtStatusFailed(found) || pathCount == 0) {
        return {};
    }
    // Either Detour reports that it fell short, or the corridor ends on another polygon, for
    // instance when cut at kMaxPathPolygons.
    const bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || path[pathCount - 1] != endRef;
    if (partial) {
        // Moves the end onto the last polygon reached, so that the corners finish at a reachable
        // point.
        float reachable[3];
        if (dtStatusFailed(
                d.query->closestPointOnPoly(path[pathCount - 1], endPos, reachable, nullptr))) {
            return {};
        }
        std::copy(reachable, reachable + 3, endPos);
    }
    std::array<float, kMaxPathPolygons * 3> straight;
    int straightCount = 0;
    if (dtStatusFailed(d.query->findStraightPath(startPos, endPos, path.data(), pathCount,
                                                 straight.data(), nullptr, nullptr, &straightCount,
                                                 kMaxPathPolygons))) {
        return {};
    }
    std::vector<Vector3> corners;
    corners.reserve(static_cast<std::size_t>(straightCount));
    for (int i = 0; i < straightCount; ++i) {
        const float* p = &straight[static_cast<std::size_t>(i) * 3];
        corners.push_back({p[0], p[1] - d.floorOffset, p[2]});
    }
    return {partial ? NavPathStatus::Partial : NavPathStatus::Complete, std::move(corners)};
}

}  // namespace Engine
