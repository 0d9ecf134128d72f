#pragma once

#include <cstdint>

#include "engine/Core/Component.h"
#include "engine/Object/Object.h"
#include "game/Core/DublicatedComponentsSolver/Interface/IDuplicatedComponentRegister.h"

namespace Core::DublicatedComponentsSolver::Register {

// Enters the component it names into the solver's group of that component's exact type while
// this register is enabled. The grouped component sits on the register's own object: that is
// where it is switched.
class DuplicatedComponentRegister : public Engine::Component,
                                    public Interface::IDuplicatedComponentRegister {
public:
    int32_t Priority() const { return _prioprity; }

    Engine::Type GetClassType() const override;
    int32_t GetPriority() const override;
    void EnableComponent() override;
    void DisableComponent() override;

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    // Registers only when a solver is loaded now; there is no later attempt.
    void OnEnable() override;
    void OnDisable() override;

private:
    // The first component of the group's type on this object, or nullptr.
    Engine::Component* FindGroupedComponent() const;

    Engine::Ref<Engine::Component> _registerComponent;
    // "Priority of component"
    int32_t _prioprity = 0;
};

}  // namespace Core::DublicatedComponentsSolver::Register
