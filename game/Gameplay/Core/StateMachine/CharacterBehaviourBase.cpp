/*
 * Finds the target of a switch among the owned states, by exact type or by a match function,
 * refuses it if required data is absent, and passes it to ChangeTo. ChangeTo runs Exit, the event
 * and Enter in that order, and a counter lets a nested switch cancel the rest of the one it
 * interrupted.
 */
#include "game/Gameplay/Core/StateMachine/CharacterBehaviourBase.h"

#include <string>
#include <utility>

#include "engine/Services/Log.h"
#include "game/Gameplay/Core/StateMachine/AnyParamBaseState.h"

namespace Gameplay::Core::StateMachine {

CharacterBehaviourBase::~CharacterBehaviourBase() = default;

void CharacterBehaviourBase::SwitchState(Engine::Type stateType) {
    BaseState* target = nullptr;
    for (const auto& state : States) {
        if (Engine::TypeOf(*state) == stateType) {
            target = state.get();
            break;
        }
    }
    if (RefusesWithoutData(target)) {
        return;
    }
    ChangeTo(target);
}

void CharacterBehaviourBase::Tick(float deltaTime) {
    if (TickableState != nullptr) {
        TickableState->Tick(deltaTime);
    }
}

void CharacterBehaviourBase::SwitchToMatch(StateMatch matches) {
    BaseState* target = Find(matches);
    if (RefusesWithoutData(target)) {
        return;
    }
    ChangeTo(target);
}

void CharacterBehaviourBase::SwitchToMatchWithData(StateMatch matches, Engine::Type stateType,
                                                   bool dataIsNone, DataPut put, void* data) {
    // A missing target is not an error here: the data is ignored and ChangeTo leaves the character
    // without a state.
    BaseState* target = Find(matches);
    if (target != nullptr) {
        if (dataIsNone) {
            Engine::Log::Error("Data is null: " + Engine::TypeName(stateType));
            return;
        }
        // Data is stored before the switch so that Enter can read it. If the target is also the
        // current state, its Exit already sees the new data.
        put(*target, data);
    }
    ChangeTo(target);
}

BaseState* CharacterBehaviourBase::Find(StateMatch matches) const {
    for (const auto& state : States) {
        if (matches(*state)) {
            return state.get();
        }
    }
    return nullptr;
}

bool CharacterBehaviourBase::RefusesWithoutData(const BaseState* target) const {
    // The cast of a null target gives null, so a search without a match passes this test.
    if (dynamic_cast<const AnyParamBaseState*>(target) == nullptr) {
        return false;
    }
    Engine::Log::Error(Engine::TypeName(Engine::TypeOf(*target)) +
                       " is ParamBaseState. use SwitchStateWithData instead SwitchState ");
    return true;
}

void CharacterBehaviourBase::ChangeTo(BaseState* target) {
    // If switch 5 calls an Exit that requests switch 6, the inner one runs to its end first;
    // switch 5 then finds the count at 6 and stops.
    const std::uint64_t switchNumber = ++switchCount_;
    // The old state is no longer current while it exits, so a switch it requests from Exit
    // does not exit it a second time.
    if (BaseState* previous = std::exchange(State, nullptr); previous != nullptr) {
        TickableState = nullptr;
        previous->Exit();
        if (switchNumber != switchCount_) {
            return;
        }
    }
    State = target;
    TickableState = dynamic_cast<ITickable*>(target);
    StateBeginChange.Invoke(State);
    if (switchNumber != switchCount_ || target == nullptr) {
        return;
    }
    target->Enter();
}

}  // namespace Gameplay::Core::StateMachine
