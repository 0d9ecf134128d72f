#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

#include "engine/Core/TypeRegistry.h"
#include "engine/Object/Object.h"

namespace Gameplay::Core::StateMachine {

class BaseState;
template <class T>
class ParamBaseState;

// The owner of a set of states, through which a state asks to switch to another owned state.
// A switch is synchronous: it has exited the old state and entered the new one (and finished
// any switch that the new state's Enter requested) before the request returns, so the code
// after a request runs when its own state may no longer be current. A request for a type that
// no owned state has exits the current state and leaves the owner without one.
class IStateContext {
public:
    virtual ~IStateContext() = default;

    // Hands `data` to the first owned state that is a T or derives from T, then switches to it.
    // Reference data (a pointer or an Engine::Ref) that refers to nothing is refused with an
    // error, and nothing changes.
    template <class T, class TD>
    requires std::derived_from<T, ParamBaseState<TD>>
    void SwitchStateWithData(TD data) {
        SwitchToMatchWithData(&IsA<T>, Engine::TypeOf<T>(), IsNone(data), &PutData<T, TD>, &data);
    }

    // Switches to the first owned state that is a T or derives from T. A state that takes data
    // is refused with an error, and nothing changes.
    template <class T>
    requires std::derived_from<T, BaseState>
    void SwitchState() { SwitchToMatch(&IsA<T>); }

    // Switches to the first owned state whose class is exactly `stateType`; a state of a class
    // derived from it does not match. Refuses a state that takes data, as SwitchState<T> does.
    virtual void SwitchState(Engine::Type stateType) = 0;

protected:
    // "Is a T or derives from T", for the generic requests.
    using StateMatch = bool (*)(const BaseState& state);
    // Stores the erased `data` into `target`, which the request's StateMatch accepted.
    using DataPut = void (*)(BaseState& target, void* data);

    // The generic requests with their state type erased: SwitchState<T> ...
    virtual void SwitchToMatch(StateMatch matches) = 0;
    // ... and SwitchStateWithData<T, TD>: `stateType` is T, `dataIsNone` tells reference data
    // that refers to nothing, and `put` hands `data` to the target found.
    virtual void SwitchToMatchWithData(StateMatch matches, Engine::Type stateType, bool dataIsNone,
                                       DataPut put, void* data) = 0;

private:
    template <class T>
    static bool IsA(const BaseState& state) {
        return dynamic_cast<const T*>(&state) != nullptr;
    }

    template <class T, class TD>
    static void PutData(BaseState& target, void* data) {
        ParamBaseState<TD>& state = dynamic_cast<T&>(target);
        state.PutData(std::move(*static_cast<TD*>(data)));
    }

    // Value data (a record) is never none.
    template <class TD>
    static bool IsNone(const TD& data) {
        if constexpr (std::is_pointer_v<TD>) {
            return data == nullptr;
        } else if constexpr (std::is_base_of_v<Engine::RefBase, TD>) {
            return !data;
        } else {
            return false;
        }
    }
};

}  // namespace Gameplay::Core::StateMachine
