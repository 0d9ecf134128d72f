#include "game/WorldMap/WorldMapCameraPinchZoom.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Tween/TweenStatus.h"
#include "engine/Tween/Tweens.h"

namespace WorldMap {

WorldMapCameraController* WorldMapCameraPinchZoom::Controller() {
    if (!_controller) {
        _controller = GetGameObject().GetComponent<WorldMapCameraController>();
    }
    return _controller.Get();
}

void WorldMapCameraPinchZoom::Awake() {
    Activate();
}

void WorldMapCameraPinchZoom::Activate() {
    _activated = true;
    _oldTouchDistance = 0.0f;
    _lastTouchPosition = Engine::Vector3::Zero;
    _movingDirection = Engine::Vector3::Zero;
    _activateDrag = false;
    _zoomActivated = false;
    Stop(_lookAtSequence);
    Stop(_focusSequence);
}

void WorldMapCameraPinchZoom::Deactivate() {
    _activated = false;
    Stop(_lookAtSequence);
    Stop(_focusSequence);
}

void WorldMapCameraPinchZoom::Stop(Engine::TweenHandle& move) {
    move.Kill();
    move = {};
}

bool WorldMapCameraPinchZoom::IsMoving() const {
    return _lookAtSequence.IsActive() || _focusSequence.IsActive();
}

void WorldMapCameraPinchZoom::LookAtPositionSmooth(const Engine::Vector3& targetPosition,
                                                   float duration, Engine::Ease ease) {
    LookAtPositionSmoothAsync(targetPosition, duration, ease);
}

Engine::Task<void> WorldMapCameraPinchZoom::LookAtPositionSmoothAsync(
    Engine::Vector3 targetPosition, float duration, Engine::Ease ease) {
    WorldMapCameraController* controller = Controller();
    if (!controller) {
        co_return;
    }
    Engine::Vector3 end = targetPosition - Engine::Vector3::Up;
    if (const Engine::Transform* root = controller->Root()) {
        end = root->InverseTransformPoint(end);
    }
    Stop(_lookAtSequence);
    Engine::Ref<WorldMapCameraController> target(controller);
    Engine::TweenHandle move =
        Engine::Tweens::Vector(
            *this, [target] { return target->TravelCameraPosition(); },
            [target](Engine::Vector3 position) { target->SetTravelCameraPosition(position); }, end,
            duration)
            .SetEase(ease);
    _lookAtSequence = move;
    co_await move.AwaitCompletion();
}

void WorldMapCameraPinchZoom::Focus() {
    PlayFocusSequence(_minZoomLimit, kFocusDuration, Engine::Ease::OutFlash);
}

void WorldMapCameraPinchZoom::UnFocus() {
    PlayFocusSequence(_minZoomLimit + kUnFocusExtraSize, kFocusDuration, Engine::Ease::OutFlash);
}

void WorldMapCameraPinchZoom::PlayFocusSequence(float orthographicSize, float duration,
                                                Engine::Ease ease) {
    Stop(_focusSequence);
    WorldMapCameraController* controller = Controller();
    if (!controller) {
        return;
    }
    Engine::Ref<WorldMapCameraController> target(controller);
    _focusSequence = Engine::Tweens::Sequence(*this).Append(
        Engine::Tweens::Float(
            *this, [target] { return target->OrthographicSize(); },
            [target](float size) { target->SetOrthographicSize(size); }, orthographicSize, duration)
            .SetEase(ease));
}

void WorldMapCameraPinchZoom::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_decreaseSpeed", _decreaseSpeed);
    visitor("_minZoomLimit", _minZoomLimit);
    visitor("_maxZoomLimit", _maxZoomLimit);
    visitor("_zoomLimitSpeed", _zoomLimitSpeed);
}

}  // namespace WorldMap
