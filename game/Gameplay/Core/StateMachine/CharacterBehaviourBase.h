#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/TypeRegistry.h"
#include "engine/Events/Event.h"
#include "game/Gameplay/Core/StateMachine/BaseState.h"
#include "game/Gameplay/Core/StateMachine/Interfaces/IStateContext.h"
#include "game/Gameplay/Core/StateMachine/Interfaces/ITickable.h"

namespace Gameplay::Core::StateMachine {

// A character driven by its own state machine: it owns its states, holds the current one,
// ticks it and carries out the switches its states request.
//
// A switch exits the current state, makes the target current (or none when no owned state
// matched), raises StateBeginChange with it and then enters it. A switch requested while
// another is under way (from the old state's Exit or from a StateBeginChange listener) takes
// over: the earlier switch stops there, so the state requested last is current and entered
// exactly once. A switch to the current state exits and enters that same state again.
class CharacterBehaviourBase : public Engine::Component, public IStateContext, public ITickable {
public:
    ~CharacterBehaviourBase() override = 0;  // only concrete characters are made

    using IStateContext::SwitchState;
    void SwitchState(Engine::Type stateType) override;

    // Ticks the current state if it is tickable; otherwise does nothing.
    void Tick(float deltaTime) override;

    // Raised on every completed switch with the new current state, which may be null.
    Engine::Event<BaseState*> StateBeginChange;

protected:
    // Every frame: the current state gets the frame's elapsed time.
    void Update(float deltaTime) override { Tick(deltaTime); }

    // Every owned state, in the order the character's set-up added them; built once.
    std::vector<std::unique_ptr<BaseState>> States;
    BaseState* State = nullptr;          // the current state; null before the first switch
    ITickable* TickableState = nullptr;  // State when it is tickable, else null

private:
    void SwitchToMatch(StateMatch matches) override;
    void SwitchToMatchWithData(StateMatch matches, Engine::Type stateType, bool dataIsNone,
                               DataPut put, void* data) override;

    BaseState* Find(StateMatch matches) const;
    // Refuses, with the error, a switch without data to a state that takes data.
    bool RefusesWithoutData(const BaseState* target) const;
    // Exits the current state, makes `target` current, raises StateBeginChange and enters it.
    void ChangeTo(BaseState* target);

    std::uint64_t switchCount_ = 0;  // switches begun, to tell when a later one took over
};

}  // namespace Gameplay::Core::StateMachine
