#pragma once

#include <array>
#include <optional>

#include "engine/Core/FieldVisitor.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Object/Object.h"
#include "engine/Tasks/Task.h"
#include "engine/Tween/Easing.h"
#include "engine/Tween/TweenHandle.h"
#include "engine/Tween/TweenSequence.h"
#include "game/Core/Singleton/Singleton.h"
#include "game/WorldMap/WorldMapCameraController.h"

namespace WorldMap {

// The scripted camera moves the game asks for: focus (zoom in on a tapped area), unfocus (zoom
// back out when its panel closes) and look-at (glide so that a world point comes into view).
// It never moves the camera itself: it edits the wanted size and the travel position of the
// WorldMapCameraController on the same object, which clamps and applies them every frame.
// Moves are tweens of the engine clock bound to this component.
//
// Every frame (Update) it also turns the touches into camera movement: one finger drags with a
// glide after release, two pinch about their midpoint, and with no finger down the size springs
// back into [_minZoomLimit, _maxZoomLimit]. Whether a touch sequence may move the camera is
// decided once, on the frame the primary pointer goes down. The mouse wheel and a trackpad pinch
// zoom about the cursor as sequences of their own. Touches wait while a move runs (IsMoving).
// A frame with a camera without pixels moves nothing. Main thread only.
class WorldMapCameraPinchZoom : public Core::Singleton::Singleton<WorldMapCameraPinchZoom> {
public:
    // How long the focus moves take [s], and how far UnFocus zooms out beyond _minZoomLimit
    // [world units of orthographic size].
    static constexpr float kFocusDuration = 0.15f;
    static constexpr float kUnFocusExtraSize = 4.0f;

    // The controller on this object, looked up on first use; nullptr when there is none (every
    // move then does nothing).
    WorldMapCameraController* Controller();

    // Resets the touch state and stops both moves where they are. Runs when the object is
    // created.
    void Activate();
    // Stops both moves where they are.
    void Deactivate();
    bool Activated() const { return _activated; }

    // Glides the travel position over `duration` [s] to the point one world unit below
    // `targetPosition` [world], taken into the coordinates of the controller's Root; replaces a
    // running look-at move from wherever the camera is. The controller's clamp and fixed depth
    // still apply to every step.
    void LookAtPositionSmooth(const Engine::Vector3& targetPosition, float duration,
                              Engine::Ease ease);
    // The same; completes when the move ends: finished, stopped or replaced.
    Engine::Task<void> LookAtPositionSmoothAsync(Engine::Vector3 targetPosition, float duration,
                                                 Engine::Ease ease);
    // Zooms in to _minZoomLimit over kFocusDuration, out-flash easing.
    void Focus();
    // Zooms out to _minZoomLimit + kUnFocusExtraSize over kFocusDuration, out-flash easing.
    void UnFocus();
    // Glides the wanted size from where it is now to `orthographicSize` over `duration` [s];
    // replaces a running focus move. Not awaitable.
    void PlayFocusSequence(float orthographicSize, float duration, Engine::Ease ease);

    // What the camera shows: its travel position and wanted size.
    struct View {
        Engine::Vector3 travel;
        float size = 0.0f;
    };
    View CurrentView();
    // Goes back to `view` with the moves and times of UnFocus and of a panel's look-at: the
    // size over kFocusDuration (out-flash, kept inside the zoom limits), the travel position over
    // `duration` [s] with `ease`.
    void ReturnToView(const View& view, float duration, Engine::Ease ease);
    // The look-at target (for LookAtPositionSmooth) that leaves `worldPoint` at `screenY`
    // [pixels from the bottom] in the middle of the screen's width once the focus size
    // (_minZoomLimit) is reached; `worldPoint` itself without a camera.
    Engine::Vector3 LookTargetShowing(const Engine::Vector3& worldPoint, float screenY);

    // A look-at or a focus move is running (a stopped move no longer counts).
    bool IsMoving() const;
    float MinZoomLimit() const { return _minZoomLimit; }
    float MaxZoomLimit() const { return _maxZoomLimit; }

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update(float deltaTime) override;

private:
    void HandleInteractionBegin();
    void ProcessSingleTouch();
    void ProcessMultiTouch();
    void ReleaseTouch(float deltaTime);
    // Mouse wheel and trackpad pinch: zooms about the cursor and starts the spring-back.
    void ProcessZoomAboutPointer(float sizeFactor);
    // Whether the sequence that begins now may move the camera: not over the UI, and not while
    // the UI event system is off, absent or held to one control.
    static bool MayTakeInput();
    void Refuse();
    // The camera's pixel size, or nothing when it is absent or has no pixels to divide by.
    std::optional<Engine::Vector2> CameraPixels();
    // `offset` from this object's axes to the world's (rotation only), added to the travel
    // position; a value that is not finite is dropped.
    void MoveTravel(const Engine::Vector3& offset);

    // Glides the travel position to `end` [travel coordinates]; the running look-at move.
    Engine::Task<void> GlideTravel(Engine::Vector3 end, float duration, Engine::Ease ease);
    // Kills a running move without completing it: its last value stays.
    static void Stop(Engine::TweenHandle& move);

    Engine::Ref<WorldMapCameraController> _controller;
    float _decreaseSpeed = 0.0f;  // [1/s] damping of the glide after a drag
    float _minZoomLimit = 0.0f;   // spring-back range of the size, and the focus size
    float _maxZoomLimit = 0.0f;
    float _zoomLimitSpeed = 0.0f;  // [1/s] rate of the spring-back
    // Finger positions of the previous processed frame [screen pixels]: the first finger, and
    // the second during a pinch.
    std::array<std::optional<Engine::Vector2>, 2> _oldTouchPositions;
    float _oldTouchDistance = 0.0f;      // [pixels]
    Engine::Vector3 _lastTouchPosition;  // [screen pixels], z 0
    Engine::Vector3 _movingDirection;    // glide per frame, in travel coordinates
    bool _activateDrag = false;
    bool _zoomActivated = false;
    Engine::TweenHandle _lookAtSequence;
    Engine::TweenSequence _focusSequence;
    bool _activated = false;
    // Share of the size taken off per wheel notch toward the user's view (0.1: a notch away
    // from the user shows 10 % less height); below 0 or 1 and above is clamped.
    float _wheelZoomStep = 0.1f;
};

}  // namespace WorldMap
