/*
 * Enabling or disabling this register enters it into or takes it out of its type's group. The
 * solver then calls back into EnableComponent or DisableComponent, which look the component up on
 * the object again before switching it.
 */
#include "game/Core/DublicatedComponentsSolver/Register/DuplicatedComponentRegister.h"

#include "engine/Core/GameObject.h"
#include "game/Core/DublicatedComponentsSolver/DuplicatedComponentsSolver.h"

namespace Core::DublicatedComponentsSolver::Register {

Engine::Type DuplicatedComponentRegister::GetClassType() const {
    // Unset, it joins a group whose members switch nothing.
    const Engine::Component* component = _registerComponent.Get();
    return component ? Engine::TypeOf(*component) : Engine::TypeOf<Engine::Component>();
}

int32_t DuplicatedComponentRegister::GetPriority() const {
    return _prioprity;
}

void DuplicatedComponentRegister::EnableComponent() {
    if (Engine::Component* component = FindGroupedComponent()) {
        component->SetEnabled(true);
    }
}

void DuplicatedComponentRegister::DisableComponent() {
    if (Engine::Component* component = FindGroupedComponent()) {
        component->SetEnabled(false);
    }
}

void DuplicatedComponentRegister::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("_registerComponent", _registerComponent);
    visitor("_prioprity", _prioprity);
}

void DuplicatedComponentRegister::OnEnable() {
    if (DuplicatedComponentsSolver* solver = DuplicatedComponentsSolver::Instance()) {
        solver->RegisterComponent(*this);
    }
}

// The group is worked out again from the reference here, so the reference must still give the type
// it gave in OnEnable; otherwise the erase looks in another list and this pointer stays in the
// first.
void DuplicatedComponentRegister::OnDisable() {
    if (DuplicatedComponentsSolver* solver = DuplicatedComponentsSolver::Instance()) {
        solver->UnregisterComponent(*this);
    }
}

Engine::Component* DuplicatedComponentRegister::FindGroupedComponent() const {
    const Engine::Type type = GetClassType();
    const Engine::GameObject& object = GetGameObject();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Engine::Component& component = object.ComponentAt(i);
        // Exact types are compared, so a component of a derived class is passed over.
        if (Engine::TypeOf(component) == type) {
            return &component;
        }
    }
    return nullptr;
}

}  // namespace Core::DublicatedComponentsSolver::Register
