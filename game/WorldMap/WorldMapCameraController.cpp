/*
 * Turns a wanted size and travel position into what the world camera shows. Others write those two
 * values at any time, and LateUpdate then clamps the size, clamps and applies the position,
 * recomputes the visible rectangle and passes it to the listeners, in that order. The rectangle
 * links one frame to the next, since the position clamp measures the view by the one computed
 * before. While the controller is disabled, none of this runs per frame and the last rectangle
 * stays.
 */
#include "game/WorldMap/WorldMapCameraController.h"

#include <algorithm>

namespace WorldMap {

Engine::Transform* WorldMapCameraController::Root() const {
    Engine::GameObject* root = _root.Get();
    return root ? &root->GetTransform() : nullptr;
}

void WorldMapCameraController::EnableController() {
    _enabledController = true;
    // On the first call, from Awake, _cameraRect is still empty, so the position clamp only keeps
    // the centre of the view inside the limit.
    ClampOrthographicSize();
    ClampCameraInLimits();
}

void WorldMapCameraController::DisableController() {
    _enabledController = false;
    if (Engine::Camera* camera = _trevelCamera.Get()) {
        // Only the camera is changed. _orthographicSize keeps the wanted value, which
        // EnableController applies again.
        camera->SetSize(_cameraDefaultSize);
    }
}

void WorldMapCameraController::ClampOrthographicSize() {
    // The clamped value is written back to the field, so tweens and gestures that read the size go
    // on from the bounded one.
    if (_orthographicSize < _minOrtographicSize) {
        _orthographicSize = _minOrtographicSize;
    } else if (_orthographicSize > _maxOrtographicSize) {
        _orthographicSize = _maxOrtographicSize;
    }
    if (Engine::Camera* camera = _trevelCamera.Get()) {
        camera->SetSize(_orthographicSize);
        camera->SetClosestSize(_minOrtographicSize);
    }
}

void WorldMapCameraController::ClampCameraInLimits() {
    const float halfCameraWidth = _cameraRect.width * 0.5f;
    const float halfCameraHeight = _cameraRect.height * 0.5f;
    const float halfLimitWidth = _worldLimit.width * 0.5f;
    const float halfLimitHeight = _worldLimit.height * 0.5f;
    const float limitCenterX = _worldLimit.x + halfLimitWidth;
    const float limitCenterY = _worldLimit.y + halfLimitHeight;

    // Right and top first, so that a view larger than the limit ends on its left and bottom.
    Engine::Vector3& travel = _travelCameraPosition;
    // With a limit from 0 to 20 and a view 8 wide, x = 18 would reach 22 and becomes 16. With a
    // view 30 wide, x = 10 first becomes 5 and the left check then makes it 15, so the view spans
    // 0 to 30.
    if (travel.x + halfCameraWidth > limitCenterX + halfLimitWidth) {
        travel.x = limitCenterX + halfLimitWidth - halfCameraWidth;
    }
    if (travel.x - halfCameraWidth < limitCenterX - halfLimitWidth) {
        travel.x = limitCenterX - halfLimitWidth + halfCameraWidth;
    }
    if (travel.y + halfCameraHeight > limitCenterY + halfLimitHeight) {
        travel.y = limitCenterY + halfLimitHeight - halfCameraHeight;
    }
    if (travel.y - halfCameraHeight < limitCenterY - halfLimitHeight) {
        travel.y = limitCenterY - halfLimitHeight + halfCameraHeight;
    }
    travel.z = _travelCameraZ;
    if (Engine::Camera* camera = _trevelCamera.Get()) {
        camera->GetTransform().SetLocalPosition(travel);
    }
}

void WorldMapCameraController::UpdateCameraRect() {
    const Engine::Camera* camera = _trevelCamera.Get();
    if (!camera) {
        return;
    }
    // The orthographic size is half the view's height: size 5 with an aspect of 2 gives a
    // rectangle 20 wide and 10 high.
    const float height = 2.0f * camera->Size();
    const float width = height * camera->Aspect();
    _cameraRect = Engine::Rect::FromCenter({_travelCameraPosition.x, _travelCameraPosition.y},
                                           {width, height});
}

void WorldMapCameraController::AddUpdateListener(IWorldCameraUpdatedListener* updatedListener) {
    // The pointer is stored without ownership or a null check, so a listener must be valid and
    // must remove itself before it is destroyed.
    _updatedListeners.push_back(updatedListener);
}

void WorldMapCameraController::RemoveUpdateListener(IWorldCameraUpdatedListener* updatedListener) {
    const auto found =
        std::find(_updatedListeners.begin(), _updatedListeners.end(), updatedListener);
    if (found != _updatedListeners.end()) {
        _updatedListeners.erase(found);
    }
}

void WorldMapCameraController::Awake() {
    EnableController();
}

void WorldMapCameraController::LateUpdate(float) {
    if (!_enabledController) {
        return;
    }
    ClampOrthographicSize();
    ClampCameraInLimits();  // still with the previous frame's rectangle
    UpdateCameraRect();
    // The loop runs over the vector itself, so adding or removing a listener from inside the
    // callback would invalidate its iterators.
    for (IWorldCameraUpdatedListener* listener : _updatedListeners) {
        listener->OnCameraUpdated(_cameraRect);
    }
}

void WorldMapCameraController::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    // _cameraDefaultSize is not among the visited fields, so it keeps the value from its
    // declaration.
    visitor("_trevelCamera", _trevelCamera);
    visitor("_travelCameraZ", _travelCameraZ);
    visitor("_root", _root);
    visitor("_minOrtographicSize", _minOrtographicSize);
    visitor("_maxOrtographicSize", _maxOrtographicSize);
    visitor("_orthographicSize", _orthographicSize);
    visitor("_worldLimit", _worldLimit);
    visitor("_travelCameraPosition", _travelCameraPosition);
}

}  // namespace WorldMap
