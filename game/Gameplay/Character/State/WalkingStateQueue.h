#pragma once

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

// Walks the character to the end of the reception line while the line changes: every 0.02 s
// it looks at the slot that is free now and re-plans only when that slot moved; returns it to
// its entry state once it stands there. A re-plan that finds no route ends the walk as
// WalkingState does.
class WalkingStateQueue : public Core::StateMachine::TickableParamBaseState<WalkingQueueData> {
public:
    using DefaultData = WalkingQueueData;

    WalkingStateQueue(Core::StateMachine::IStateContext& context, Engine::Transform& target,
                      CharacterAnimation* characterAnimation, float movingSpeed);

    void Enter() override;
    void Exit() override;
    void Tick(float deltaTime) override;
    // Plans afresh from the character's position to the line's next free slot and starts the
    // mover over on that path.
    void UpdatePath();

private:
    Engine::Transform* _target;
    CharacterAnimation* _characterAnimation;
    float _movingSpeed;
    std::vector<Engine::Vector3> points_;  // the mover's corners
    float duration_ = 0.0f;
    Core::WaypointMover _mover;  // one for the state's life, started over by each plan
    Engine::Vector3 slot_;       // the free slot the current plan walks to
    Engine::Vector3 _lastPosition;
    float _directionCheckTime = 0.0f;
    float _pathUpdateTime = 0.0f;
};

}  // namespace Gameplay::Character::State
