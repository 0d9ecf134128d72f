/*
 * Keeps one process-wide navigation mesh and answers path and nearest-point queries from it.
 * Queries go through Mesh(), which compares the stored runtime serial and scene generation with
 * the current ones and rebuilds on a mismatch. Rebuild and SetSettings just mark the mesh stale,
 * so several changes before a query cost one build.
 */
#include "engine/Navigation/Navigation.h"

#include <cstdint>

#include "engine/Core/Runtime.h"

namespace Engine {

namespace {

struct Built {
    NavMesh mesh;
    NavMesh::Settings settings;
    std::uint64_t runtimeSerial = 0;
    std::uint64_t sceneGeneration = 0;
    bool stale = true;
};

Built& State() {
    static Built built;
    return built;
}

}  // namespace

const NavMesh& Navigation::Mesh() {
    Built& built = State();
    if (!Runtime::HasCurrent()) {
        // Without a runtime the mesh is emptied and left stale, so the next runtime forces a
        // build.
        built.mesh.Clear();
        built.stale = true;
        return built.mesh;
    }
    Runtime& runtime = Runtime::Current();
    if (built.stale || built.runtimeSerial != runtime.Serial() ||
        built.sceneGeneration != runtime.SceneGeneration()) {
        built.runtimeSerial = runtime.Serial();
        built.sceneGeneration = runtime.SceneGeneration();
        built.stale = false;
        built.mesh.BuildFor(runtime, built.settings);
    }
    return built.mesh;
}

NavPath Navigation::CalculatePath(const Vector3& start, const Vector3& end) {
    return Mesh().CalculatePath(start, end);
}

std::optional<Vector3> Navigation::FindClosestPoint(const Vector3& point) {
    return Mesh().FindClosestPoint(point);
}

void Navigation::Rebuild() {
    State().stale = true;
}

void Navigation::SetSettings(const NavMesh::Settings& settings) {
    State().settings = settings;
    State().stale = true;
}

}  // namespace Engine
