/*
 * Feeds the world camera controller from two sources, tweened moves and the player's gestures.
 * Moves run in two slots, one for the travel position and one for the size, so that a glide and a
 * zoom can overlap while a new move replaces the old one in its slot. Update handles gestures only
 * when both slots are idle, and sends them by finger count to drag, pinch or release, with wheel
 * and trackpad going to a zoom of their own. Screen distances become world distances through the
 * size and the camera's pixel height, which CameraPixels has to supply first.
 */
#include "game/WorldMap/WorldMapCameraPinchZoom.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Input/Input.h"
#include "engine/Tween/TweenStatus.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/EventSystem.h"

namespace WorldMap {

WorldMapCameraController* WorldMapCameraPinchZoom::Controller() {
    // The lookup is repeated whenever the reference is empty, so a controller added later is still
    // found.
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
    // Clearing the handle leaves the slot empty, so IsMoving stops counting it and a second Stop
    // has no old move to act on.
    move = {};
}

bool WorldMapCameraPinchZoom::IsMoving() const {
    return _lookAtSequence.IsActive() || _focusSequence.IsActive();
}

void WorldMapCameraPinchZoom::LookAtPositionSmooth(const Engine::Vector3& targetPosition,
                                                   float duration, Engine::Ease ease) {
    LookAtPositionSmoothAsync(targetPosition, duration, ease);
}

// The target is taken by value because the coroutine can outlive the caller's variable while it
// waits.
Engine::Task<void> WorldMapCameraPinchZoom::LookAtPositionSmoothAsync(
    Engine::Vector3 targetPosition, float duration, Engine::Ease ease) {
    WorldMapCameraController* controller = Controller();
    if (!controller) {
        co_return;
    }
    // A target at world y = 7 puts the centre of the view at y = 6. The subtraction is done in
    // world space, before the conversion to the root's coordinates.
    Engine::Vector3 end = targetPosition - Engine::Vector3::Up;
    if (const Engine::Transform* root = controller->Root()) {
        end = root->InverseTransformPoint(end);
    }
    Engine::Task<void> glide = GlideTravel(end, duration, ease);
    co_await std::move(glide);
}

Engine::Task<void> WorldMapCameraPinchZoom::GlideTravel(Engine::Vector3 end, float duration,
                                                        Engine::Ease ease) {
    WorldMapCameraController* controller = Controller();
    if (!controller) {
        co_return;
    }
    // The running glide must end first, or two tweens would write the travel position in the same
    // frames.
    Stop(_lookAtSequence);
    Engine::Ref<WorldMapCameraController> target(controller);
    Engine::TweenHandle move =
        Engine::Tweens::Vector(
            *this, [target] { return target->TravelCameraPosition(); },
            [target](Engine::Vector3 position) { target->SetTravelCameraPosition(position); }, end,
            duration)
            .SetEase(ease);
    // The slot is filled before waiting, so that IsMoving and Stop see the move while it runs. The
    // wait is on the local handle, because a later glide may put another move in the slot.
    _lookAtSequence = move;
    co_await move.AwaitCompletion();
}

WorldMapCameraPinchZoom::View WorldMapCameraPinchZoom::CurrentView() {
    WorldMapCameraController* controller = Controller();
    return controller ? View{controller->TravelCameraPosition(), controller->OrthographicSize()}
                      : View{};
}

void WorldMapCameraPinchZoom::ReturnToView(const View& view, float duration, Engine::Ease ease) {
    if (!Controller()) {
        return;
    }
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // is undefined. With limits 5 and 8, a saved size of 9 goes back to 8.
    PlayFocusSequence(std::clamp(view.size, _minZoomLimit, std::max(_minZoomLimit, _maxZoomLimit)),
                      kFocusDuration, Engine::Ease::OutFlash);
    GlideTravel(view.travel, duration, ease);
}

Engine::Vector3 WorldMapCameraPinchZoom::LookTargetShowing(const Engine::Vector3& worldPoint,
                                                           float screenY) {
    const std::optional<Engine::Vector2> pixels = CameraPixels();
    if (!pixels) {
        return worldPoint;
    }
    // The look-at puts the camera's centre one world unit below its target; the point is to
    // show `rise` above the centre, along the camera's own up.
    const float rise = (screenY - pixels->y * 0.5f) * (2.0f * _minZoomLimit / pixels->y);
    // CameraPixels has returned a value, which proves that both the controller and its camera
    // exist.
    const Engine::Vector3 up = Controller()->TrevelCamera()->GetTransform().Up();
    return worldPoint - up * rise + Engine::Vector3::Up;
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
    // The getter supplies the starting size, so a zoom that replaces another goes on from the size
    // reached and does not jump.
    _focusSequence = Engine::Tweens::Sequence(*this).Append(
        Engine::Tweens::Float(
            *this, [target] { return target->OrthographicSize(); },
            [target](float size) { target->SetOrthographicSize(size); }, orthographicSize, duration)
            .SetEase(ease));
}

namespace {

bool IsFinite(const Engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Engine::Vector2 Position(std::size_t touch) {
    return Engine::Input::GetTouch(touch).position;
}

}  // namespace

void WorldMapCameraPinchZoom::Update(float deltaTime) {
    // Gestures and tweens write the same position and size, so fingers have to wait until the move
    // is over.
    if (IsMoving()) {
        return;
    }
    // This must come before the touches are handled, so that the verdict on a new press already
    // holds for its first frame.
    HandleInteractionBegin();
    const std::size_t touches = Engine::Input::TouchCount();
    if (touches == 0) {
        // Wheel and trackpad pinch count only with no finger down: a phone's own pinch also
        // reaches us as fingers, and a held mouse is a drag.
        const float notches = Engine::Input::MouseScrollDelta().y;
        const float magnify = Engine::Input::MagnifyDelta();
        if (notches != 0.0f || magnify != 0.0f) {
            const float step = std::clamp(_wheelZoomStep, 0.0f, 0.9f);
            // With a step of 0.1, two notches give 0.9 x 0.9 = 0.81 and one notch back about 1.11;
            // a magnification of 0.25 gives 1 / 1.25 = 0.8. The step's cap of 0.9 and the
            // divisor's floor of 0.1 keep the factor positive.
            const float factor = std::pow(1.0f - step, notches) / std::max(1.0f + magnify, 0.1f);
            ProcessZoomAboutPointer(factor);
            return;  // the spring-back starts next frame
        }
    }
    // The flag stays set after the fingers lift, which is what keeps ReleaseTouch running for the
    // glide and the spring-back. Refuse clears it and so ends both.
    if (!_activateDrag) {
        return;
    }
    if (touches == 0) {
        ReleaseTouch(deltaTime);
    } else if (touches == 1) {
        // When one finger of a pinch lifts first, the other one does not become a drag; it is
        // ignored until no finger is left and ReleaseTouch clears the flag.
        if (!_zoomActivated) {
            ProcessSingleTouch();
        }
    } else {
        ProcessMultiTouch();
    }
}

bool WorldMapCameraPinchZoom::MayTakeInput() {
    return Engine::EventSystem::TakesAllInput() && !Engine::Input::IsPointerOverUI();
}

void WorldMapCameraPinchZoom::Refuse() {
    // Forgetting the old positions makes the next accepted drag start from its own first point,
    // not from where an earlier one was.
    _oldTouchPositions = {};
    _movingDirection = Engine::Vector3::Zero;
    _activateDrag = false;
}

void WorldMapCameraPinchZoom::HandleInteractionBegin() {
    // Later frames of the same press skip the check, so a drag begun on the map goes on even when
    // the finger slides over the UI.
    if (!Engine::Input::GetMouseButtonDown(0)) {
        return;
    }
    if (MayTakeInput()) {
        _activateDrag = true;
    } else {
        Refuse();
    }
}

std::optional<Engine::Vector2> WorldMapCameraPinchZoom::CameraPixels() {
    WorldMapCameraController* controller = Controller();
    const Engine::Camera* camera = controller ? controller->TrevelCamera() : nullptr;
    // Callers divide by the height, so a size of zero must not get through. A returned value also
    // tells them that Controller() is not null.
    if (!camera || camera->PixelWidth() <= 0 || camera->PixelHeight() <= 0) {
        return std::nullopt;
    }
    return Engine::Vector2{static_cast<float>(camera->PixelWidth()),
                           static_cast<float>(camera->PixelHeight())};
}

void WorldMapCameraPinchZoom::MoveTravel(const Engine::Vector3& offset) {
    const Engine::Vector3 world = GetTransform().TransformDirection(offset);
    // A NaN would stay in the travel position for good: adding to it gives NaN again, and the
    // controller's clamp would not catch it, since comparisons with NaN are false. Callers must
    // have made sure that there is a controller.
    if (!IsFinite(world)) {
        return;
    }
    Controller()->SetTravelCameraPosition(Controller()->TravelCameraPosition() + world);
}

void WorldMapCameraPinchZoom::ProcessSingleTouch() {
    const Engine::Touch touch = Engine::Input::GetTouch(0);
    const Engine::Vector2 now = touch.position;
    const std::optional<Engine::Vector2> pixels = CameraPixels();
    // A second stored position means that the last processed frame was a pinch, whose first finger
    // is no base for a drag.
    if (!_oldTouchPositions[0] || _oldTouchPositions[1] || !pixels) {
        // The first frame of a drag moves nothing; neither does a frame without pixels, which
        // starts the drag afresh.
        _oldTouchPositions = {now, std::nullopt};
        _lastTouchPosition = {now.x, now.y, 0.0f};
        return;
    }
    // World units per pixel: size 5 on 1000 pixels gives 0.01. A finger moving 50 pixels right
    // gives old minus now = -50, so the camera goes 0.5 left and the map follows the finger.
    const float scale = Controller()->OrthographicSize() / pixels->y * 2.0f;
    const Engine::Vector2 drag = (*_oldTouchPositions[0] - now) * scale;
    MoveTravel({drag.x, drag.y, 0.0f});
    if (touch.phase == Engine::TouchPhase::Began) {
        // A new touch cancels what is left of the previous glide.
        _movingDirection = Engine::Vector3::Zero;
    } else if (touch.phase == Engine::TouchPhase::Moved) {
        const Engine::Vector3 glide =
            (_lastTouchPosition - Engine::Vector3{now.x, now.y, 0.0f}) * scale;
        if (IsFinite(glide)) {
            // Phases other than Began and Moved leave the value alone, so the last real movement
            // is still there for ReleaseTouch when the finger lifts.
            _movingDirection = glide;
        }
    }
    _oldTouchPositions[0] = now;
    _lastTouchPosition = {now.x, now.y, 0.0f};
}

void WorldMapCameraPinchZoom::ProcessMultiTouch() {
    _zoomActivated = true;
    _movingDirection = Engine::Vector3::Zero;
    // Only the first two touches count; further fingers have no effect on the pinch.
    const Engine::Vector2 now0 = Position(0);
    const Engine::Vector2 now1 = Position(1);
    const std::optional<Engine::Vector2> pixels = CameraPixels();
    // The first frame of a pinch only records where the fingers are, as there is no earlier
    // distance to compare with.
    if (!_oldTouchPositions[1] || !pixels) {
        _oldTouchPositions = {now0, now1};
        _oldTouchDistance = Engine::Vector2::Distance(now0, now1);
        return;
    }
    WorldMapCameraController& controller = *Controller();
    const float size = controller.OrthographicSize();
    const float distance = Engine::Vector2::Distance(now0, now1);
    // Two fingers on one pixel have no ratio: the size stays and only the midpoint pans.
    float newSize = size;
    if (distance > 0.0f && _oldTouchDistance > 0.0f) {
        // Spreading the fingers shrinks the size: from 200 to 300 pixels apart, size 6 becomes 6 x
        // 200 / 300 = 4. The zoom limits are not applied here; the spring-back after release
        // brings the size into them.
        newSize = size * _oldTouchDistance / distance;
    }
    if (!std::isfinite(newSize)) {
        newSize = size;
    }
    // The sum of both fingers minus the screen size is twice the midpoint's offset from the
    // centre. For a midpoint held 100 pixels right of it on 1000 pixels, going from size 6 to 4
    // gives 1.2 before and 0.8 after, so the camera moves 0.4 right and the midpoint keeps its
    // world point.
    const Engine::Vector2 before =
        (*_oldTouchPositions[0] + *_oldTouchPositions[1] - *pixels) * (size / pixels->y);
    const Engine::Vector2 after = (now0 + now1 - *pixels) * (newSize / pixels->y);
    MoveTravel(Engine::Vector3{before.x - after.x, before.y - after.y, 0.0f});
    controller.SetOrthographicSize(newSize);
    _oldTouchPositions = {now0, now1};
    _oldTouchDistance = distance;
}

// Runs on every frame without fingers while _activateDrag is set, not just once at the release.
void WorldMapCameraPinchZoom::ReleaseTouch(float deltaTime) {
    _zoomActivated = false;
    _oldTouchPositions = {};
    // The cap at 1 makes a very long frame stop the glide where it would otherwise reverse it. A
    // speed of 5 and a frame of 0.02 s give k = 0.1, which leaves 90 % of the glide.
    const float k = std::clamp(deltaTime * _decreaseSpeed, 0.0f, 1.0f);
    _movingDirection = _movingDirection * (1.0f - k);
    WorldMapCameraController* controller = Controller();
    if (!controller) {
        return;
    }
    controller->SetTravelCameraPosition(controller->TravelCameraPosition() + _movingDirection);
    float size = controller->OrthographicSize();
    const float j = std::clamp(deltaTime * _zoomLimitSpeed, 0.0f, 1.0f);
    // Only a size outside the limits is moved, by a share j of what is missing: with a minimum of
    // 5, a size of 4 and j = 0.1 it becomes 4.1. As j is at most 1, it cannot overshoot the limit.
    if (size < _minZoomLimit) {
        size += (_minZoomLimit - size) * j;
    } else if (size > _maxZoomLimit) {
        size += (_maxZoomLimit - size) * j;
    }
    controller->SetOrthographicSize(size);
}

void WorldMapCameraPinchZoom::ProcessZoomAboutPointer(float sizeFactor) {
    // A wheel turn has no press that HandleInteractionBegin could judge, so the check is made here
    // for every step.
    if (!MayTakeInput()) {
        Refuse();
        return;
    }
    const std::optional<Engine::Vector2> pixels = CameraPixels();
    if (!pixels || !std::isfinite(sizeFactor) || sizeFactor <= 0.0f) {
        return;
    }
    // Update then calls ReleaseTouch on the following frames, which brings a size beyond the
    // limits back. The glide is zeroed so that the view does not slide away from the cursor
    // meanwhile.
    _activateDrag = true;
    _movingDirection = Engine::Vector3::Zero;
    WorldMapCameraController& controller = *Controller();
    const float size = controller.OrthographicSize();
    const float newSize = size * sizeFactor;
    // The world point under the cursor stays under it: its offset from the screen centre
    // scales with the size.
    const Engine::Vector3 cursor = Engine::Input::MousePosition();
    // A cursor 250 pixels right of the centre on 1000 pixels, with the size going from 5 to 4.5,
    // gives 500 x 0.0005 = 0.25. That is the shrinkage of its offset from 2.5 to 2.25, so the
    // camera moves right by just that much.
    const Engine::Vector2 fromCentre =
        (Engine::Vector2{cursor.x, cursor.y} * 2.0f - *pixels) * ((size - newSize) / pixels->y);
    MoveTravel({fromCentre.x, fromCentre.y, 0.0f});
    controller.SetOrthographicSize(newSize);
}

void WorldMapCameraPinchZoom::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    // Only tuning values are visited; touch state, running moves and the cached controller belong
    // to the moment.
    visitor("_decreaseSpeed", _decreaseSpeed);
    visitor("_minZoomLimit", _minZoomLimit);
    visitor("_maxZoomLimit", _maxZoomLimit);
    visitor("_zoomLimitSpeed", _zoomLimitSpeed);
    visitor("_wheelZoomStep", _wheelZoomStep);
}

}  // namespace WorldMap
