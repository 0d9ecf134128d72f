/*
 * Plans and plays a character's walk along navigation corners. Plan turns two points into corners
 * and a duration, Enter hands these to a WaypointMover, and Tick advances it until it reports 1,
 * then returns to the entry state. Walks the mover could not finish are ended by EndStuckWalk
 * beforehand. The static helpers keep no state of their own, so the caller of CheckDirection owns
 * the last position and the timer it updates.
 */
#include "game/Gameplay/Character/State/WalkingState.h"

#include <cmath>
#include <sstream>

#include "engine/Math/MathFormat.h"
#include "engine/Navigation/Navigation.h"
#include "engine/Services/Log.h"
#include "game/Gameplay/Core/StateMachine/EntryStateBase.h"
#include "game/Utils/Extensions.h"
#include "game/WorldMap/WorldMapCameraController.h"

namespace Gameplay::Character::State {

namespace {

constexpr float kDirectionCheckInterval = 0.1f;  // [Units: s]

}  // namespace

WalkingState::WalkingState(Core::StateMachine::IStateContext& context, Engine::Transform& target,
                           CharacterAnimation* characterAnimation)
    : TickableParamBaseState(context), _target(&target), _characterAnimation(characterAnimation) {}

WalkingState::DefaultData WalkingState::Plan(const Engine::Vector3& from, const Engine::Vector3& to,
                                             float movingSpeed, Engine::NavPath* path) {
    Engine::NavPath found = Engine::Navigation::CalculatePath(from, to);
    DefaultData data;
    if (!found.Corners().empty()) {
        data.Points = found.Corners();
        // A path of 6 units at speed 2 takes 3 s. A speed of 0 yields infinity or, for a
        // zero-length path, NaN; EndStuckWalk deals with both.
        data.Duration = Utils::Extensions::CalculateLength(found) / movingSpeed;
    } else {
        // Nowhere to walk: a jump to the reachable floor nearest the destination keeps the
        // character (and the line or room waiting on it) going.
        const Engine::Vector3 landing = Engine::Navigation::FindClosestPoint(to).value_or(to);
        std::ostringstream message;
        message << "no route from " << from << " to " << to << "; placed at " << landing;
        Engine::Log::Warning(message.str());
        data.Points = {landing, landing};
        // The zero duration makes EndStuckWalk put the character on the last point at the first
        // tick.
        data.Duration = 0.0f;
    }
    if (path) {
        *path = std::move(found);
    }
    return data;
}

void WalkingState::Enter() {
    if (_characterAnimation) {
        _characterAnimation->PlayWalkAnimation();
    }
    _mover = std::make_unique<Core::WaypointMover>(*_target, Data.Points, Data.Duration);
}

void WalkingState::Exit() {
    _mover.reset();
}

void WalkingState::Tick(float deltaTime) {
    CheckDirection(deltaTime, *_target, _characterAnimation, _lastPosition, _directionCheckTime);
    // Has to come before the mover runs, and the return matters: once the state is switched this
    // walk is over, and Exit drops _mover.
    if (EndStuckWalk(Context, *_target, Data.Points, Data.Duration)) {
        return;
    }
    if (_mover->ManualUpdate(deltaTime) >= 1.0f) {
        Context.SwitchState<Core::StateMachine::EntryStateBase>();
    }
}

void WalkingState::CheckDirection(float deltaTime, Engine::Transform& target,
                                  CharacterAnimation* animation, Engine::Vector3& lastPosition,
                                  float& directionCheckTime) {
    // At 0.04 s per frame, three calls build up 0.12 s and the fourth takes the sample.
    if (directionCheckTime < kDirectionCheckInterval) {
        directionCheckTime += deltaTime;
        return;
    }
    const WorldMap::WorldMapCameraController* controller =
        WorldMap::WorldMapCameraController::Instance();
    const Engine::Transform* root = controller ? controller->Root() : nullptr;
    // Measured relative to the root, so that moving the map itself does not turn the figure.
    const Engine::Vector3 position =
        root ? root->InverseTransformPoint(target.Position()) : target.Position();
    if (animation) {
        animation->SetScale(lastPosition.x - position.x > 0.0f ? 1.0f : -1.0f, 1.0f);
    }
    lastPosition = position;
    directionCheckTime = 0.0f;
}

bool WalkingState::EndStuckWalk(Core::StateMachine::IStateContext& context,
                                Engine::Transform& target,
                                const std::vector<Engine::Vector3>& points, float duration) {
    // Tested first because points.back() needs at least one point. In the next test the negated
    // comparison also catches NaN, which duration <= 0.0f would let through.
    if (points.empty()) {
        Engine::Log::Warning("a walk without a route ended where it started");
    } else if (!(duration > 0.0f) || !std::isfinite(duration)) {
        // Already there (zero length) or no usable speed: arrive at once.
        target.SetPosition(points.back());
    } else {
        return false;
    }
    context.SwitchState<Core::StateMachine::EntryStateBase>();
    return true;
}

}  // namespace Gameplay::Character::State
