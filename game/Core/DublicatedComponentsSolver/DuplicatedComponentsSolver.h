#pragma once

#include <unordered_map>
#include <vector>

#include "engine/Core/TypeRegistry.h"
#include "game/Core/DublicatedComponentsSolver/Interface/IDuplicatedComponentRegister.h"
#include "game/Core/Singleton/Singleton.h"

namespace Core::DublicatedComponentsSolver {

// Keeps the candidates of every group and switches on the one of the highest priority (the
// last registered among equals), every other off. Candidates come and go through their
// registers' enable and disable. Main thread only.
class DuplicatedComponentsSolver : public Core::Singleton::Singleton<DuplicatedComponentsSolver> {
public:
    using Register = Interface::IDuplicatedComponentRegister;
    // Per group, its candidates in registration order. A group stays when it empties.
    using ComponentMap = std::unordered_map<Engine::Type, std::vector<Register*>>;

    const ComponentMap& Components() const { return _components; }

    // Adds the candidate unless it is listed already, and solves its group either way.
    void RegisterComponent(Register& register_);
    // The leaving candidate's component keeps the state it has.
    void UnregisterComponent(Register& register_);
    void SolveComponents(Engine::Type type);

private:
    ComponentMap _components;
};

}  // namespace Core::DublicatedComponentsSolver
