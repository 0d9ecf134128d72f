#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Transform.h"
#include "engine/Math/Vector3.h"
#include "engine/Navigation/NavPath.h"
#include "game/Gameplay/Character/CharacterAnimation.h"
#include "game/Gameplay/Core/StateMachine/TickableParamBaseState.h"
#include "game/Gameplay/Core/WaypointMover.h"

namespace Gameplay::Character::State {

struct WalkingData {
    std::vector<Engine::Vector3> Points;  // the path's corners, first to last
    float Duration = 0.0f;                // [Units: s] for the whole path
};

// Walks the character along fixed corners in a fixed time, flipping its figure towards the
// direction of travel, then returns it to its entry state.
//
// A walk that could never finish does not strand the character: one whose duration is 0 or
// less (it is already there) ends on its first tick at its last corner, and one without
// corners (no route was found) logs a warning and ends on its first tick where it stands.
// Plan gives the usual walk from a path query and moves the end of an unroutable walk to the
// reachable floor nearest to the destination.
class WalkingState : public Core::StateMachine::TickableParamBaseState<WalkingData> {
public:
    using DefaultData = WalkingData;

    WalkingState(Core::StateMachine::IStateContext& context, Engine::Transform& target,
                 CharacterAnimation* characterAnimation);

    // The walk from `from` to `to` over every walkable area at `movingSpeed`: the path's
    // corners and its length / movingSpeed. When the path finder gives no corners, a warning
    // is logged and the walk is a jump to the floor point nearest to `to` (or to `to` itself
    // without a floor). `path`, when given, receives the query's answer.
    static DefaultData Plan(const Engine::Vector3& from, const Engine::Vector3& to,
                            float movingSpeed, Engine::NavPath* path = nullptr);

    void Enter() override;
    void Exit() override;
    void Tick(float deltaTime) override;

    // The facing sample shared by both walking states: every 0.1 s of accumulated frame time,
    // scale +1 when the local x (in the world root's space) decreased since the last sample,
    // else -1.
    static void CheckDirection(float deltaTime, Engine::Transform& target,
                               CharacterAnimation* animation, Engine::Vector3& lastPosition,
                               float& directionCheckTime);
    // Ends a walk that could never finish (see the class comment); true when it did.
    static bool EndStuckWalk(Core::StateMachine::IStateContext& context, Engine::Transform& target,
                             const std::vector<Engine::Vector3>& points, float duration);

private:
    Engine::Transform* _target;
    CharacterAnimation* _characterAnimation;
    std::unique_ptr<Core::WaypointMover> _mover;
    Engine::Vector3 _lastPosition;
    float _directionCheckTime = 0.0f;
};

}  // namespace Gameplay::Character::State
