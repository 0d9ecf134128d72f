#pragma once

#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Rect.h"
#include "engine/Math/Vector3.h"
#include "engine/Object/Object.h"
#include "engine/Render/Camera.h"
#include "game/Core/Singleton/Singleton.h"
#include "game/WorldMap/IWorldCameraUpdatedListener.h"

namespace WorldMap {

// Owner of the world camera. Other camera behaviours only write the wanted orthographic size
// and the travel position; once per frame (LateUpdate, after input, flows and tweens) this
// clamps both, applies them to the camera and tells the listeners what is visible.
class WorldMapCameraController : public Core::Singleton::Singleton<WorldMapCameraController> {
public:
    Engine::Camera* TrevelCamera() const { return _trevelCamera.Get(); }
    // The world root's transform, or nullptr while unset.
    Engine::Transform* Root() const;
    float MinOrtographicSize() const { return _minOrtographicSize; }
    float MaxOrtographicSize() const { return _maxOrtographicSize; }
    // The wanted size; a value out of bounds is kept until the next frame's clamp.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    const Engine::Rect& WorldLimit() const { return _worldLimit; }
    // Takes effect with the next clamp (each hotel has its own).
    void SetWorldLimit(const Engine::Rect& limit) { _worldLimit = limit; }
    // In the coordinates of the camera's parent; clamped, and its z replaced, next frame.
    const Engine::Vector3& TravelCameraPosition() const { return _travelCameraPosition; }
    void SetTravelCameraPosition(const Engine::Vector3& position) {
        _travelCameraPosition = position;
    }
    // The visible area at the last rectangle update; zero before the first frame.
    const Engine::Rect& CameraRect() const { return _cameraRect; }

    // Resumes the per-frame work and applies the size and position at once.
    void EnableController();
    // Stops the per-frame work and shows the camera at the default size (5).
    void DisableController();
    // Keeps the view of the last rectangle update inside the world limit (edges exactly on
    // the limit stay), replaces z and places the camera at the travel position.
    void ClampCameraInLimits();
    // The camera's current view, centred on the travel position.
    void UpdateCameraRect();

    // Duplicates are kept; removing takes the first equal entry only.
    void AddUpdateListener(IWorldCameraUpdatedListener* updatedListener);
    void RemoveUpdateListener(IWorldCameraUpdatedListener* updatedListener);

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void LateUpdate(float deltaTime) override;

private:
    void ClampOrthographicSize();

    Engine::Ref<Engine::Camera> _trevelCamera;
    float _travelCameraZ = 0.0f;
    Engine::Ref<Engine::GameObject> _root;
    float _minOrtographicSize = 0.0f;
    float _maxOrtographicSize = 0.0f;
    float _orthographicSize = 0.0f;
    Engine::Rect _worldLimit;
    Engine::Vector3 _travelCameraPosition;
    Engine::Rect _cameraRect;
    std::vector<IWorldCameraUpdatedListener*> _updatedListeners;
    float _cameraDefaultSize = 5.0f;
    bool _enabledController = false;
};

}  // namespace WorldMap
