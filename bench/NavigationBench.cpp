/*
 * Times the navigation mesh on a generated floor of rooms and doors: first building it, then
 * finding a path across it. AddFloor puts the whole floor on one surface component, which BuildFor
 * turns into polygons. The path benchmark builds its mesh once, before the timed loop, so its
 * figure holds queries only.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Navigation/NavMesh.h"
#include "engine/Navigation/NavMeshSurface.h"

namespace {

using Engine::NavMesh;
using Engine::NavMeshSurface;
using Engine::Rect;
using Engine::Runtime;

constexpr int kRooms = 8;           // per side
constexpr float kRoomSize = 8.0f;   // [m], walls of 0.4 m between rooms
constexpr float kWall = 0.4f;       // [m]
constexpr float kDoorWidth = 1.2f;  // [m]

// A 64 x 64 m floor: 8 x 8 rooms, each joined to its right and forward neighbours by a door.
void AddFloor(Runtime& runtime) {
    std::vector<Rect> rects;
    for (int i = 0; i < kRooms; ++i) {
        for (int j = 0; j < kRooms; ++j) {
            const float x = static_cast<float>(i) * kRoomSize;
            const float z = static_cast<float>(j) * kRoomSize;
            const float inner = kRoomSize - kWall;
            // Half a wall is left out on each side: the first room spans 0.2 to 7.8 and the next
            // starts at 8.2.
            rects.push_back({x + kWall / 2, z + kWall / 2, inner, inner});
            const float doorAt = (kRoomSize - kDoorWidth) / 2;
            // The door fills the wall gap exactly, 7.8 to 8.2 for the first room, so it touches
            // both rooms and joins them. The last column has no right neighbour. In all there are
            // 64 rooms and 112 doors.
            if (i + 1 < kRooms) {
                rects.push_back({x + kRoomSize - kWall / 2, z + doorAt, kWall, kDoorWidth});
            }
            if (j + 1 < kRooms) {
                rects.push_back({x + doorAt, z + kRoomSize - kWall / 2, kDoorWidth, kWall});
            }
        }
    }
    runtime.CreateObject("Floor").AddComponent<NavMeshSurface>().Rectangles() = std::move(rects);
}

void BM_NavMeshBuildRooms(benchmark::State& state) {
    Runtime runtime;
    AddFloor(runtime);
    NavMesh mesh;
    for (auto _ : state) {
        if (!mesh.BuildFor(runtime)) {
            state.SkipWithError("the floor built no mesh");
            // SkipWithError does not leave the loop by itself.
            break;
        }
    }
    state.counters["polygons"] = static_cast<double>(mesh.PolygonCount());
}
BENCHMARK(BM_NavMeshBuildRooms)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Corner room to the opposite corner room: two nearest-polygon look-ups, the polygon search
// and the straight path.
void BM_NavMeshPathAcrossRooms(benchmark::State& state) {
    Runtime runtime;
    AddFloor(runtime);
    NavMesh mesh;
    if (!mesh.BuildFor(runtime)) {
        state.SkipWithError("the floor built no mesh");
        return;
    }
    // Kept outside the loop so that the counter can report the last path's corners.
    std::size_t corners = 0;
    for (auto _ : state) {
        // Both points lie inside rooms, not in walls: 2 is within 0.2 to 7.8, and 62 within 56.2
        // to 63.8.
        const Engine::NavPath path = mesh.CalculatePath({2, 0, 2}, {62, 0, 62});
        if (!path.Success()) {
            state.SkipWithError("no complete path across the floor");
            break;
        }
        corners = path.Corners().size();
        benchmark::DoNotOptimize(corners);
    }
    state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_NavMeshPathAcrossRooms)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
