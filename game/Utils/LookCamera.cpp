/*
 * Copies the rotation on enable and at Start, not per frame, so a later turn of the root needs
 * another UpdateData call.
 */
#include "game/Utils/LookCamera.h"

#include "engine/Core/Transform.h"
#include "game/WorldMap/WorldMapCameraController.h"

namespace Utils {

void LookCamera::UpdateData() {
    const WorldMap::WorldMapCameraController* controller =
        WorldMap::WorldMapCameraController::Instance();
    if (!controller) {
        return;
    }
    if (const Engine::Transform* root = controller->Root()) {
        GetTransform().SetRotation(root->Rotation());
    }
}

void LookCamera::OnEnable() {
    UpdateData();
}

void LookCamera::Start() {
    // Repeats the copy in case OnEnable found no controller or root.
    UpdateData();
}

}  // namespace Utils
