#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Core/GameObject.h"
#include "engine/Object/Object.h"
#include "game/WorldMap/WorldMapCameraController.h"

namespace WorldMap {

// Lets the camera glide after a target: every frame the travel position of the controller on
// the same object covers frame time x _followSpeed of the remaining way (all of it at >= 1).
// The controller clamps the result as usual.
class WorldMapFollow : public Engine::Component {
public:
    // The controller on this object, looked up on first use; nullptr when there is none.
    WorldMapCameraController* Controller();

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Update(float deltaTime) override;

private:
    Engine::Ref<WorldMapCameraController> _controller;
    float _followSpeed = 0.0f;
    Engine::Ref<Engine::GameObject> _target;
};

}  // namespace WorldMap
