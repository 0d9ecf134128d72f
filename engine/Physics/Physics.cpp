/*
 * Casts a ray against the enabled colliders and collects the hits. The camera overloads turn a
 * screen point into a ray and end in the Ray overload, which normalizes the direction, skips
 * colliders of other runtimes and sorts what is left.
 */
#include "engine/Physics/Physics.h"

#include <algorithm>
#include <optional>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Physics/Collider.h"
#include "engine/Render/Camera.h"

namespace Engine {

namespace {
bool InCurrentRuntime(const Collider& collider) {
    const Scene* scene = collider.GetGameObject().GetScene();
    // With no current runtime every collider passes; otherwise one whose object is in no scene is
    // left out.
    return !Runtime::HasCurrent() || (scene && &scene->GetRuntime() == &Runtime::Current());
}
}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray) {
    std::vector<RaycastHit> hits;
    const Vector3 direction = ray.direction.Normalized();
    if (direction.SqrLength() == 0.0f) {
        return hits;
    }
    const Ray unit{ray.origin, direction};
    for (Collider* collider : Collider::AllEnabled()) {
        if (!InCurrentRuntime(*collider)) {
            continue;
        }
        if (const std::optional<float> distance = collider->Raycast(unit)) {
            hits.push_back({collider, *distance, unit.GetPoint(*distance)});
        }
    }
    // The sort must be stable for ties: distances 2, 7, 2 become 7, 2, 2 with the earlier 2 still
    // ahead.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance > b.distance;
    });
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Camera& camera, Vector2 screenPoint) {
    return RaycastAll(camera.ScreenPointToRay(screenPoint));
}

std::vector<RaycastHit> Physics::RaycastAllFromMainCamera(Vector2 screenPoint) {
    const Camera* camera = Camera::Main();
    return camera ? RaycastAll(*camera, screenPoint) : std::vector<RaycastHit>{};
}

}  // namespace Engine
