#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Transform.h"
#include "engine/Math/Vector3.h"
#include "game/Gameplay/Character/CharacterAnimation.h"
#include "game/Gameplay/CharactersQueue.h"
#include "game/Gameplay/Core/StateMachine/TickableParamBaseState.h"
#include "game/Gameplay/Core/WaypointMover.h"

namespace Gameplay::Character::State {

struct WalkingQueueData {
    Gameplay::CharactersQueue* CharactersQueue = nullptr;  // the line to walk to the end of
};

// Walks the character to the end of the reception line while the line changes, re-planning
// every 0.02 s towards the slot that is free now; returns it to its entry state once it
// stands there. A re-plan that finds no route ends the walk as WalkingState does.
class WalkingStateQueue : public Core::StateMachine::TickableParamBaseState<WalkingQueueData> {
public:
    using DefaultData = WalkingQueueData;

    WalkingStateQueue(Core::StateMachine::IStateContext& context, Engine::Transform& target,
                      CharacterAnimation* characterAnimation, float movingSpeed);

    void Enter() override;
    void Exit() override;
    void Tick(float deltaTime) override;
    // A fresh mover from the character's position to the line's next free slot.
    void UpdatePath();

private:
    Engine::Transform* _target;
    CharacterAnimation* _characterAnimation;
    float _movingSpeed;
    std::unique_ptr<Core::WaypointMover> _mover;
    std::vector<Engine::Vector3> points_;  // the mover's corners
    float duration_ = 0.0f;
    Engine::Vector3 _lastPosition;
    float _directionCheckTime = 0.0f;
    float _pathUpdateTime = 0.0f;
};

}  // namespace Gameplay::Character::State
