#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Math/MathFormat.h"
#include "engine/Navigation/NavMesh.h"
#include "engine/Navigation/NavMeshSurface.h"
#include "engine/Navigation/NavigationComponents.h"
#include "engine/Scene/SceneLoader.h"
#include "engine/Services/Log.h"
#include "tests/TestWorld.h"

using namespace Engine;

namespace {

// Horizontal distance: path points are compared on the floor plane, heights separately.
float FlatDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Every point along the path, a few centimetres apart, lies on the mesh: no segment cuts
// across a gap, a wall or a cut-out.
void ExpectPathOnMesh(const NavMesh& mesh, const NavPath& path) {
    const std::vector<Vector3>& c = path.Corners();
    for (std::size_t i = 1; i < c.size(); ++i) {
        const int steps = std::max(1, static_cast<int>(FlatDistance(c[i - 1], c[i]) / 0.05f));
        for (int k = 0; k <= steps; ++k) {
            const Vector3 p =
                Vector3::Lerp(c[i - 1], c[i], static_cast<float>(k) / static_cast<float>(steps));
            ASSERT_TRUE(mesh.SamplePosition(p, 0.05f).has_value())
                << "segment " << i << " leaves the mesh at " << testing::PrintToString(p);
        }
    }
}

// One floor of rectangles (agent radius 0.3 m, cells of 0.1 m), all at y = 0:
//   an L corridor: x 0..10 by z 0..2, then x 8..10 up to z 12;
//   an island at x 20..23, z 0..3;
//   two rooms joined by a 1.2 m door (z 20..24), two joined by a 0.5 m slot (z 30..34);
//   a room at z 40..48 with a cut-out wall (x 3.5..4.5, z 40..46);
//   a non-convex L polygon on an object moved to x = 100, its points listed clockwise.
class NavigationFloor : public ::testing::Test {
protected:
    NavigationFloor() {
        AddRects("Corridor", {{0, 0, 10, 2}, {8, 2, 2, 10}});
        AddRects("Island", {{20, 0, 3, 3}});
        AddRects("Door", {{0, 20, 4, 4}, {5, 20, 4, 4}, {4, 21.4f, 1, 1.2f}});
        AddRects("Slot", {{0, 30, 4, 4}, {5, 30, 4, 4}, {4, 31.75f, 1, 0.5f}});
        AddRects("Room", {{0, 40, 8, 8}});
        AddRects("Wall", {{3.5f, 40, 1, 6}}).SetWalkable(false);
        GameObject& shape = runtime.CreateObject("Shape");
        shape.GetTransform().SetLocalPosition({100, 0, 0});
        NavMeshSurface& polygon = shape.AddComponent<NavMeshSurface>();
        polygon.Polygons().push_back(
            {{{0, 0, 0}, {0, 0, 6}, {2, 0, 6}, {2, 0, 2}, {6, 0, 2}, {6, 0, 0}}});
        built = mesh.BuildFor(runtime);
    }

    NavMeshSurface& AddRects(const char* name, std::vector<Rect> rects) {
        NavMeshSurface& surface = runtime.CreateObject(name).AddComponent<NavMeshSurface>();
        surface.Rectangles() = std::move(rects);
        return surface;
    }

    LogCapture log;
    Runtime runtime;
    NavMesh mesh;
    bool built = false;
};

struct PathCase {
    const char* name;
    Vector3 start;
    Vector3 end;
    NavPathStatus status;
    int minCorners;
    int maxCorners;
    Vector3 first;  // expected first corner (the start on the mesh)
    Vector3 last;   // expected last corner (the end, or the reachable point nearest to it)
    float tolerance;
};

const PathCase kPathCases[] = {
    {"StraightLine",
     {1, 0, 1},
     {7, 0, 1},
     NavPathStatus::Complete,
     2,
     2,
     {1, 0, 1},
     {7, 0, 1},
     0.02f},
    {"LCorridorTurnsTheCorner",
     {1, 0, 1},
     {9, 0, 11},
     NavPathStatus::Complete,
     3,
     4,
     {1, 0, 1},
     {9, 0, 11},
     0.02f},
    {"StartOffTheMeshIsSnapped",
     {1, 0, -0.5f},
     {7, 0, 1},
     NavPathStatus::Complete,
     2,
     3,
     {1, 0, 0.3f},
     {7, 0, 1},
     0.15f},
    {"UnreachableIslandIsPartial",
     {1, 0, 1},
     {21.5f, 0, 1.5f},
     NavPathStatus::Partial,
     2,
     4,
     {1, 0, 1},
     {9.7f, 0, 2.1f},
     0.7f},
    {"DoorOfAgentWidthPlusStaysOpen",
     {2, 0, 22},
     {7, 0, 22},
     NavPathStatus::Complete,
     2,
     4,
     {2, 0, 22},
     {7, 0, 22},
     0.02f},
    {"SlotNarrowerThanTheAgentIsClosed",
     {2, 0, 32},
     {7, 0, 32},
     NavPathStatus::Partial,
     2,
     4,
     {2, 0, 32},
     {3.8f, 0, 32},
     0.2f},
    {"CutOutIsWalkedAround",
     {2, 0, 41},
     {6, 0, 41},
     NavPathStatus::Complete,
     4,
     6,
     {2, 0, 41},
     {6, 0, 41},
     0.02f},
    {"NonConvexPolygonTurnsItsCorner",
     {101, 0, 5},
     {105, 0, 1},
     NavPathStatus::Complete,
     3,
     4,
     {101, 0, 5},
     {105, 0, 1},
     0.02f},
    {"StartOutOfReachIsInvalid", {1, 0, -3}, {7, 0, 1}, NavPathStatus::Invalid, 0, 0, {}, {}, 0},
    {"EndOutOfReachIsInvalid", {1, 0, 1}, {15, 0, 1}, NavPathStatus::Invalid, 0, 0, {}, {}, 0},
};

class NavigationPaths : public NavigationFloor, public ::testing::WithParamInterface<PathCase> {};

}  // namespace

TEST_P(NavigationPaths, FindsTheExpectedPath) {
    ASSERT_TRUE(built) << testing::PrintToString(log.Texts(LogLevel::Error));
    const PathCase& c = GetParam();
    const NavPath path = mesh.CalculatePath(c.start, c.end);
    EXPECT_EQ(path.Status(), c.status);
    EXPECT_EQ(path.Success(), c.status == NavPathStatus::Complete);
    const std::vector<Vector3>& corners = path.Corners();
    ASSERT_GE(static_cast<int>(corners.size()), c.minCorners);
    ASSERT_LE(static_cast<int>(corners.size()), c.maxCorners);
    if (corners.empty()) {
        return;
    }
    EXPECT_LE(FlatDistance(corners.front(), c.first), c.tolerance)
        << testing::PrintToString(corners.front());
    EXPECT_LE(FlatDistance(corners.back(), c.last), c.tolerance)
        << testing::PrintToString(corners.back());
    for (const Vector3& corner : corners) {
        EXPECT_NEAR(corner.y, 0.0f, 0.02f) << "corners lie on the floor";
    }
    ExpectPathOnMesh(mesh, path);
}

INSTANTIATE_TEST_SUITE_P(Navigation, NavigationPaths, ::testing::ValuesIn(kPathCases),
                         [](const testing::TestParamInfo<PathCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(NavigationFloor, TurnsTheCornerCloseToTheInnerCorner) {
    // Shortest way round the L's inner corner (8, 2), kept an agent radius away from it.
    const NavPath path = mesh.CalculatePath({1, 0, 1}, {9, 0, 11});
    ASSERT_TRUE(path.Success());
    const std::vector<Vector3>& c = path.Corners();
    const bool nearCorner = std::any_of(c.begin() + 1, c.end() - 1, [](const Vector3& p) {
        return FlatDistance(p, {8, 0, 2}) < 0.6f && p.x >= 8.0f && p.z <= 2.0f;
    });
    EXPECT_TRUE(nearCorner) << testing::PrintToString(c);
    EXPECT_LT(path.Length(), Vector3::Distance({1, 0, 1}, {8, 0, 2}) +
                                 Vector3::Distance({8, 0, 2}, {9, 0, 11}) + 0.5f);
}

TEST_F(NavigationFloor, SamplesTheNearestPointOnTheFloor) {
    ASSERT_TRUE(built);
    struct Sample {
        Vector3 point;
        float maxDistance;
        std::optional<Vector3> expected;
    };
    const Sample samples[] = {
        {{5, 1, 1}, 1.5f, Vector3{5, 0, 1}},       // above the floor: straight down
        {{5, 0, -1}, 1.5f, Vector3{5, 0, 0.3f}},   // beside it: onto the eroded edge
        {{5, 0, -1}, 1.0f, std::nullopt},          // 1.3 m away: out of reach
        {{4, 0, 43}, 2.0f, Vector3{3.2f, 0, 43}},  // inside the cut-out: to its side
        {{103, 0, 4}, 1.0f, std::nullopt},         // in the polygon's notch, > 1 m from it
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(testing::PrintToString(s.point));
        const std::optional<Vector3> found = mesh.SamplePosition(s.point, s.maxDistance);
        ASSERT_EQ(found.has_value(), s.expected.has_value());
        if (found) {
            EXPECT_LE(FlatDistance(*found, *s.expected), 0.15f) << testing::PrintToString(*found);
            EXPECT_NEAR(found->y, 0.0f, 0.02f);
        }
    }
    const std::optional<Vector3> closest = mesh.FindClosestPoint({5, 0, -50});
    ASSERT_TRUE(closest.has_value());
    EXPECT_LE(FlatDistance(*closest, {5, 0, 0.3f}), 0.15f) << testing::PrintToString(*closest);
}

TEST(Navigation, WithoutAMeshEveryQueryFails) {
    LogCapture log;
    Runtime runtime;
    NavMesh mesh;
    EXPECT_FALSE(mesh.BuildFor(runtime));  // no surfaces at all
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "NavMesh: no walkable surface; there is no navigation mesh"));
    EXPECT_FALSE(mesh.IsBuilt());
    EXPECT_EQ(mesh.CalculatePath({0, 0, 0}, {1, 0, 0}).Status(), NavPathStatus::Invalid);
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 10.0f).has_value());
    EXPECT_FALSE(mesh.FindClosestPoint({0, 0, 0}).has_value());
}

TEST(Navigation, IgnoresSurfacesThatAreOffAndRebuildsOnDemand) {
    LogCapture log;
    Runtime runtime;
    NavMesh mesh;
    GameObject& floor = runtime.CreateObject("Floor");
    floor.AddComponent<NavMeshSurface>().Rectangles() = {{0, 0, 4, 4}, {8, 0, 4, 4}};
    GameObject& bridge = runtime.CreateObject("Bridge");
    bridge.AddComponent<NavMeshSurface>().Rectangles() = {{4, 1, 4, 2}};
    bridge.SetActive(false);
    ASSERT_TRUE(mesh.BuildFor(runtime));
    EXPECT_EQ(mesh.CalculatePath({1, 0, 2}, {11, 0, 2}).Status(), NavPathStatus::Partial);

    bridge.SetActive(true);
    ASSERT_TRUE(mesh.BuildFor(runtime));
    EXPECT_EQ(mesh.CalculatePath({1, 0, 2}, {11, 0, 2}).Status(), NavPathStatus::Complete);
}

TEST(Navigation, TooNarrowFloorBuildsNoMesh) {
    LogCapture log;
    Runtime runtime;
    NavMesh mesh;
    runtime.CreateObject("Plank").AddComponent<NavMeshSurface>().Rectangles() = {{0, 0, 5, 0.4f}};
    EXPECT_FALSE(mesh.BuildFor(runtime));
    EXPECT_FALSE(mesh.IsBuilt());
    EXPECT_FALSE(log.Texts(LogLevel::Error).empty());
}

TEST(Navigation, BuildsFromASceneFile) {
    // A lobby of a rectangle and a polygon leading up into its far corner, cut by a desk.
    HotelTests::TestWorld world;
    Scene& scene = world.LoadScene("scenes/nav-floor.json");

    NavMesh mesh;
    ASSERT_TRUE(mesh.BuildFor(scene));
    // The desk cuts the corridor in two; the polygon leads up into the far corner.
    EXPECT_EQ(mesh.CalculatePath({11, 0, 1}, {19, 0, 7}).Status(), NavPathStatus::Partial);
    const NavPath path = mesh.CalculatePath({14, 0, 1}, {19, 0, 7});
    EXPECT_TRUE(path.Success());
    EXPECT_GE(path.Corners().size(), 3u);
    ExpectPathOnMesh(mesh, path);
}
